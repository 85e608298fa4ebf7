#pragma once
// What a module page puts into a channel cell: for the slot, its location hint
// and whether it has a pin; for the channel in it (if any), its name, live
// value and whether it is measured.

#include "tool/controls/ChannelStatus.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

class TChannel;

struct TChannelCellSlot {
    std::string HintIndex;
    bool Internal = false;
};

struct TChannelCellContent {
    bool Declared = false;
    std::string ChannelName;
    std::string HintName;
    std::string Value;
    std::string HintValue;
    TChannelStatus Status = csNone;
    bool ShowValue = false;
};

TChannelCellSlot ChannelCellSlot(uint8_t kind, uint8_t moduleType, uint8_t moduleNumber, uint8_t number);

// The content for the channel in the slot; no channel gives an empty cell.
// A freshly shown channel has no status and no value hint until values arrive;
// its value is written with the given decimal separator (the user's).
TChannelCellContent ChannelCellContent(const TChannel* channel, std::string_view decimalSeparator);

} // namespace vexa
