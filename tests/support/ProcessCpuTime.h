#pragma once
// The processor time another process has used so far (user and system, all
// its threads), as Linux reports it; negative when it cannot be read. A test
// bounds with it how much of a processor a program takes over a stretch of
// time: a program kept waiting by a busy machine uses less, never more.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <chrono>

#include <unistd.h>

namespace vexa::test {

inline std::chrono::milliseconds ProcessCpuTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::chrono::milliseconds(-1);
    // The command name may hold blanks: the fields are counted after its ")".
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime, fields 14 and 15 of the line, in clock ticks.
    if (fields.size() < 13)
        return std::chrono::milliseconds(-1);
    const long long ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return std::chrono::milliseconds(ticks * 1000 / ::sysconf(_SC_CLK_TCK));
}

} // namespace vexa::test
