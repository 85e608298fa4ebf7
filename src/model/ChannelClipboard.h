#pragma once
// The tool's one clipboard channel: a free-standing copy of a cut or copied
// channel that keeps the id it was taken from. Empty (nullptr) when nothing is
// on the clipboard. Moving a channel re-points its references too.

#include <memory>

namespace vexa {

class TChannel;

extern std::unique_ptr<TChannel> ChannelClipboard;

} // namespace vexa
