// Which channels a channel refers to, and re-pointing those references when a
// channel is moved, deleted or renumbered.

#include "model/Channel.h"

#include <type_traits>

namespace vexa {

namespace {

bool Refers(TChannelId ref, TChannelId id) { return ref == id; }
bool Refers(const TValueRec& rec, TChannelId id) { return rec.RefersTo(id); }

void Collect(TChannelId ref, std::vector<TChannelId>& ids) { ids.push_back(ref); }
void Collect(const TValueRec& rec, std::vector<TChannelId>& ids)
{
    if (rec.Kind == TValueRec::vkChannel)
        ids.push_back(rec.Value);
}

void Repoint(TChannelId& ref, TChannelId oldId, TChannelId newId)
{
    if (ref == oldId)
        ref = newId;
}
void Repoint(TValueRec& rec, TChannelId oldId, TChannelId newId) { rec.Repoint(oldId, newId); }

// What an unused reference means to its channel. A reference the channel's
// editor keeps while its flag is off, to use it again once the flag is set
// back, holds its channel as a used one does; one the editor clears with its
// flag only comes from a file and holds nothing.
enum class TUnused { Dropped, Kept };

// Calls visit(reference, used, unused) for every reference the channel's kind
// holds outside its object lists: the channel references and the value
// records of kind 1. "used" tells whether UsesChannel counts the reference
// under the channel's present flags. One description serves UsesChannel,
// KeepsChannel and ReplaceChannelRef; ReplaceChannelRef re-points every
// reference whatever the flags say, so none goes stale while a flag is off.
template <class Channel, class Visit>
void VisitReferences(Channel& c, Visit&& visit)
{
    constexpr TUnused dropped = TUnused::Dropped;
    switch (c.Kind) {
    case ctDOUT:
        visit(c.ChannelRef2, c.MultiState, dropped);
        break;
    case ctJGAS:
    case ctMEM:
    case ctELOG:
    case ctSMSOUT:
        visit(c.ChannelRef2, true, dropped);
        break;
    case ctIAC:
        visit(c.AccSlopePos, true, dropped);
        visit(c.RetSlopePos, true, dropped);
        visit(c.AccSlopeNeg, true, dropped);
        visit(c.RetSlopeNeg, true, dropped);
        visit(c.BwlWindow, true, dropped);
        visit(c.ChannelRef2, c.MultiState, dropped);
        break;
    case ctPID:
    case ctEGAS:
        visit(c.ChannelRef1, true, dropped);
        visit(c.ChannelRef2, c.Kind == ctPID || c.MultiState, dropped);
        visit(c.ChannelRef3, true, dropped);
        visit(c.RegP, true, dropped);
        visit(c.RegI, true, dropped);
        visit(c.RegD, true, dropped);
        break;
    case ctCMSG:
    case ctIMSG:
        // A message shown as text only, or without its right part, keeps
        // its channels for the layout that shows them again.
        visit(c.ChannelRef1, !c.TextOnly, TUnused::Kept);
        visit(c.ChannelRef2, !c.TextOnly && c.RightPart, TUnused::Kept);
        break;
    case ctMSC:
        visit(c.ChannelRef1, true, dropped);
        break;
    case ctILC:
        visit(c.ChannelRef1, true, dropped);
        visit(c.ChannelRef2, true, dropped);
        visit(c.BwlWindow, true, dropped);
        break;
    case ctCOUT:
    case ctPWM:
        visit(c.ChannelRef1, c.AutoMode, dropped);
        visit(c.ChannelRef2, c.MultiState, dropped);
        visit(c.BwlWindow, true, dropped);
        break;
    case ctJAOUT:
    case ctJDOUT:
        visit(c.RegP, true, dropped);
        visit(c.ChannelRef1, true, dropped);
        break;
    default:
        break;
    }
}

} // namespace

bool TChannel::UsesChannel(TChannelId id) const
{
    // The lists of states 1-7 are in use only with MultiState.
    const int states = MultiState ? ChannelStateCount : 1;
    for (int state = 0; state < states; ++state)
        for (const auto& list : ObjectLists[state])
            for (const auto& object : list.Objects)
                if (object->UsesChannel(id))
                    return true;

    bool uses = false;
    VisitReferences(*this, [&](const auto& ref, bool used, TUnused) { uses = uses || (used && Refers(ref, id)); });
    return uses;
}

bool TChannel::KeepsChannel(TChannelId id) const
{
    if (UsesChannel(id))
        return true;
    bool keeps = false;
    VisitReferences(*this, [&](const auto& ref, bool used, TUnused unused) {
        keeps = keeps || (!used && unused == TUnused::Kept && Refers(ref, id));
    });
    return keeps;
}

void TChannel::CollectUsedChannels(std::vector<TChannelId>& ids) const
{
    const int states = MultiState ? ChannelStateCount : 1;
    for (int state = 0; state < states; ++state)
        for (const auto& list : ObjectLists[state])
            for (const auto& object : list.Objects)
                object->CollectUsedChannels(ids);

    VisitReferences(*this, [&](const auto& ref, bool used, TUnused) {
        if (used)
            Collect(ref, ids);
    });
}

void TChannel::CollectReferenceFieldChannels(std::vector<TChannelId>& ids) const
{
    const TChannelId self = GetId();
    VisitReferences(*this, [&](const auto& ref, bool used, TUnused) {
        if (!used)
            return;
        if constexpr (std::is_same_v<std::decay_t<decltype(ref)>, TValueRec>) {
            if (ref.RefersTo(self))
                return;
        }
        Collect(ref, ids);
    });
}

void TChannel::ReplaceChannelRef(TChannelId oldId, TChannelId newId)
{
    // Every list, whatever MultiState says: a reference must not survive in a
    // state that becomes active later.
    for (auto& stateLists : ObjectLists)
        for (auto& list : stateLists)
            for (auto& object : list.Objects)
                object->ReplaceChannelRef(oldId, newId);

    VisitReferences(*this, [&](auto& ref, bool, TUnused) { Repoint(ref, oldId, newId); });
}

} // namespace vexa
