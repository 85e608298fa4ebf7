/*
 * Shows an integer, mapped linearly from Min..Max onto ScMin..ScMax, as the label's text. Each
 * limit setter recomputes both spans through ComputeSpans, and SetValue uses those spans to
 * compute the displayed value and set it as text.
 */
#include "simulator/controls/ScaledValueLabel.h"

#include <cmath>

namespace vexa::sim {

TScaledValueLabel::TScaledValueLabel(QWidget* parent) : QLabel(parent) { ComputeSpans(); }

void TScaledValueLabel::ComputeSpans()
{
    // Equal limits count as a span of one: the label never divides by zero.
    FSpan = FMax == FMin ? 1.0 : double(FMax) - FMin;
    FScaledSpan = double(FScMax) - FScMin;
}

void TScaledValueLabel::SetMin(int Value)
{
    FMin = Value;
    ComputeSpans();
}

void TScaledValueLabel::SetMax(int Value)
{
    FMax = Value;
    ComputeSpans();
}

void TScaledValueLabel::SetScMin(int Value)
{
    FScMin = Value;
    ComputeSpans();
}

void TScaledValueLabel::SetScMax(int Value)
{
    FScMax = Value;
    ComputeSpans();
}

void TScaledValueLabel::SetValue(int Value)
{
    if (Value == FValue)
        return;
    FValue = Value;
    // With the default limits, value 512 gives lround(512 / 1023 * 100) + 0 = 50.
    FDisplayedValue = int(std::lround((double(Value) - FMin) / FSpan * FScaledSpan)) + FScMin;
    setText(QString::number(FDisplayedValue));
}

} // namespace vexa::sim
