/*
 * Finds, prepares and reads the peer folder, where each peer's socket name ends in "-<id>".
 * PreparePeerFolder is the gate that must pass before listening there. PeerIdOfSocketName decides
 * which entries count as peers, and PeerSocketNames lists them. PeerProcessRuns lets callers tell
 * a stale socket from a live one.
 */
#include "platform/peerlink/PeerFolder.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace vexa {

namespace {

const QRegularExpression& PeerNamePattern()
{
    // The part before the dash takes letters, digits, "_" and "."; the part after takes 1 to 10
    // digits. "vexadev-1234" matches and "vexadev-System" does not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.]+-([0-9]{1,10})$"));
    return pattern;
}

QString SystemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

QString DefaultPeerFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(QStringLiteral("vexa"));
}

QString PreparePeerFolder(const QString& folder)
{
    if (folder.isEmpty())
        return QStringLiteral("There is no runtime folder for this user.");
    const QByteArray path = QFile::encodeName(folder);
    // An existing entry of that name is fine here; the checks below decide whether it is usable.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("The folder \"%1\" cannot be made: %2").arg(folder, SystemErrorText(errno));
    struct stat info {};
    // lstat does not follow links, so a symbolic link to a folder fails the folder test.
    if (::lstat(path.constData(), &info) != 0)
        return QStringLiteral("The folder \"%1\" cannot be read: %2").arg(folder, SystemErrorText(errno));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("\"%1\" is not a folder.").arg(folder);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("The folder \"%1\" belongs to another user.").arg(folder);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("Other users may write into the folder \"%1\".").arg(folder);
    // Group and other write bits were refused above, so this only clears read or search bits, for
    // example 0750 becomes 0700.
    if ((info.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return QStringLiteral("The folder \"%1\" cannot be made private: %2").arg(folder, SystemErrorText(errno));
    return {};
}

QString PeerSocketName(const QString& role, uint32_t id) { return role + QLatin1Char('-') + QString::number(id); }

std::optional<uint32_t> PeerIdOfSocketName(const QString& name)
{
    const QRegularExpressionMatch match = PeerNamePattern().match(name);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qulonglong id = match.captured(1).toULongLong(&ok);
    // Ten digits can exceed 32 bits, so 9999999999 is refused here.
    if (!ok || id > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<uint32_t>(id);
}

QStringList PeerSocketNames(const QString& folder)
{
    QStringList names;
    // QDir::System is needed for sockets to be listed. Entries come sorted by name.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (PeerIdOfSocketName(entry))
            names.append(entry);
    }
    return names;
}

bool PeerProcessRuns(uint32_t id)
{
    // Values outside 1 to 0x7FFFFFFF cannot be a positive pid_t.
    if (id == 0 || id > 0x7FFFFFFFu)
        return false;
    // Signal 0 only probes. Any error but ESRCH, such as EPERM for another user's process, counts
    // as running.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

} // namespace vexa
