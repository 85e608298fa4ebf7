#pragma once
// A push button with a lamp window: it latches (down with one click, up at
// the release of the next) or, momentary, is down only while pressed. The
// space bar acts as the left mouse button. When the mouse enters, the
// cursor is held on the button's centre for the next five moves.

#include <QPushButton>

#include <functional>

namespace vexa::sim {

class TLedButton : public QPushButton {
    Q_OBJECT

public:
    using TChangeEvent = std::function<void(QObject* Sender, bool Down)>;
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TLedButton(QWidget* parent = nullptr);

    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool Momentary() const { return FMomentary; }
    void SetMomentary(bool Value);
    QColor LitColor() const { return FLitColor; }
    void SetLitColor(const QColor& Value);
    QColor UnLitColor() const { return FUnLitColor; }
    void SetUnLitColor(const QColor& Value);
    // Take effect at the next resize.
    int LedWidth() const { return FLedWidth; }
    void SetLedWidth(int Value) { FLedWidth = Value; }
    int LedHeight() const { return FLedHeight; }
    void SetLedHeight(int Value) { FLedHeight = Value; }
    int LedTop() const { return FLedTop; }
    int LedLeft() const { return FLedLeft; }

    void SetOnChange(TChangeEvent Value) { FOnChange = std::move(Value); }
    void SetOnEnter(TNotifyEvent Value) { FOnEnter = std::move(Value); }
    void SetOnExit(TNotifyEvent Value) { FOnExit = std::move(Value); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Press();
    void Release();
    void HoldCursor();
    void ComputeOffsets();

    bool FDown = false;
    bool FMomentary = false;
    bool FLatched = false;
    int FMoves = 0;
    QColor FLitColor;
    QColor FUnLitColor;
    int FLedWidth = 10;
    int FLedHeight = 4;
    int FLedTop = 0;
    int FLedLeft = 0;
    TChangeEvent FOnChange;
    TNotifyEvent FOnEnter;
    TNotifyEvent FOnExit;
};

} // namespace vexa::sim
