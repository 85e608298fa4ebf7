#include "desktop/FileHelpers.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>


namespace vexa {

bool ExecuteFile(const QString& fileName, const QString& folder)
{
    const QString path = folder.isEmpty() ? fileName : QDir(folder).absoluteFilePath(fileName);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace vexa
