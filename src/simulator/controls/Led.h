#pragma once
// A lamp in one of three colour pairs: lit or dark, and the button face
// while disabled.

#include "simulator/controls/IndicatorPanel.h"

namespace vexa::sim {

enum TLedColors { lcGreen, lcYellow, lcRed };

// The lit and the dark colour of a pair.
QColor LedLitColor(TLedColors Color);
QColor LedDarkColor(TLedColors Color);

class TLed : public TIndicatorPanel {
    Q_OBJECT

public:
    explicit TLed(QWidget* parent = nullptr);

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    TLedColors LedColor() const { return FLedColor; }
    // The new pair shows from the next change of Active or of the enabled state.
    void SetLedColor(TLedColors Value);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowState();

    TLedColors FLedColor = lcGreen;
    bool FActive = false;
    QColor FDisabledColor;
};

} // namespace vexa::sim
