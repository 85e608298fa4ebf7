#pragma once
// The recent files of a program, section "HistoryList" of its settings store:
// "File0", "File1", ... newest first; "no_file" stands for a missing entry.

#include <QStringList>

namespace vexa {

inline constexpr int MaxHistoryCount = 4;
// The entries until a value is missing or MaxHistoryCount entries have been read.
QStringList ReadHistory();
// Erases "HistoryList" and writes the entries as "File0", "File1", ...
void WriteHistory(const QStringList& history);

} // namespace vexa
