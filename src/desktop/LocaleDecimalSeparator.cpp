/*
 * Puts the model's number texts into the user's locale. Each helper reads the default QLocale at
 * call time, so a change of locale shows at the next call.
 */
#include "desktop/LocaleDecimalSeparator.h"

#include "model/Numbers.h"

#include <QLocale>

namespace vexa {

std::string LocaleDecimalSeparator() { return QLocale().decimalPoint().toStdString(); }

TDecimalNotation LocaleDecimalNotation()
{
    const QLocale locale;
    return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

QString LocaleFixedEditText(int32_t fixed256)
{
    return QString::fromStdString(FixedEditText(fixed256, LocaleDecimalSeparator()));
}

QString LocaleSingleEditText(float value)
{
    return QString::fromStdString(SingleEditText(value, LocaleDecimalSeparator()));
}

QString LocaleNumberText(const std::string& pointText)
{
    return QString::fromStdString(WithDecimalSeparator(pointText, LocaleDecimalSeparator()));
}

QString LocaleFixedText(double value, int decimals) { return LocaleNumberText(FormatFixed(value, 7, decimals)); }

} // namespace vexa
