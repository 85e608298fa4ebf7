#include "tool/graph/GraphNumberText.h"

#include "model/Numbers.h"

#include <cmath>

namespace vexa {

QString ScaleValueText(double value)
{
    if (std::fabs(value) >= 100)
        return QString::number(RoundHalfEven(value));
    return QString::fromStdString(FormatFixed(value, 7, 1));
}

QString StatisticsValueText(double value)
{
    return QString::fromStdString(FormatFixed(value, 7, value >= 100 ? 0 : 2));
}

} // namespace vexa
