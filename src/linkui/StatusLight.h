#pragma once
// One status light of the link trace panel: a small lamp, grey while unlit.

#include <QColor>
#include <QWidget>

namespace vexa {

class TStatusLight : public QWidget {
    Q_OBJECT
public:
    TStatusLight(QColor litColour, QWidget* parent = nullptr);

    bool Lit() const { return lit_; }
    void SetLit(bool lit);
    QColor LitColour() const { return litColour_; }

    QSize sizeHint() const override { return {13, 13}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor litColour_;
    bool lit_ = false;
};

} // namespace vexa
