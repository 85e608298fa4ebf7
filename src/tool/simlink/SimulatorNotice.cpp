/*
 * Builds the UTF-8 bytes of the two notices handed to the simulator, each joining two texts with a
 * vertical bar.
 */
#include "tool/simlink/SimulatorNotice.h"

namespace vexa {

QByteArray FileNoticeText(const QString& fileName, const QString& documentName)
{
    return (fileName + QLatin1Char('|') + documentName).toUtf8();
}

QByteArray ErrorNoticeText(const QString& reason)
{
    return (QString::fromLatin1(NoticeErrorMark) + QLatin1Char('|') + reason).toUtf8();
}

} // namespace vexa
