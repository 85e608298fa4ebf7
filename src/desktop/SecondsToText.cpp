/*
 * Chooses hours, minutes or seconds from the range, or from the value itself, and formats the
 * scaled value with FormatFixed.
 */
#include "desktop/SecondsToText.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "model/Numbers.h"

namespace vexa {

QString SecondsToText(bool appendUnit, double rangeSeconds, double seconds, std::string_view decimalSeparator)
{
    // With a range, every value on one axis shares a unit: range 7200 with seconds 90 gives
    // minutes, so "1.50 min".
    const double decisive = rangeSeconds != 0 ? rangeSeconds : seconds;
    double value = seconds;
    const char* unit = " s";
    if (decisive >= 36000) {
        value = seconds / 3600;
        unit = " h";
    } else if (decisive >= 600) {
        value = seconds / 60;
        unit = " min";
    }
    QString text = QString::fromStdString(FormatFixed(value, 7, 2, decimalSeparator));
    if (appendUnit)
        text += QLatin1String(unit);
    return text;
}

QString SecondsToText(bool appendUnit, double rangeSeconds, double seconds)
{
    return SecondsToText(appendUnit, rangeSeconds, seconds, LocaleDecimalSeparator());
}

} // namespace vexa
