/*
 * Keeps one process-wide log behind a mutex: a lazily built static holds the file, a clock started
 * at opening, the bytes written and a full flag. OpenDebugLog must run first; before it, and after
 * CloseDebugLog, every write does nothing. Every write goes through WriteRaw, which keeps the size
 * bound and writes the closing notice once. The remaining functions only build the text of the
 * start lines.
 */
#include "simulator/DebugLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QtSerialBus/qtserialbusversion.h>

#include <sys/utsname.h>

#include <memory>
#include <mutex>

namespace vexa::sim {

namespace {

// What the last line takes at most.
constexpr qint64 LastLineRoom = 128;

struct DebugLog {
    std::mutex mutex;
    std::unique_ptr<QFile> file;
    QElapsedTimer clock;
    // Counts only accepted lines, not the closing notice, which LastLineRoom keeps room for.
    qint64 written = 0;
    // Once set, it stays set until the next OpenDebugLog.
    bool full = false;
};

DebugLog& Log()
{
    // A function-local static: it is built on first use, and the language makes that
    // initialisation thread-safe.
    static DebugLog log;
    return log;
}

QByteArray Timed(DebugLog& log, const QString& text)
{
    // For example, 1500 ms and "open" give "1500\topen\r\n".
    return QByteArray::number(log.clock.elapsed()) + '\t' + text.toUtf8() + "\r\n";
}

void WriteRaw(DebugLog& log, const QByteArray& bytes)
{
    if (!log.file || log.full)
        return;
    // The last LastLineRoom bytes stay free for the notice: with MaxDebugLogBytes at 1048576, a
    // line that would end past 1048448 bytes is replaced by the notice.
    if (log.written + bytes.size() > MaxDebugLogBytes - LastLineRoom) {
        log.full = true;
        log.file->write(Timed(log, QString::fromLatin1(DebugLogFullText)));
        return;
    }
    log.written += bytes.size();
    log.file->write(bytes);
}

} // namespace

bool OpenDebugLog(const QString& folder)
{
    DebugLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.file = std::make_unique<QFile>(QDir(folder).filePath(QString::fromLatin1(DebugLogFileName)));
    // A new file, not the old one emptied: a simulator whose window has
    // closed may still write its last lines into the one it holds.
    QFile::remove(log.file->fileName());
    // The clock restarts with each new file, so timestamps count from its creation.
    log.clock.start();
    log.written = 0;
    log.full = false;
    if (!log.file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        // With no file, every later write is a no-op.
        log.file.reset();
        return false;
    }
    // Only the owner may read and write the file.
    log.file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void CloseDebugLog()
{
    DebugLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.file.reset();
}

QString DebugLogPath()
{
    DebugLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    return log.file ? log.file->fileName() : QString();
}

void WriteDebugText(const QString& line)
{
    DebugLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    // Has no timestamp, but the same size bound applies.
    WriteRaw(log, line.toUtf8() + "\r\n");
}

void WriteDebugLine(const QString& text)
{
    DebugLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    // The file is checked first so no timed text is built while no log is open.
    if (log.file)
        WriteRaw(log, Timed(log, text));
}

QStringList DebugLogStartLines(const QString& versionText, int build, const QDateTime& now,
                               const QString& systemText, const QString& canDriverText)
{
    QStringList lines;
    lines << QStringLiteral("VEXAsimulate %1.%2 started %3")
                 .arg(versionText)
                 .arg(build)
                 .arg(QLocale::system().toString(now, QLocale::ShortFormat));
    if (!systemText.isEmpty())
        lines << systemText;
    if (!canDriverText.isEmpty())
        lines << canDriverText;
    return lines;
}

QString SystemDescription()
{
    struct utsname name;
    // If uname fails, the text is empty, and DebugLogStartLines leaves it out.
    if (uname(&name) != 0)
        return QString();
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::fromLocal8Bit(name.sysname), QString::fromLocal8Bit(name.release),
             QString::fromLocal8Bit(name.version), QString::fromLocal8Bit(name.machine));
}

QString CanDriverDescription(const QString& plugin)
{
    return QStringLiteral("CAN %1, Qt Serial Bus %2").arg(plugin, QStringLiteral(QTSERIALBUS_VERSION_STR));
}

QString BoolToText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace vexa::sim
