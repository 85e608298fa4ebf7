#pragma once
// What of a telephone number reaches the modem's dial command: digits and the
// dial characters + * # , W P T. Blanks and the usual separators - ( ) are
// dropped; any other character (a line end or ";" would add modem commands)
// refuses the whole number.

#include <QChar>
#include <QString>

namespace vexa {

// True with dialable set when the number can be dialled; false with refused
// set to the first character that cannot.
bool DialableNumber(const QString& number, QString& dialable, QChar& refused);

// "The telephone number contains the character "x", which cannot be dialled."
QString RefusedDialCharText(QChar refused);

} // namespace vexa
