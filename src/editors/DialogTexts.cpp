/*
 * Converts texts between the form the files keep and the form the dialogs show, and formats stored
 * date-times with the user's locale.
 */
#include "editors/DialogTexts.h"

#include <QDateTime>
#include <QLocale>

namespace vexa {

// Each carriage return becomes a line feed, so a hint of "a\rb" shows on two lines.
QString ShownHint(const char* hint) { return QString::fromLatin1(hint).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

QString MemoText(const std::string& stored)
{
    return QString::fromStdString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::string StoredText(const QString& memo)
{
    // replace works in place, so it runs on a copy; "a\nb" is stored as "a\r\nb".
    QString text = memo;
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
}

QString DateTimeText(TDateTime value)
{
    const TDateTimeParts p = DecodeDateTime(value);
    const QDateTime time(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second));
    // Formats the decoded parts in the current locale's short format.
    return QLocale().toString(time, QLocale::ShortFormat);
}

} // namespace vexa
