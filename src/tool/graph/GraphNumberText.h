#pragma once
// Number texts of the graph page, in the user's notation.

#include <QString>

namespace vexa {

// A scale label: magnitude 100 or more rounded to an integer, else one decimal.
QString ScaleValueText(double value);
// A statistics value: 100 or more with no decimals, else two (seven significant digits).
QString StatisticsValueText(double value);

} // namespace vexa
