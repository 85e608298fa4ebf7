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

// Whether a reference is re-pointed whatever the channel's flags say (so that
// it does not go stale while a flag is off), or only while it is in use.
enum class TRepoint { Always, OnlyWhenUsed };

// Calls visit(reference, used, repoint) for every reference the channel's
// kind holds outside its object lists: the channel references and the value
// records of kind 1. "used" tells whether UsesChannel counts the reference
// under the channel's present flags. One description serves UsesChannel and
// ReplaceChannelRef.
template <class Channel, class Visit>
void VisitReferences(Channel& c, Visit&& visit)
{
    constexpr TRepoint always = TRepoint::Always;
    switch (c.Kind) {
    case ctDOUT:
        visit(c.ChannelRef2, c.MultiState, always);
        break;
    case ctJGAS:
    case ctMEM:
    case ctELOG:
    case ctSMSOUT:
        visit(c.ChannelRef2, true, always);
        break;
    case ctIAC:
        visit(c.AccSlopePos, true, always);
        visit(c.RetSlopePos, true, always);
        visit(c.AccSlopeNeg, true, always);
        visit(c.RetSlopeNeg, true, always);
        visit(c.BwlWindow, true, always);
        visit(c.ChannelRef2, c.MultiState, always);
        break;
    case ctPID:
    case ctEGAS:
        visit(c.ChannelRef1, true, always);
        visit(c.ChannelRef2, c.Kind == ctPID || c.MultiState, always);
        visit(c.ChannelRef3, true, always);
        visit(c.RegP, true, always);
        visit(c.RegI, true, always);
        visit(c.RegD, true, always);
        break;
    case ctCMSG:
    case ctIMSG:
        // A message shown as text only keeps its channels but neither uses
        // nor re-points them.
        visit(c.ChannelRef1, !c.TextOnly, TRepoint::OnlyWhenUsed);
        visit(c.ChannelRef2, !c.TextOnly && c.RightPart, TRepoint::OnlyWhenUsed);
        break;
    case ctMSC:
        visit(c.ChannelRef1, true, always);
        break;
    case ctILC:
        visit(c.ChannelRef1, true, always);
        visit(c.ChannelRef2, true, always);
        visit(c.BwlWindow, true, always);
        break;
    case ctCOUT:
    case ctPWM:
        visit(c.ChannelRef1, c.AutoMode, always);
        visit(c.ChannelRef2, c.MultiState, always);
        visit(c.BwlWindow, true, always);
        break;
    case ctJAOUT:
    case ctJDOUT:
        visit(c.RegP, true, always);
        visit(c.ChannelRef1, true, always);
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
    VisitReferences(*this, [&](const auto& ref, bool used, TRepoint) { uses = uses || (used && Refers(ref, id)); });
    return uses;
}

void TChannel::CollectUsedChannels(std::vector<TChannelId>& ids) const
{
    const int states = MultiState ? ChannelStateCount : 1;
    for (int state = 0; state < states; ++state)
        for (const auto& list : ObjectLists[state])
            for (const auto& object : list.Objects)
                object->CollectUsedChannels(ids);

    VisitReferences(*this, [&](const auto& ref, bool used, TRepoint) {
        if (used)
            Collect(ref, ids);
    });
}

void TChannel::CollectReferenceFieldChannels(std::vector<TChannelId>& ids) const
{
    const TChannelId self = GetId();
    VisitReferences(*this, [&](const auto& ref, bool used, TRepoint) {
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

    VisitReferences(*this, [&](auto& ref, bool used, TRepoint repoint) {
        if (used || repoint == TRepoint::Always)
            Repoint(ref, oldId, newId);
    });
}

} // namespace vexa
