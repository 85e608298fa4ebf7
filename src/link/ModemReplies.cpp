/*
 * Classifies one modem result line, after trimming, by exact match ignoring case.
 */
#include "link/ModemReplies.h"

namespace vexa {

TModemReply ParseModemReply(const QString& line, int32_t& rate)
{
    rate = 0;
    const QString text = line.trimmed().toUpper();
    if (text == QLatin1String("OK"))
        return TModemReply::Ok;
    if (text == QLatin1String("BUSY"))
        return TModemReply::Busy;
    if (text == QLatin1String("NO CARRIER"))
        return TModemReply::NoCarrier;
    // Both spellings of the no-dial-tone result map to the same reply.
    if (text == QLatin1String("NO DIALTONE") || text == QLatin1String("NO DIAL TONE"))
        return TModemReply::NoDialtone;
    if (text == QLatin1String("NO ANSWER"))
        return TModemReply::NoAnswer;
    if (text == QLatin1String("ERROR"))
        return TModemReply::Error;
    if (text == QLatin1String("CONNECT"))
        return TModemReply::Connect;
    // The space in the prefix keeps a word such as "CONNECTED" from counting as a connect. Only
    // digits directly after it count: "CONNECT 115200 V42" gives 115200, and "CONNECT FAST" gives
    // 0.
    if (text.startsWith(QLatin1String("CONNECT "))) {
        // "CONNECT 9600/ARQ" and the like: the leading number is the rate.
        QString digits;
        for (QChar c : text.mid(8).trimmed()) {
            if (!c.isDigit())
                break;
            digits += c;
        }
        bool ok = false;
        const int value = digits.toInt(&ok);
        // A number too large for int fails toInt and also leaves the rate at 0.
        rate = ok && value > 0 ? value : 0;
        return TModemReply::Connect;
    }
    return TModemReply::None;
}

} // namespace vexa
