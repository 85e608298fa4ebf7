/*
 * Decides what dropping one module-page cell on another does, and carries it out on the
 * application. DropChannel checks the pair with AcceptsChannelDrop and picks move, copy or swap
 * through ChannelDropKind. It then asks the pin-out, confirmation and log questions and calls
 * CopyChannelTo, SwapChannels or the application's MoveChannel. The saved and sent flags are
 * cleared and the measured list rebuilt only after a completed drop. Every refusal returns Changed
 * false and Focus NoChannelId.
 */
#include "tool/pages/ChannelDrop.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "tool/pages/ChannelQuestions.h"
#include "platform/protect/StartupKey.h"

#include <memory>

namespace vexa {

namespace {

constexpr size_t CopyNameLength = 25;
// The slot a channel waits in while two channels switch places: no module has
// this number.
constexpr unsigned ParkingModuleNumber = 4;

} // namespace

int ChannelDragCursor(const TShiftState& shift)
{
    if (shift.IsExactly(Qt::LeftButton))
        return 1;
    if (shift.IsExactly(Qt::LeftButton, Qt::ControlModifier))
        return 2;
    return 0;
}

bool AcceptsChannelDrop(TChannelId source, TChannelId target)
{
    // Only a different slot of the same kind in the same module is accepted; a drop onto itself,
    // another module or another kind is refused.
    return source != target && source != NoChannelId && target != NoChannelId &&
           ChannelIdKind(source) == ChannelIdKind(target) && ChannelIdModuleId(source) == ChannelIdModuleId(target);
}

TChannelDropKind ChannelDropKind(bool ctrl, bool targetDeclared)
{
    if (ctrl)
        return cdCopy;
    // Without Ctrl, a declared target means swap and an empty one means move; with Ctrl the
    // target's state does not matter.
    return targetDeclared ? cdSwap : cdMove;
}

std::string CopyOfName(const std::string& name)
{
    // Counted in characters, so a cut never splits one.
    return CutToCharacters("Copy of " + name, CopyNameLength);
}

TChannel* CopyChannelTo(TApplInfo& appl, const TChannel& source, TChannelId target)
{
    // An existing channel in the target slot is overwritten in place. Otherwise a new channel of
    // the target's kind is built and handed to the application only at the end, once its id, names
    // and references are set.
    TChannel* existing = appl.FindChannel(target);
    std::unique_ptr<TChannel> fresh;
    TChannel* copy = existing;
    if (!copy) {
        fresh = std::make_unique<TChannel>(ChannelIdKind(target));
        copy = fresh.get();
    }
    copy->Assign(source);
    copy->SetId(target);
    copy->Name1 = CopyOfName(source.Name1);
    copy->Name2 = CopyOfName(source.Name2);
    // References the source held to itself now point to the copy's own slot.
    copy->ReplaceChannelRef(source.GetId(), target);
    if (fresh)
        copy = appl.AddChannel(std::move(fresh));
    return copy;
}

void SwapChannels(TApplInfo& appl, TChannel* a, TChannel* b)
{
    const TChannelId idA = a->GetId();
    const TChannelId idB = b->GetId();
    // The parking id keeps a's kind, module type and channel number but takes the parking module
    // number, so a leaves idA before b moves in.
    const TChannelId parking =
        MakeChannelId(ChannelIdKind(idA), ChannelIdModuleType(idA), ParkingModuleNumber, ChannelIdNumber(idA));
    // The last step moves the pointer MoveChannel returned here, not a.
    TChannel* parked = appl.MoveChannel(a, parking);
    appl.MoveChannel(b, idA);
    appl.MoveChannel(parked, idB);
}

TChannelDropResult DropChannel(TApplInfo& appl, TChannelId source, TChannelId target, bool ctrl,
                               const TGraphLogGuard& log)
{
    TChannelDropResult result;
    TChannel* channel = appl.FindChannel(source);
    if (!channel || !AcceptsChannelDrop(source, target))
        return result;
    TChannel* targetChannel = appl.FindChannel(target);
    // ChannelDropKind yields cdSwap only when targetChannel is non-null, so the swap case may
    // dereference it.
    switch (ChannelDropKind(ctrl, targetChannel != nullptr)) {
    case cdCopy:
        if (RefusedForPin(appl, target, "Therefore, a channel cannot be copied to it."))
            return result;
        // The confirmation comes before the log check, so a No leaves the log untouched. Over an
        // existing channel the log is asked when it records that channel or its measured state
        // changes; into an empty slot, only when the source is measured.
        if (!ConfirmChannelCommand(WithName("Do you want to copy channel \"%s\"?", channel->GetDisplayName())))
            return result;
        // The copy is measured exactly when its source is.
        if (!(targetChannel ? LogAgreesToOverwrite(log, *targetChannel, channel->Selected)
                            : !channel->Selected || LogAgreesToChange(log)))
            return result;
        CopyChannelTo(appl, *channel, target);
        break;
    case cdSwap: {
        // The swap makes no pin check here, since both slots already hold channels of this kind.
        std::string text = WithName("Do you want channels \"%s\" and ", channel->GetDisplayName());
        text += WithName("\"%s\" to switch places?", targetChannel->GetDisplayName());
        if (!ConfirmChannelCommand(text))
            return result;
        SwapChannels(appl, channel, targetChannel);
        break;
    }
    case cdMove:
        if (RefusedForPin(appl, target, "Therefore, a channel cannot be moved to it."))
            return result;
        if (!ConfirmChannelCommand(WithName("Do you want to move channel \"%s\"?", channel->GetDisplayName())))
            return result;
        appl.MoveChannel(channel, target);
        break;
    }
    // Reached only after a completed copy, swap or move; CollectMeasuredChannels then makes the
    // measured list follow the channels' flags.
    appl.Saved = false;
    appl.Sent = false;
    appl.CollectMeasuredChannels();
    result.Changed = true;
    // Focus is the target slot in every case; after a swap, the dragged channel sits there.
    result.Focus = target;
    return result;
}

} // namespace vexa
