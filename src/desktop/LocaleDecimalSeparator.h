#pragma once
// The user's locale for the numbers a user reads and types: its decimal
// separator (object descriptions, number edits) and the notation the number
// edits read; files and the wire keep the point.

#include "desktop/NumberEditRules.h"

#include <QString>

#include <cstdint>
#include <string>

namespace vexa {

std::string LocaleDecimalSeparator();
// The decimal and thousands separators of the user's locale.
TDecimalNotation LocaleDecimalNotation();
// The text of a number edit for a 24.8 fixed-point value (two decimals) and
// for a real number, in the user's locale ("2,50").
QString LocaleFixedEditText(int32_t fixed256);
QString LocaleSingleEditText(float value);
// A number text written with a point, in the user's locale.
QString LocaleNumberText(const std::string& pointText);
// A number with that many decimals (seven significant digits at most, as
// FormatFixed writes it), in the user's locale ("2,50").
QString LocaleFixedText(double value, int decimals);

} // namespace vexa
