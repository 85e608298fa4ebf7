#pragma once
// One object list of a channel in the text report, and the function sections
// that group a channel's lists by state.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vexa {

class TChannel;
class TTextReport;
struct TObjectListEntry;

// The heading and combine suffix of the list (none for the math lists), then
// one line per object: four blanks and the description, with the mode suffix
// of an analog object; a math step as two blanks, its letter, ": " and the
// description. The heading is written also for an empty list.
void WriteObjectListReport(const TChannel& channel, const TObjectListEntry& entry, TTextReport& report);

// The list heading with its suffix ("  Activating objects (or)"); the headings
// of counters and timers name what their lists do.
std::string ObjectListHeading(uint8_t channelKind, uint8_t listType, uint8_t combine);

// The letter of a math step: "A" for the first, as the steps' descriptions
// letter them; "?" past the printable characters.
std::string MathStepLetter(size_t index);

// The named lists of one state (0-based), in the given order.
void WriteStateLists(const TChannel& channel, int state, std::initializer_list<uint8_t> listTypes,
                     TTextReport& report);

// The function block of the kinds with state selection: with it the state
// selection channel and eight sections "Function 0:" to "Function 7:", without
// it one section "Function:" of the first state.
void WriteFunctionBlock(const TChannel& channel, std::initializer_list<uint8_t> listTypes, TTextReport& report);

} // namespace vexa
