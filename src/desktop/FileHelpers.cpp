/*
 * Opens files with the desktop's application and gives folders of absolute names for Qt strings.
 */
#include "desktop/FileHelpers.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>


namespace vexa {

bool ExecuteFile(const QString& fileName, const QString& folder)
{
    // absoluteFilePath leaves an already absolute fileName unchanged.
    const QString path = folder.isEmpty() ? fileName : QDir(folder).absoluteFilePath(fileName);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString AbsoluteFileName(const QString& fileName)
{
    return QString::fromStdString(AbsoluteFileName(fileName.toStdString()));
}

QString AbsoluteFolderOf(const QString& fileName)
{
    const QString name = AbsoluteFileName(fileName);
    // Keeps everything up to the last '/': "/a/b/c.txt" gives "/a/b/"; a name with no slash gives
    // an empty string.
    return name.left(name.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace vexa
