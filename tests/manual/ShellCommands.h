#pragma once
// The simple commands of one shell line as a reader of the README types it:
// words split at blanks outside quotes (the quotes taken away), a comment
// from a "#" after a blank on, commands separated by "&&", "||", ";" and "|",
// redirections ("> file", "2>&1") and leading assignments ("CC=clang") left
// out. "~" and "$NAME" stay as written.

#include <QString>
#include <QStringList>

#include <vector>

namespace vexa::manual::test {

std::vector<QStringList> SimpleCommands(const QString& line);

} // namespace vexa::manual::test
