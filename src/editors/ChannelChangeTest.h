#pragma once
// Whether the channel editor's edit buffer differs from the channel it was
// copied from: everything a transfer carries (the fields TChannel::Verify
// compares, adjustable values included), each as the channel holds it (texts
// whole, not as a message slot would cut or convert them), and, beyond that,
// every field the editor's pages write, so that no edit is taken for "no
// change" because a transfer skips its field under the channel's flags.

namespace vexa {

class TChannel;

bool ChannelEditDiffers(const TChannel& buffer, const TChannel& channel);

} // namespace vexa
