/*
 * Holds the tool's single clipboard channel; it starts empty (nullptr).
 */
#include "model/ChannelClipboard.h"

#include "model/Channel.h"

namespace vexa {

std::unique_ptr<TChannel> ChannelClipboard;

} // namespace vexa
