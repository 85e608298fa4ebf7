#pragma once
// Our picture of the display unit: the housing with its keys and the display
// window, in which the latest picture of the master's display shows dark on
// the light green. The keys, the captions at the bottom of the display and the
// start/stop switch are clickable areas (hand cursor, hint) on top.

#include "tool/display/DisplayUnitLayout.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace vexa {

class TDisplayKeyWidget : public QWidget {
    Q_OBJECT
public:
    TDisplayKeyWidget(const TDisplayKeyArea& area, QWidget* parent);
    TDisplayKey Key() const { return key_; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TDisplayKey key_;
};

class TDisplayUnitView : public QWidget {
    Q_OBJECT
public:
    explicit TDisplayUnitView(QWidget* parent = nullptr);
    // The picture for the display window, as shown (404 x 96, already coloured).
    void SetScreen(const QImage& shown);
    TDisplayKeyWidget* KeyArea(const char* name) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap housing_;
    QImage screen_;
};

} // namespace vexa
