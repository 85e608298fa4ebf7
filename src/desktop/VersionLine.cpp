/*
 * Joins ProgramVersion's own text and the ProgramBuild number with the words "version" and
 * "build".
 */
#include "desktop/VersionLine.h"

#include "model/Version.h"

namespace vexa {

QString VersionLine()
{
    return QStringLiteral("version ") + QString::fromStdString(ProgramVersion.GetText()) + QStringLiteral(" build ") +
           QString::number(ProgramBuild);
}

} // namespace vexa
