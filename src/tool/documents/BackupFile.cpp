#include "tool/documents/BackupFile.h"

#include "model/ApplInfo.h"
#include "model/Exceptions.h"
#include "model/SafeSave.h"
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
    if (path.isEmpty())
        return;
    QFile::remove(path);
    // The save keeps the backup's previous version, which goes with it; so does
    // the graph log handed to the simulator beside it.
    const std::string backup = path.toStdString();
    QFile::remove(QString::fromStdString(ChangeFileExt(backup, ".id%")));
    QFile::remove(QString::fromStdString(ChangeFileExt(backup, ".idl")));
}

bool SaveBackupFile(TApplInfo& appl, QString* failure)
{
    const bool saved = appl.Saved;
    bool written = false;
    QString reason;
    // A backup that cannot be written costs the backup only.
    try {
        appl.SaveToFile(BackupFileName());
        written = true;
    } catch (const Exception& e) {
        reason = QString::fromStdString(e.Message());
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
    }
    appl.Saved = saved;
    if (failure)
        *failure = reason;
    return written;
}

} // namespace vexa
