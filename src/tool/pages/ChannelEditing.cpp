/*
 * Carries out the Edit menu and block popup channel commands on the application and the single
 * shared ChannelClipboard. Each command first runs its refusals (missing channel, reference by
 * another channel, pin-out conflict, slot outside the table), then its Yes/No questions, then the
 * graph-log guard, and only then changes the model. A No to any question therefore leaves the
 * application unchanged. Cut and copy fill the clipboard, while paste and delete read it. Paste,
 * move-to-module and the property copy mark the application changed; cut, delete and add do not do
 * so here.
 */
#include "tool/pages/ChannelEditing.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelClipboard.h"
#include "model/MaxChannels.h"
#include "model/MessageBoxTypes.h"
#include "model/Module.h"
#include "model/ModuleDiag.h"
#include "model/UserInteraction.h"
#include "tool/pages/ChannelDrop.h"
#include "tool/pages/ChannelQuestions.h"

#include <memory>

namespace vexa {

namespace {

constexpr const char* LogClearedQuestion = "The log will be cleared. This cannot be undone. Do you want to continue?";
constexpr const char* AddConsequence = "Therefore, it cannot be added.";
// The two copy commands offer No as the default button (index 1 of Yes, No, ...).
constexpr int NoButton = 1;

// Only channels of these kinds take part in CopyChannelProperties; the others are skipped.
bool IsAdjustableKind(uint8_t kind)
{
    return kind == ctVIN || kind == ctFIN || kind == ctCOUT || kind == ctFP || kind == ctPWM || kind == ctSMSIN;
}

// A slot of the log records the channel.
bool LogRecords(const TGraphLogGuard& log, const TChannel& channel)
{
    // Without a records callback, the channel's Selected flag decides.
    return log.records ? log.records(channel) : channel.Selected;
}

// A measured channel leaves a log with data only after the user agreed to clear it.
bool LogLetsGo(const TChannel& channel, const TGraphLogGuard& log)
{
    // An unmeasured channel never triggers the log question.
    return !channel.Selected || LogAgreesToChange(log);
}

// Shows the referenced-channel error and returns true when another channel uses this one, so
// callers can stop in a single condition.
bool RefusedAsReferenced(const TApplInfo& appl, const TChannel& channel)
{
    if (!appl.IsChannelReferenced(&channel, false))
        return false;
    ShowChannelError(ChannelReferencedText(channel));
    return true;
}

bool SlotExists(TChannelId slot)
{
    const uint8_t kind = ChannelIdKind(slot);
    const uint8_t type = ChannelIdModuleType(slot);
    // The kind and type bounds are checked before MaxChannels is indexed. For example, a table
    // entry of 8 admits channel numbers 0 to 7.
    return kind < ChannelKindCount && type < ModuleTypeCount && ChannelIdNumber(slot) < MaxChannels[kind][type];
}

// The slot holds no channel and no channel of another kind uses its pin.
bool SlotFree(const TApplInfo& appl, TChannelId slot)
{
    // FindChannelOnSamePin returns 0 for no conflict, the same test RefusedForPin uses.
    return SlotExists(slot) && !appl.FindChannel(slot) && appl.FindChannelOnSamePin(slot) == 0;
}

} // namespace

bool LogAgreesToChange(const TGraphLogGuard& log)
{
    // A missing hasData callback counts as an empty log, so no question is asked.
    if (!log.hasData || !log.hasData())
        return true;
    if (!ConfirmChannelCommand(LogClearedQuestion))
        return false;
    // clear is optional: without it a Yes still lets the command go on, and the log is left as it
    // is.
    if (log.clear)
        log.clear();
    return true;
}

bool LogAgreesToOverwrite(const TGraphLogGuard& log, const TChannel& channel, bool measuredAfter)
{
    // The log's samples of the channel would be shown, and saved, under the
    // other channel's name, kind and scale.
    if (!LogRecords(log, channel) && channel.Selected == measuredAfter)
        return true;
    // The question is asked when the log records the channel or its measured state flips. For
    // example, an unmeasured channel overwritten by a measured one asks, while an unrecorded
    // unmeasured channel overwritten by an unmeasured one does not.
    return LogAgreesToChange(log);
}

std::string ChannelReferencedText(const TChannel& channel)
{
    return "Channel \"" + channel.GetDisplayName() +
           "\" is used by one or more channels and can not be removed. Please use \"Navigator\" to see where it is "
           "used.";
}

bool CanPasteInto(TChannelId slot)
{
    // An empty clipboard, NoChannelId, or a clipboard channel of another kind never pastes.
    return ChannelClipboard && slot != NoChannelId && ChannelClipboard->Kind == ChannelIdKind(slot);
}

bool CutChannel(TApplInfo& appl, TChannel* channel, const TGraphLogGuard& log)
{
    // Refusals come before the log question, so a referenced channel never clears the log.
    if (!channel || RefusedAsReferenced(appl, *channel) || !LogLetsGo(*channel, log))
        return false;
    // The clipboard gets its own object filled by Assign before RemoveChannel runs, not the
    // application's channel itself.
    auto clip = std::make_unique<TChannel>(channel->Kind);
    clip->Assign(*channel);
    ChannelClipboard = std::move(clip);
    appl.RemoveChannel(channel);
    return true;
}

void CopyChannel(const TChannel& channel)
{
    auto clip = std::make_unique<TChannel>(channel.Kind);
    clip->Assign(channel);
    // Only the clipboard object is renamed; the source channel keeps its names.
    clip->Name1 = CopyOfName(channel.Name1);
    clip->Name2 = CopyOfName(channel.Name2);
    ChannelClipboard = std::move(clip);
}

TPasteResult PasteChannel(TApplInfo& appl, TChannelId slot, const TGraphLogGuard& log)
{
    // CanPasteInto is part of this check, which guarantees ChannelClipboard is set for the
    // dereference below.
    if (slot == NoChannelId || !SlotExists(slot) || RefusedForPin(appl, slot, AddConsequence) || !CanPasteInto(slot))
        return TPasteResult::None;
    const TChannel& clip = *ChannelClipboard;
    // The clipboard channel's own id, used to re-point its references to itself at the slot.
    const TChannelId clipId = clip.GetId();
    TPasteResult result = TPasteResult::Added;
    if (TChannel* target = appl.FindChannel(slot)) {
        std::string question = WithName("Do you want to paste all properties from \"%s\" to ", clip.GetDisplayName());
        question += WithName("\"%s\"?", target->GetDisplayName());
        if (!ConfirmChannelCommand(question))
            return TPasteResult::None;
        // The target is measured afterwards exactly when the clipboard
        // channel is.
        if (!LogAgreesToOverwrite(log, *target, clip.Selected))
            return TPasteResult::None;
        // SetId after Assign keeps the target at its slot, whatever id the clipboard channel
        // carried.
        target->Assign(clip);
        target->SetId(slot);
        target->ReplaceChannelRef(clipId, slot);
        result = TPasteResult::Replaced;
    } else {
        // Into an empty slot, only a measured clipboard channel changes the measured list, so only
        // then is the log asked.
        if (clip.Selected && !LogAgreesToChange(log))
            return TPasteResult::None;
        auto pasted = std::make_unique<TChannel>(ChannelIdKind(slot));
        pasted->Assign(clip);
        pasted->SetId(slot);
        pasted->ReplaceChannelRef(clipId, slot);
        appl.AddChannel(std::move(pasted));
    }
    appl.MarkChanged();
    // The pasted channel is measured exactly when the clipboard channel was.
    appl.CollectMeasuredChannels();
    return result;
}

bool DeleteChannel(TApplInfo& appl, TChannel* channel, const TGraphLogGuard& log)
{
    if (!channel || RefusedAsReferenced(appl, *channel))
        return false;
    // A clipboard channel that uses this one is dropped after its own question, before the removal
    // question.
    if (ChannelClipboard && ChannelClipboard->KeepsChannel(channel->GetId())) {
        std::string question =
            WithName("Channel \"%s\" is used by the clipboard channel ", channel->GetDisplayName());
        question += WithName("\"%s\". If you continue, the clipboard channel will be removed. Do you want to continue?",
                             ChannelClipboard->GetDisplayName());
        if (!ConfirmChannelCommand(question))
            return false;
        ChannelClipboard.reset();
    }
    if (!ConfirmChannelCommand(
            WithName("Channel \"%s\" will be removed. This cannot be undone. Do you want to proceed?", channel->GetName())))
        return false;
    // The log question comes last, so the log is cleared only when the removal follows.
    if (!LogLetsGo(*channel, log))
        return false;
    appl.RemoveChannel(channel);
    return true;
}

TChannel* AddChannelInSlot(TApplInfo& appl, TChannelId slot)
{
    if (slot == NoChannelId || !SlotExists(slot) || RefusedForPin(appl, slot, AddConsequence) || appl.FindChannel(slot))
        return nullptr;
    auto channel = std::make_unique<TChannel>(ChannelIdKind(slot));
    channel->SetId(slot);
    // Both names start as the channel's tag.
    channel->Name1 = channel->Name2 = channel->GetTag();
    const uint8_t type = ChannelIdModuleType(slot);
    const uint8_t number = ChannelIdNumber(slot);
    // MDGN channels take their unit from ModuleDiagUnits by module type and channel number;
    // numbers at or above ModuleDiagSlots keep the unit the constructor gave.
    if (channel->Kind == ctMDGN && number < ModuleDiagSlots)
        channel->Unit1 = channel->Unit2 = ModuleDiagUnits[type][number];
    return appl.AddChannel(std::move(channel));
}

std::vector<TModuleId> MoveTargetModules(const TApplInfo& appl, uint8_t kind, TModuleId except)
{
    std::vector<TModuleId> targets;
    // An out-of-table kind yields no targets rather than an out-of-range MaxChannels index.
    if (kind >= ChannelKindCount)
        return targets;
    for (const auto& module : appl.Modules()) {
        const TModuleId id = module->GetId();
        if (id == except || module->ModuleType >= ModuleTypeCount)
            continue;
        // A module qualifies while its used count stays below the table maximum; for example, 7
        // used of 8 admits it, but 8 of 8 does not.
        if (appl.CountUsedChannels(id, kind, true) < MaxChannels[kind][module->ModuleType])
            targets.push_back(id);
    }
    return targets;
}

TChannelId MoveTargetSlot(const TApplInfo& appl, const TChannel& channel, TModuleId target)
{
    const uint8_t type = ModuleIdType(target);
    const uint8_t moduleNumber = ModuleIdNumber(target);
    if (channel.Kind >= ChannelKindCount || type >= ModuleTypeCount)
        return NoChannelId;
    // The first choice keeps the channel's own number, so channel 3 lands in slot 3 of the target
    // module when that slot is free.
    const TChannelId own = MakeChannelId(channel.Kind, type, moduleNumber, channel.Number);
    if (SlotFree(appl, own))
        return own;
    // Otherwise the lowest free number wins, scanning only the kind's table range for the target
    // module type.
    for (int number = 0; number < MaxChannels[channel.Kind][type]; ++number) {
        const TChannelId slot = MakeChannelId(channel.Kind, type, moduleNumber, static_cast<unsigned>(number));
        if (SlotFree(appl, slot))
            return slot;
    }
    return NoChannelId;
}

TChannel* MoveChannelToModule(TApplInfo& appl, TChannel* channel, TModuleId target)
{
    if (!channel || !appl.FindModule(target))
        return nullptr;
    const TChannelId slot = MoveTargetSlot(appl, *channel, target);
    // The slot is found before the question, so the user is never asked about a move that cannot
    // happen.
    if (slot == NoChannelId) {
        ShowChannelError(WithName("Module \"%s\" has no free place for channel ", ModuleDesignation(target)) +
                         WithName("\"%s\" any more. Nothing was moved.", channel->GetDisplayName()));
        return nullptr;
    }
    std::string question = WithName("Do you want to move channel \"%s\" from module ", channel->GetDisplayName());
    question += WithName("\"%s\" to module ", ModuleDesignation(channel->GetModuleId()));
    question += WithName("\"%s\"?", ModuleDesignation(target));
    if (!ConfirmChannelCommand(question))
        return nullptr;
    // The caller gets the pointer MoveChannel returns, not the one passed in.
    TChannel* moved = appl.MoveChannel(channel, slot);
    appl.MarkChanged();
    return moved;
}

bool CopyChannelProperties(TApplInfo& appl, bool defaultsToAdjustables)
{
    const char* question =
        defaultsToAdjustables
            ? "All factory default properties will be copied to the adjustable properties. See user manual for "
              "complete information on which these are. This cannot be undone. Do you want to continue?"
            : "All adjustables properties will be copied to the factory default properties. See user manual for "
              "complete information on which these are. This cannot be undone. Do you want to continue?";
    // NoButton makes No the default, unlike ConfirmChannelCommand's questions.
    if (CurrentUserInteraction().ShowMessageBox(question, mkConfirmation, mbYes | mbNo, 0, NoButton) != mrYes)
        return false;
    for (const auto& channel : appl.Channels()) {
        if (!IsAdjustableKind(channel->Kind))
            continue;
        if (defaultsToAdjustables)
            channel->CopyDefaultsToAdjustables();
        else
            channel->CopyAdjustablesToDefaults();
    }
    // Unmarked, the change could be lost without a save question.
    appl.MarkChanged();
    return true;
}

int StepDeclaredCell(const std::vector<bool>& declared, int focused, bool forward)
{
    const int count = static_cast<int>(declared.size());
    // first and last track declared cells other than the focused one; after is the nearest one
    // past the focus, and before is the nearest one ahead of it.
    int first = -1;
    int last = -1;
    int after = -1;
    int before = -1;
    for (int at = 0; at < count; ++at) {
        if (!declared[static_cast<size_t>(at)] || at == focused)
            continue;
        if (first < 0)
            first = at;
        last = at;
        if (focused >= 0 && at > focused && after < 0)
            after = at;
        // before keeps updating, so it ends as the nearest declared cell below the focus.
        if (focused >= 0 && at < focused)
            before = at;
    }
    // Example: with declared {F,T,F,T,T} and focused 3, forward gives 4 and back gives 1; from
    // focused 4, forward wraps to 1. If only the focused cell is declared, both directions return
    // -1.
    if (forward)
        return after >= 0 ? after : first;
    return before >= 0 ? before : last;
}

} // namespace vexa
