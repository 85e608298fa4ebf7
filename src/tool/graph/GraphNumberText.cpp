/*
 * Turns graph scale and statistics numbers into text: whole numbers from 100 up (scale labels by
 * magnitude), fixed decimals below that.
 */
#include "tool/graph/GraphNumberText.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "model/Numbers.h"

#include <cmath>

namespace vexa {

QString ScaleValueText(double value)
{
    if (std::fabs(value) >= 100)
        return QString::number(RoundHalfEven(value));
    return LocaleFixedText(value, 1);
}

QString StatisticsValueText(double value)
{
    return LocaleFixedText(value, value >= 100 ? 0 : 2);
}

} // namespace vexa
