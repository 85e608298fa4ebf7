#pragma once
// The simulator's debug log "VEXAsim.debug.txt" in the private folder: created
// anew at every start and written unbuffered, one line per event made of the
// milliseconds since the log was created, a TAB and the text. Any thread may
// write. While no log is open (or it could not be created) writing does nothing.
//
// The log takes at most MaxDebugLogBytes: other programs can make the
// simulator write (each connection to a virtual bus it hosts may cost a line
// or two), so a line that would take the log past the bound is replaced by a
// last one, DebugLogFullText, and further lines are left out.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vexa::sim {

inline constexpr const char* DebugLogFileName = "VEXAsim.debug.txt";
inline constexpr qint64 MaxDebugLogBytes = 1 << 20;
inline constexpr const char* DebugLogFullText = "The debug log has reached 1 MiB; further lines are left out";

// Creates the log in `folder` anew (a previous one is removed, not emptied, so
// that a simulator still ending keeps writing into its own) and starts its
// clock; false when it cannot be created (the program runs on without it).
bool OpenDebugLog(const QString& folder);
void CloseDebugLog();
QString DebugLogPath();

// A line without time (the start lines).
void WriteDebugText(const QString& line);
// The milliseconds since the log was created, a TAB, the text.
void WriteDebugLine(const QString& text);

// The lines that open the log: "VEXAsimulate <version>.<build> started <date
// and time>", the operating system as uname names it, and the CAN plug-in with
// the version of Qt Serial Bus.
QStringList DebugLogStartLines(const QString& versionText, int build, const QDateTime& now,
                               const QString& systemText, const QString& canDriverText);
// uname's system name, release, version and machine; empty when unknown.
QString SystemDescription();
// "CAN <plug-in>, Qt Serial Bus <version>".
QString CanDriverDescription(const QString& plugin);

// "true" or "false".
QString BoolToText(bool value);

} // namespace vexa::sim
