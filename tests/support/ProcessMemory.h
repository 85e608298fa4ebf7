#pragma once
// The resident memory of a process (this one, or another by its id), in KiB,
// as Linux reports it; -1 when it cannot be read.

#include <QFile>
#include <QString>

namespace vexa::test {

inline long ResidentKiB(qint64 pid = 0)
{
    QFile status(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace vexa::test
