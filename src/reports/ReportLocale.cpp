/*
 * Builds the report texts that depend on the locale. The constructor reads the decimal separator,
 * the short date format and the long time format once, with the zone fields removed from the time
 * format, and every formatting call reuses them. A fixed value goes through FromFixed256,
 * FormatFixed and WithDecimalSeparator, in that order.
 */
#include "reports/ReportLocale.h"

#include "model/Numbers.h"

#include <QDate>
#include <QTime>

#include <utility>

namespace vexa {

namespace {

constexpr double MinReportDate = -693593.0;  // 1 January 0001
// The range is half-open, so MaxReportDate itself is already rejected.
constexpr double MaxReportDate = 2958466.0;  // 1 January 10000

} // namespace

QString TimeFormatWithoutZone(const QString& longTimeFormat)
{
    QString format;
    bool quoted = false;
    for (const QChar c : longTimeFormat) {
        // The quote flag toggles before the 't' test, so a quote character is always appended and
        // a 't' between quotes is kept: "h:mm 't'" stays as it is.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        format.append(c);
    }
    // The blanks that stood before or after the zone field.
    return format.simplified();
}

TReportLocale::TReportLocale()
    : TReportLocale(QLocale())
{
}

TReportLocale::TReportLocale(const QLocale& locale)
    : locale_(locale), decimalSeparator_(locale.decimalPoint().toStdString()),
      dateFormat_(locale.dateFormat(QLocale::ShortFormat)),
      timeFormat_(TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)))
{
}

std::string TReportLocale::FixedText(int32_t fixed256, int decimals) const
{
    return NumberText(FromFixed256(fixed256), decimals);
}

std::string TReportLocale::NumberText(double value, int decimals) const
{
    // FormatFixed is given 7 significant digits and the requested number of places, and writes a
    // point. LocalNumber then swaps that point for the locale's separator.
    return LocalNumber(FormatFixed(value, 7, decimals));
}

std::string TReportLocale::LocalNumber(std::string text) const
{
    return WithDecimalSeparator(std::move(text), decimalSeparator_);
}

std::string TReportLocale::DateTimeText(TDateTime value) const
{
    // Days of the years 1 to 9999; anything else (NaN included) only comes
    // from a damaged file.
    if (!(value >= MinReportDate && value < MaxReportDate))
        return "?";
    const TDateTimeParts parts = DecodeDateTime(value);
    const QDate date(parts.Year, parts.Month, parts.Day);
    QString text = locale_.toString(date, dateFormat_);
    // Any nonzero part down to the millisecond adds the time, so 00:00:00.001 still shows a time
    // and only an exact midnight shows the date alone.
    if (parts.Hour != 0 || parts.Minute != 0 || parts.Second != 0 || parts.Millisecond != 0) {
        const QTime time(parts.Hour, parts.Minute, parts.Second, parts.Millisecond);
        text += QLatin1Char(' ') + locale_.toString(time, timeFormat_);
    }
    return text.toStdString();
}

} // namespace vexa
