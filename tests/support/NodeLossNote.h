#pragma once
// The note by which our node of a virtual CAN bus says that it has lost the
// first frame of a connection for want of room (it holds at most 65,536
// frames not yet read): the tests of a flood wait for it to know that the
// node is full.

#include <QString>
#include <QStringList>

#include <algorithm>

namespace vexa::test {

inline bool IsNodeLossNote(const QString& note) { return note.contains(QStringLiteral(" lost: more than 65536 not read")); }

template <typename Notes>
bool HasNodeLossNote(const Notes& notes)
{
    return std::any_of(notes.begin(), notes.end(), [](const QString& note) { return IsNodeLossNote(note); });
}

} // namespace vexa::test
