#pragma once
// What a polled input cell hands to its channel: the cell's number rounded to
// a whole one (a cell that is not a number gives 0), held within the
// channel's scaled range, then scaled to the raw value the panel shows. A
// cell far beyond any range costs only its excess, never a wrong value.

#include <cstdint>
#include <optional>

namespace vexa {
class TChannel;
}

namespace vexa::sim {

// The value for the channel of that kind; none for the kinds the poll does not
// feed and for ranges that would divide by zero.
std::optional<int> PolledCellValue(const TChannel& Channel, uint8_t Kind, double Cell);

} // namespace vexa::sim
