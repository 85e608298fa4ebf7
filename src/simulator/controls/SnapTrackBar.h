#pragma once
// A slider that holds the mouse cursor on its thumb for a few moves after
// the mouse enters, grabs the thumb wherever it is clicked and can be
// spring-loaded (the owner returns it to the centre on release).

#include <QSlider>

#include <functional>

namespace vexa::sim {

class TSnapTrackBar : public QSlider {
    Q_OBJECT

public:
    using TMouseUpEvent = std::function<void(QObject* Sender, Qt::MouseButton Button, int X, int Y)>;

    explicit TSnapTrackBar(QWidget* parent = nullptr);
    explicit TSnapTrackBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    bool Springing() const { return FSpringing; }
    // Stores the value and moves the thumb to the middle of the range.
    void SetSpringing(bool Value);
    int HoldStrength() const { return FHoldStrength; }
    // Kept within 0 to 50.
    void SetHoldStrength(int Value);

    // A slider without a thumb shows only its groove and ignores the mouse.
    bool ThumbVisible() const { return FThumbVisible; }
    void SetThumbVisible(bool Value);

    // The centre of the thumb in the slider's own coordinates.
    QPoint ThumbCentre() const;
    int HoldCount() const { return FHoldCount; }

    void SetOnMouseUp(TMouseUpEvent Value) { FOnMouseUp = std::move(Value); }

protected:
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void HoldCursor();

    bool FSpringing = false;
    int FHoldStrength = 5;
    int FHoldCount = 0;
    bool FThumbVisible = true;
    TMouseUpEvent FOnMouseUp;
};

} // namespace vexa::sim
