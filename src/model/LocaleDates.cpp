#include "model/LocaleDates.h"

#include <clocale>
#include <ctime>
#include <locale.h>

namespace vexa {

namespace {

// The time formats of the user's environment, looked up anew at each call so
// that a changed environment counts; "C" when the environment names a locale
// that is not installed.
class TUserTimeLocale {
public:
    TUserTimeLocale() : locale_(::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr)))
    {
        if (!locale_)
            locale_ = ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    }
    ~TUserTimeLocale()
    {
        if (locale_)
            ::freelocale(locale_);
    }
    TUserTimeLocale(const TUserTimeLocale&) = delete;
    TUserTimeLocale& operator=(const TUserTimeLocale&) = delete;

    std::string Format(const char* format, const std::tm& parts) const
    {
        char text[128];
        const size_t n = locale_ ? ::strftime_l(text, sizeof text, format, &parts, locale_)
                                 : std::strftime(text, sizeof text, format, &parts);
        return std::string(text, n);
    }

private:
    locale_t locale_;
};

std::tm TmOf(TDateTime value)
{
    const TDateTimeParts p = DecodeDateTime(value);
    std::tm tm {};
    tm.tm_year = p.Year - 1900;
    tm.tm_mon = p.Month - 1;
    tm.tm_mday = p.Day;
    tm.tm_hour = p.Hour;
    tm.tm_min = p.Minute;
    tm.tm_sec = p.Second;
    tm.tm_isdst = -1;
    return tm;
}

} // namespace

std::string LocaleShortDateText(TDateTime value)
{
    return TUserTimeLocale().Format("%x", TmOf(value));
}

std::string LocaleDateTimeText(TDateTime value)
{
    const std::tm tm = TmOf(value);
    const TUserTimeLocale locale;
    if (tm.tm_hour == 0 && tm.tm_min == 0 && tm.tm_sec == 0)
        return locale.Format("%x", tm);
    return locale.Format("%x", tm) + " " + locale.Format("%X", tm);
}

} // namespace vexa
