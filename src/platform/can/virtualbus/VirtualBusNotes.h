#pragma once
// The notes of refused lines on a virtual CAN bus, written alike by its host
// (of a node's lines) and by its nodes (of the host's lines): the first
// refused line of a connection with why it was refused and its start, and
// the number of refused lines when the connection ends.

#include "platform/can/virtualbus/VirtualBusLineReader.h"

#include <QString>

#include <cstdint>
#include <string_view>

namespace vexa {

// "<why> from <from> refused: "<the line's start>"; further refused lines of
// <whose> are counted". The start shows at most 40 bytes, printable, other
// bytes as \xNN.
QString FirstRefusedLineNote(TVirtualBusLineReader::TEnd end, std::string_view line, const QString& from,
                             const QString& whose);

// "<count> lines from <from> refused".
QString RefusedLinesNote(uint64_t count, const QString& from);

} // namespace vexa
