/*
 * Checks TReportLocale's texts under fixed US and German locales. Values in 1/256 print with two
 * decimals, the locale's decimal separator and no grouping of thousands. A date-time prints as the
 * short date plus the time with seconds, and the time is dropped at exactly midnight. Day counts
 * out of range print ?, and zone fields are stripped from a time format.
 */
#include "reports/ReportLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vexa;

namespace {

const QLocale Us(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

} // namespace

TEST(ReportLocale, FixedTextsHaveTwoDecimalsAndTheLocalesSeparator)
{
    struct Case {
        int32_t value;
        const char* us;
        const char* german;
    };
    // Values count 1/256: 3200 is 12.5, -256 is -1 and -64 is -0.25.
    const Case cases[] = {
        {3200, "12.50", "12,50"},
        {0, "0.00", "0,00"},
        {-256, "-1.00", "-1,00"},
        {-64, "-0.25", "-0,25"},
        {384, "1.50", "1,50"},
        // No grouping of thousands.
        {256000000, "1000000.00", "1000000,00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TReportLocale(Us).FixedText(c.value), c.us) << c.value;
        EXPECT_EQ(TReportLocale(German).FixedText(c.value), c.german) << c.value;
    }
}

TEST(ReportLocale, DatesAreTheShortDateAndTheTimeWithSecondsWithoutZone)
{
    // The fields are year, month, day, hour, minute, second and millisecond, as the expected texts
    // show.
    const TDateTime morning = EncodeDateTime({2026, 3, 14, 9, 5, 7, 0});
    const TDateTime evening = EncodeDateTime({2026, 11, 2, 21, 30, 0, 0});
    const TDateTime midnight = EncodeDateTime({2026, 3, 14, 0, 0, 0, 0});
    const TDateTime justAfter = EncodeDateTime({2026, 3, 14, 0, 0, 1, 0});
    EXPECT_EQ(TReportLocale(Us).DateTimeText(morning), "3/14/26 9:05:07 AM");
    EXPECT_EQ(TReportLocale(Us).DateTimeText(evening), "11/2/26 9:30:00 PM");
    EXPECT_EQ(TReportLocale(German).DateTimeText(morning), "14.03.26 09:05:07");
    EXPECT_EQ(TReportLocale(German).DateTimeText(evening), "02.11.26 21:30:00");
    // Exactly midnight: the date alone.
    EXPECT_EQ(TReportLocale(Us).DateTimeText(midnight), "3/14/26");
    EXPECT_EQ(TReportLocale(German).DateTimeText(midnight), "14.03.26");
    // One second past midnight is enough to bring the time back.
    EXPECT_EQ(TReportLocale(German).DateTimeText(justAfter), "14.03.26 00:00:01");
}

TEST(ReportLocale, DamagedDayCountsGiveAQuestionMark)
{
    // NaN, infinity, the huge values of either sign and 2958466, one day past the last day with a
    // date, all give ?.
    for (double value : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -1e300, 2958466.0})
        EXPECT_EQ(TReportLocale(Us).DateTimeText(value), "?") << value;
    // The last day that has a date.
    EXPECT_EQ(TReportLocale(German).DateTimeText(2958465.0), "31.12.99");
}

TEST(ReportLocale, ZoneFieldsLeaveTheTimeFormat)
{
    // A zone field of one or four t's goes away together with its blank, whether it comes first or
    // last.
    EXPECT_EQ(TimeFormatWithoutZone("h:mm:ss AP t"), "h:mm:ss AP");
    EXPECT_EQ(TimeFormatWithoutZone("HH:mm:ss t"), "HH:mm:ss");
    EXPECT_EQ(TimeFormatWithoutZone("tttt HH:mm:ss"), "HH:mm:ss");
    // A quoted literal keeps its letters.
    EXPECT_EQ(TimeFormatWithoutZone("HH 'heures' mm t"), "HH 'heures' mm");
}
