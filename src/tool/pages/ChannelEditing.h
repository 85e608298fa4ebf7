#pragma once
// The channel commands of the Edit menu and the block popup on the current
// cell of a module page: cut, copy, paste, delete and add a channel, move it to
// another module, and copy between factory defaults and adjustables. Each asks
// its questions and shows its refusals itself and changes nothing on a
// refusal; the caller updates the views afterwards. The one clipboard channel
// is ChannelClipboard (model/ChannelClipboard.h).

#include "model/Identities.h"

#include <functional>
#include <string>
#include <vector>

namespace vexa {

class TApplInfo;
class TChannel;

// The graph log in a command that changes its channels: a measured channel
// leaves a log with data, and a channel the log records becomes another
// channel, only once the user agreed to clear it.
struct TGraphLogGuard {
    std::function<bool()> hasData;
    std::function<void()> clear;
    // A slot of the log records this channel. Unset: every measured channel
    // counts as recorded.
    std::function<bool(const TChannel&)> records = nullptr;
};

// A command that adds a channel to the measured ones or takes one out of them
// goes on only once the user agreed to clear a log that holds data ("The log
// will be cleared. ..."); Yes clears it. True when the command may go on.
bool LogAgreesToChange(const TGraphLogGuard& log);
// A command that makes the channel in a slot another channel (the copy of
// another one overwrites it; it is measured afterwards when measuredAfter)
// goes on only once the user agreed to clear a log with data that records the
// channel or whose measured channels would change. True when it may go on.
bool LogAgreesToOverwrite(const TGraphLogGuard& log, const TChannel& channel, bool measuredAfter);

// "Channel "<name>" is used by one or more channels and can not be removed. ..."
std::string ChannelReferencedText(const TChannel& channel);

// The clipboard holds a channel of the slot's kind.
bool CanPasteInto(TChannelId slot);

// Cut: refused for a channel another one uses; a measured channel of a log
// with data asks first. The clipboard takes the channel (names and id kept)
// and the application loses it. True when the channel was removed.
bool CutChannel(TApplInfo& appl, TChannel* channel, const TGraphLogGuard& log);
// Copy: the clipboard takes the channel with both names "Copy of " + name
// (at most 25 characters). The application does not change.
void CopyChannel(const TChannel& channel);

enum class TPasteResult { None, Replaced, Added };
// Paste into the slot: refused on a pin-out conflict; onto a declared slot
// after a question. The channel there (or a new one) takes the clipboard
// channel's properties in the slot's place, its references to the clipboard
// channel re-pointed to itself; the measured list follows its flag. The
// clipboard stays. A paste over a channel the log records, or one that adds a
// channel to the measured ones or takes one out of them, while the log holds
// data, asks first and clears the log. Marks the application changed.
TPasteResult PasteChannel(TApplInfo& appl, TChannelId slot, const TGraphLogGuard& log = {});

// Delete: refused for a referenced channel; a clipboard channel that uses it
// goes only after a question; then the removal is confirmed and a log with
// data is cleared after its question. True when the channel was removed.
bool DeleteChannel(TApplInfo& appl, TChannel* channel, const TGraphLogGuard& log);

// Add: a new channel in the empty slot, named by its tag (MDGN channels take
// the module type's diagnostic unit). Refused on a pin-out conflict. The new
// channel, or null.
TChannel* AddChannelInSlot(TApplInfo& appl, TChannelId slot);

// The modules a channel of the kind can move to: every module but the one
// given that still has a slot of the kind free (blocked pins counted), in
// module-list order.
std::vector<TModuleId> MoveTargetModules(const TApplInfo& appl, uint8_t kind, TModuleId except);
// The slot a channel moving to the module takes: its own number when that slot
// exists, is free and its pin is free, else the lowest such number;
// NoChannelId when the module has none.
TChannelId MoveTargetSlot(const TApplInfo& appl, const TChannel& channel, TModuleId target);
// Moves the channel to the module after the user confirmed it; refused with a
// message when the module has no free slot any more. The channel at its new
// place, or null.
TChannel* MoveChannelToModule(TApplInfo& appl, TChannel* channel, TModuleId target);

// Copies factory defaults to adjustables (or back) in every channel of the
// adjustable kinds after the user confirmed it (No is the default button).
// Marks the application changed. True when copied.
bool CopyChannelProperties(TApplInfo& appl, bool defaultsToAdjustables);

// Ctrl+Right and Ctrl+Left: among the declared cells (in layout order) other
// than the focused one (-1: none focused), the next one after it, else the
// first; going back, the last one before it, else the last. -1 when no cell
// is declared.
int StepDeclaredCell(const std::vector<bool>& declared, int focused, bool forward);

} // namespace vexa
