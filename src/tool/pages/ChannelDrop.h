#pragma once
// Dragging one cell of a module page onto another: which drags start, which
// drops are taken, and what a drop does to the application. Dropped on an
// empty slot the channel moves there (with Ctrl: a copy goes there); dropped
// on a declared slot the two channels switch places (with Ctrl: the copy
// overwrites the channel there). Every change is confirmed first, and a slot
// whose pin another kind's channel uses takes no channel.

#include "model/Identities.h"
#include "tool/controls/ShiftState.h"
#include "tool/pages/ChannelEditing.h"

#include <string>

namespace vexa {

class TApplInfo;
class TChannel;

enum TChannelDropKind { cdMove, cdCopy, cdSwap };

// Drag cursor for a mouse-down on a cell's name: 1 (move) for the left button
// alone, 2 (copy) for the left button with Ctrl, 0 (no drag) for anything else.
int ChannelDragCursor(const TShiftState& shift);
// A cell takes a dragged cell of the same kind and module, but not itself.
bool AcceptsChannelDrop(TChannelId source, TChannelId target);
TChannelDropKind ChannelDropKind(bool ctrl, bool targetDeclared);

// A copy's name: "Copy of " and the name, cut to 25 characters.
std::string CopyOfName(const std::string& name);

// Copies the channel's properties into the slot (overwriting the channel
// there, or adding a new one). The copy's names begin with "Copy of ", and its
// references to the source point to itself. Returns the copy.
TChannel* CopyChannelTo(TApplInfo& appl, const TChannel& source, TChannelId target);
// Two channels of one kind and module switch places; references follow both.
void SwapChannels(TApplInfo& appl, TChannel* a, TChannel* b);

struct TChannelDropResult {
    bool Changed = false;
    // The slot that holds the dropped channel (or its copy) afterwards.
    TChannelId Focus = NoChannelId;
};

// Asks the user (pin-out conflict box, confirmation) and carries out the drop
// of the channel in slot source onto slot target; the application is then
// marked changed and its measured list follows the channels' flags. A copy
// over a channel the log records, or one that adds a channel to the measured
// ones or takes one out of them, asks the log question first while the log
// holds data.
TChannelDropResult DropChannel(TApplInfo& appl, TChannelId source, TChannelId target, bool ctrl,
                               const TGraphLogGuard& log = {});

} // namespace vexa
