#pragma once
// A message 222 written into the application: each record's live fields go to
// its measured channel, the channel editor is told about its channel and, when
// it asked for them, gets the live values of the channel's logic objects. What
// does not match the measured set (another record count, an unknown or
// unmeasured channel, object values for another channel or state, none when
// wanted, data that ends early) asks for the request to be built anew.

#include "model/IDPMsg.h"

#include <cstdint>
#include <vector>

namespace vexa {

class TApplInfo;
class TChannel;
class TChannelEditorInterface;

struct TMeasApplyResult {
    // The tool's time of the message (ms).
    uint32_t TimeMs = 0;
    bool Rerequest = false;
    // The channels that took a record, in record order.
    std::vector<TChannel*> Applied;
};

// currentChannel is the main window's current channel (null for none).
TMeasApplyResult ApplyMeasValues(const TIDPMsg& msg, TApplInfo& appl, TChannel* currentChannel,
                                 TChannelEditorInterface& editor, uint16_t sampleInterval);

} // namespace vexa
