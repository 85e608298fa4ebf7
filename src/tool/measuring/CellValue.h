#pragma once
// A measured channel's live value in its cell: the value text, the status
// square by the status class, and the status text as the value's hint.

namespace vexa {

class TChannel;
class TChannelControl;

void ShowMeasuredValue(TChannelControl& cell, const TChannel& channel);

} // namespace vexa
