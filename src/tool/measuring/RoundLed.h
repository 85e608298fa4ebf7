#pragma once
// TRoundLed: a small round status lamp of 15 x 15 pixels. The picture's olive
// surround takes the parent's background colour and its maroon lamp pixels the
// on or off colour. On and off colours share their index: index i of the on
// colours is the bright colour of a hue, index i of the off colours its dark
// one; with AutoSelectColor setting one sets the other. A blinking lamp toggles
// itself on its timer and redraws only the lamp.

#include <QColor>
#include <QImage>
#include <QWidget>

class QTimer;

namespace vexa {

enum TLedOnColors { lcSilver, lcRed, lcLime, lcYellow, lcBlue, lcFuchsia, lcAqua, lcWhite };
enum TLedOffColors { lcBlack, lcMaroon, lcGreen, lcOlive, lcNavy, lcPurple, lcTeal, lcGray };
enum TLedMode { lmNormal, lmBlink };

// The colours of the two enumerations.
QColor LedOnColorValue(TLedOnColors color);
QColor LedOffColorValue(TLedOffColors color);

class TRoundLed : public QWidget {
    Q_OBJECT
public:
    static constexpr int PictureSize = 15;
    static const QRect LampRect;

    explicit TRoundLed(QWidget* parent = nullptr);
    ~TRoundLed() override;

    bool Active() const { return active_; }
    void SetActive(bool active);
    bool AutoSelectColor() const { return autoSelectColor_; }
    void SetAutoSelectColor(bool autoSelect) { autoSelectColor_ = autoSelect; }
    TLedOnColors LedOnColor() const { return onColor_; }
    void SetLedOnColor(TLedOnColors color);
    TLedOffColors LedOffColor() const { return offColor_; }
    void SetLedOffColor(TLedOffColors color);
    uint16_t BlinkRate() const { return blinkRate_; }
    void SetBlinkRate(uint16_t milliseconds);
    TLedMode LedMode() const { return mode_; }
    void SetLedMode(TLedMode mode);
    QTimer* BlinkTimer() const { return blinkTimer_; }

    void BlinkTimerTick();
    // The lamp as painted now (tests and the paint share it).
    QImage Picture() const;

    QSize sizeHint() const override { return {PictureSize, PictureSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QTimer* blinkTimer_ = nullptr;
    bool active_ = false;
    bool autoSelectColor_ = true;
    TLedOnColors onColor_ = lcRed;
    TLedOffColors offColor_ = lcMaroon;
    uint16_t blinkRate_ = 1000;
    TLedMode mode_ = lmNormal;
};

} // namespace vexa
