#include "desktop/FileHelpers.h"

#include "model/Exceptions.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

bool ExecuteFile(const QString& fileName, const QString& folder)
{
    const QString path = folder.isEmpty() ? fileName : QDir(folder).absoluteFilePath(fileName);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void CheckFileWritable(const std::string& fileName)
{
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        return;  // a file that does not exist yet can be created
    const bool noWriteBit = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (noWriteBit || ::access(fileName.c_str(), W_OK) != 0)
        throw EFileError("Cannot save file \"" + fileName + "\". File is read-only.");
}

} // namespace vexa
