/*
 * Builds the version line from the global ProgramVersion and ProgramBuild, and prefixes it with
 * the application title.
 */
#include "tool/ProgramTitle.h"

#include "model/Version.h"

namespace vexa {

QString VersionLine()
{
    return QStringLiteral("version ") + QString::fromStdString(ProgramVersion.GetText()) +
           QStringLiteral(" build ") + QString::number(ProgramBuild);
}

QString ProductLine() { return QString::fromLatin1(ApplicationTitle) + QLatin1Char(' ') + VersionLine(); }

} // namespace vexa
