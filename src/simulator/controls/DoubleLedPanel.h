#pragma once
// A bar that grows up from its centre line for positive values and down
// for the others.

#include "simulator/controls/IndicatorPanel.h"

namespace vexa::sim {

class TDoubleLedPanel : public TIndicatorPanel {
    Q_OBJECT

public:
    explicit TDoubleLedPanel(QWidget* parent = nullptr);

    QColor LedColor() const { return FLedColor; }
    void SetLedColor(const QColor& Value);
    int Value() const { return FValue; }
    void SetValue(int Value);
    int MaxUp() const { return FMaxUp; }
    void SetMaxUp(int Value);
    int MinUp() const { return FMinUp; }
    void SetMinUp(int Value);
    int MaxDn() const { return FMaxDn; }
    void SetMaxDn(int Value);
    int MinDn() const { return FMinDn; }
    void SetMinDn(int Value);

    // Plain field: the background of the bar.
    QColor BGColor;

    // The segments lit upward (positive value) or downward: never negative;
    // none when the limits of that direction are equal.
    int LitSegments() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetLimit(int& Field, int Value);

    QColor FLedColor;
    int FValue = 0;
    int FMaxUp = 100;
    int FMinUp = 0;
    int FMaxDn = -100;
    int FMinDn = 0;
};

} // namespace vexa::sim
