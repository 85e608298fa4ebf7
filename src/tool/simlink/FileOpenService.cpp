/*
 * Names the service after the program file without its last extension, so tool.exe gives
 * tool-System.
 */
#include "tool/simlink/FileOpenService.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vexa {

QString FileOpenServiceName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral("-System");
}

} // namespace vexa
