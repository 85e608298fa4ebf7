#include "tool/documents/BackupFile.h"

#include "model/Exceptions.h"
#include "model/TempPaths.h"

#include <QFile>

namespace vexa {

QString BackupFilePath()
{
    try {
        return QString::fromStdString(BackupFileName());
    } catch (const EFileError&) {
        return {};
    }
}

bool BackupFileExists()
{
    const QString path = BackupFilePath();
    return !path.isEmpty() && QFile::exists(path);
}

void DeleteBackupFile()
{
    const QString path = BackupFilePath();
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace vexa
