/*
 * Filters a telephone number down to what the dial command may carry. Any character outside the
 * digits, the dial characters and the dropped separators refuses the whole number, and the error
 * text names that character.
 */
#include "link/DialString.h"

namespace vexa {

bool DialableNumber(const QString& number, QString& dialable, QChar& refused)
{
    static const QString DialChars = QStringLiteral("+*#,WPTwpt");
    static const QString Dropped = QStringLiteral(" -()");
    dialable.clear();
    for (QChar c : number) {
        // isDigit also accepts non-ASCII digits, so the bound keeps only 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            dialable += c;
        else if (DialChars.contains(c))
            dialable += c.toUpper();
        else if (!Dropped.contains(c)) {
            refused = c;
            // Cleared, so a refused number never leaves a partial dial string behind.
            dialable.clear();
            return false;
        }
    }
    return true;
}

QString RefusedDialCharText(QChar refused)
{
    QString shown;
    // Control characters are shown by code, so a line feed appears as "#10".
    if (refused.unicode() < 32)
        shown = QStringLiteral("#%1").arg(refused.unicode());
    else
        shown = QString(refused);
    return QStringLiteral("The telephone number contains the character \"%1\", which cannot be dialled.").arg(shown);
}

} // namespace vexa
