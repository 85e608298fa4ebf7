#pragma once
// A small two-arrow scroller: the left arrow lowers `Position`, the right one
// raises it, by `Change`, within Min..Max. An arrow acts when the button is
// released over it; `OnClick` fires whenever the position changes.

#include "tool/controls/ScrollerRange.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

namespace vexa {

// One 12 x 13 arrow picture by its name ("SBLEFT", "SBLEFTDN", "SBLEFTDIS", and
// the same for RIGHT, UP and DOWN); a null image for an unknown name.
QImage ScrollerArrowPicture(const QString& name);

class TTabScroller : public QWidget {
    Q_OBJECT

public:
    int Min() const { return FRange.Min(); }
    void SetMin(int Value);
    int Max() const { return FRange.Max(); }
    void SetMax(int Value);
    int Position() const { return FRange.Position(); }
    void SetPosition(int Value);
    int Change() const { return FRange.Change(); }
    void SetChange(int Value) { FRange.SetChange(Value); }

    void SetOnClick(std::function<void(QObject* Sender)> Value) { FOnClick = std::move(Value); }

    // Whether an arrow shows pressed at the moment.
    bool ArrowShownPressed() const { return FPressed != TScrollDirection::None && FShownDown; }

protected:
    // `decrementName` and `incrementName` name the arrows' pictures.
    TTabScroller(const QString& decrementName, const QString& incrementName, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PositionChanged();
    bool InsidePressedHalf(const QPoint& point) const;

    QString FDecrementName;
    QString FIncrementName;
    TScrollerRange FRange;
    TScrollDirection FPressed = TScrollDirection::None;
    bool FShownDown = false;
    std::function<void(QObject*)> FOnClick;
};

} // namespace vexa
