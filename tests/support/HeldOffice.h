#pragma once
// An office that is still starting, for the spreadsheet link's tests: a script
// that the link starts as its office program. It writes its process id to a
// file and stops itself before it would go on as LibreOffice Calc (on a
// profile of its own), so the link meets an office that never accepts on its
// pipe, as one that starts slowly or hangs; nothing of the office is needed
// while it is held.

#include <QDir>
#include <QFile>
#include <QString>

#include <fstream>
#include <string>

#include <sys/types.h>

namespace vexa::test {

// The state letter of a process ('T' stopped, 'Z' ended but not yet taken by
// its parent); 0 when there is no such process.
inline char ProcessState(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat))
        return 0;
    // The name in parentheses may hold spaces: the state follows its end.
    const size_t nameEnd = stat.rfind(')');
    return nameEnd == std::string::npos || nameEnd + 2 >= stat.size() ? 0 : stat[nameEnd + 2];
}

inline bool ProcessRuns(pid_t pid)
{
    const char state = ProcessState(pid);
    return state != 0 && state != 'Z' && state != 'X';
}

class THeldOffice {
public:
    // The script and what it writes live in `folder`.
    explicit THeldOffice(const QString& folder)
        : started_(QDir(folder).filePath(QStringLiteral("office-started"))),
          script_(QDir(folder).filePath(QStringLiteral("held-office")))
    {
        QFile file(script_);
        written_ = file.open(QIODevice::WriteOnly) &&
                   file.write(QStringLiteral("#!/bin/sh\n"
                                             "echo $$ > '%1.part' && mv '%1.part' '%1'\n"
                                             "kill -STOP $$\n"
                                             "exec /usr/lib/libreoffice/program/soffice.bin "
                                             "'-env:UserInstallation=file://%2' \"$@\"\n")
                                  .arg(started_, QDir(folder).filePath(QStringLiteral("held-profile")))
                                  .toUtf8()) > 0 &&
                   file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    // False when the script could not be written.
    bool Written() const { return written_; }
    // The office program the link is to start.
    QString Program() const { return script_; }
    // The office's process once it has started, 0 before.
    pid_t Started() const
    {
        QFile file(started_);
        return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : 0;
    }
    // The office's process once it holds itself stopped, 0 before.
    pid_t Held() const
    {
        const pid_t office = Started();
        return office > 0 && ProcessState(office) == 'T' ? office : 0;
    }

private:
    QString started_;
    QString script_;
    bool written_ = false;
};

} // namespace vexa::test
