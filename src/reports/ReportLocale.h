#pragma once
// The texts of the reports that follow the user's locale: fixed-point values
// with two decimals and the locale's decimal separator, and dates in the
// locale's short date form followed by the time with seconds. The text report
// and the printed pages take them from here, so one locale gives both the same
// texts.

#include "model/DateTime.h"

#include <QLocale>

#include <cstdint>
#include <string>

namespace vexa {

class TReportLocale {
public:
    // The user's locale.
    TReportLocale();
    explicit TReportLocale(const QLocale& locale);

    // A 24.8 fixed-point value: divided by 256, exactly two decimals, the
    // locale's decimal separator, no grouping ("12,50"); or with as many
    // decimals as asked for (none: "12").
    std::string FixedText(int32_t fixed256, int decimals = 2) const;
    // A real number in fixed notation with that many decimals (seven
    // significant digits), the locale's decimal separator, no grouping.
    std::string NumberText(double value, int decimals) const;
    // A number text written with a point, given the locale's decimal separator.
    std::string LocalNumber(std::string text) const;
    // The locale's decimal separator.
    const std::string& DecimalSeparator() const { return decimalSeparator_; }
    // The locale's short date, a blank and the time with seconds and without
    // a zone name; the date alone when the time is exactly midnight. "?" for
    // a day count outside the years 1 to 9999.
    std::string DateTimeText(TDateTime value) const;

private:
    QLocale locale_;
    std::string decimalSeparator_;
    QString dateFormat_;
    QString timeFormat_;
};

// The locale's long time format without its time-zone fields ("h:mm:ss AP t"
// becomes "h:mm:ss AP"); quoted literals are kept as they are.
QString TimeFormatWithoutZone(const QString& longTimeFormat);

} // namespace vexa
