#include "tool/documents/BackupFile.h"

#include "model/ApplInfo.h"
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

bool SaveBackupFile(TApplInfo& appl)
{
    const bool saved = appl.Saved;
    bool written = false;
    try {
        const QString path = BackupFilePath();
        if (!path.isEmpty()) {
            appl.SaveToFile(path.toStdString());
            written = true;
        }
    } catch (...) {
        // A backup that cannot be written costs the backup only.
    }
    appl.Saved = saved;
    return written;
}

} // namespace vexa
