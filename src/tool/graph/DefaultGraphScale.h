#pragma once
// The graph scale a channel gets when its own is empty (its maximum not above
// its minimum): a range that suits the channel's kind.

#include "tool/graph/GraphViewport.h"

namespace vexa {

class TChannel;

// The default range of the channel's kind.
TValueRange DefaultGraphScale(const TChannel& channel);
// Writes the default range into GraphMin and GraphMax when the channel's
// graph scale is empty; true when it did.
bool ApplyDefaultGraphScale(TChannel& channel);

} // namespace vexa
