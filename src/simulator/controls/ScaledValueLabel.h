#pragma once
// A label that shows a value mapped from the range Min..Max onto ScMin..ScMax.

#include <QLabel>

namespace vexa::sim {

class TScaledValueLabel : public QLabel {
    Q_OBJECT

public:
    explicit TScaledValueLabel(QWidget* parent = nullptr);

    int Value() const { return FValue; }
    // Shows the scaled value when the value changes.
    void SetValue(int Value);
    // The limits take effect from the next change of the value.
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    int ScMin() const { return FScMin; }
    void SetScMin(int Value);
    int ScMax() const { return FScMax; }
    void SetScMax(int Value);
    int DisplayedValue() const { return FDisplayedValue; }

private:
    void ComputeSpans();

    int FValue = 0;
    int FMin = 0;
    int FMax = 1023;
    int FScMin = 0;
    int FScMax = 100;
    double FSpan = 1023;
    double FScaledSpan = 100;
    int FDisplayedValue = 0;
};

} // namespace vexa::sim
