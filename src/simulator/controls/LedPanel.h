#pragma once
// A bar of lit segments, two pixels apart, growing from the top or the bottom.

#include "simulator/controls/IndicatorPanel.h"

namespace vexa::sim {

class TLedPanel : public TIndicatorPanel {
    Q_OBJECT

public:
    explicit TLedPanel(QWidget* parent = nullptr);

    QColor LedColor() const { return FLedColor; }
    void SetLedColor(const QColor& Value);
    int Value() const { return FValue; }
    void SetValue(int Value);
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    bool BottomToTop() const { return FBottomToTop; }
    void SetBottomToTop(bool Value);

    // Plain field: the background of the unlit part of a bottom-to-top bar.
    QColor BGColor;

    // The segments the value lights at the bar's height: never negative,
    // not limited above; none when the limits are equal.
    int LitSegments() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FLedColor;
    int FValue = 0;
    int FMin = 0;
    int FMax = 100;
    bool FBottomToTop = false;
};

} // namespace vexa::sim
