// Which channels a channel refers to, and re-pointing those references when a
// channel is moved, deleted or renumbered.

#include "model/Channel.h"

namespace vexa {

namespace {

bool RefersTo(const TValueRec& rec, TChannelId id) { return rec.Kind == TValueRec::vkChannel && rec.Value == id; }

void Repoint(TValueRec& rec, TChannelId oldId, TChannelId newId)
{
    if (RefersTo(rec, oldId))
        rec.Value = newId;
}

void Repoint(TChannelId& ref, TChannelId oldId, TChannelId newId)
{
    if (ref == oldId)
        ref = newId;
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

    switch (Kind) {
    case ctDOUT:
        return MultiState && ChannelRef2 == id;
    case ctJGAS:
    case ctMEM:
    case ctELOG:
    case ctSMSOUT:
        return ChannelRef2 == id;
    case ctIAC:
        return RefersTo(AccSlopePos, id) || RefersTo(RetSlopePos, id) || RefersTo(AccSlopeNeg, id) ||
               RefersTo(RetSlopeNeg, id) || RefersTo(BwlWindow, id) || (MultiState && ChannelRef2 == id);
    case ctPID:
    case ctEGAS:
        return ChannelRef1 == id || ChannelRef3 == id ||
               (ChannelRef2 == id && (Kind == ctPID || MultiState)) || RefersTo(RegP, id) ||
               RefersTo(RegI, id) || RefersTo(RegD, id);
    case ctCMSG:
    case ctIMSG:
        return !TextOnly && (ChannelRef1 == id || (RightPart && ChannelRef2 == id));
    case ctMSC:
        return ChannelRef1 == id;
    case ctILC:
        return ChannelRef1 == id || ChannelRef2 == id || RefersTo(BwlWindow, id);
    case ctCOUT:
    case ctPWM:
        return (AutoMode && ChannelRef1 == id) || (MultiState && ChannelRef2 == id) || RefersTo(BwlWindow, id);
    case ctJAOUT:
    case ctJDOUT:
        return RefersTo(RegP, id) || ChannelRef1 == id;
    default:
        return false;
    }
}

void TChannel::ReplaceChannelRef(TChannelId oldId, TChannelId newId)
{
    // Every list, whatever MultiState says: a reference must not survive in a
    // state that becomes active later.
    for (auto& stateLists : ObjectLists)
        for (auto& list : stateLists)
            for (auto& object : list.Objects)
                object->ReplaceChannelRef(oldId, newId);

    switch (Kind) {
    case ctDOUT:
    case ctJGAS:
    case ctMEM:
    case ctELOG:
    case ctSMSOUT:
        Repoint(ChannelRef2, oldId, newId);
        break;
    case ctIAC:
        Repoint(AccSlopePos, oldId, newId);
        Repoint(RetSlopePos, oldId, newId);
        Repoint(AccSlopeNeg, oldId, newId);
        Repoint(RetSlopeNeg, oldId, newId);
        Repoint(BwlWindow, oldId, newId);
        Repoint(ChannelRef2, oldId, newId);
        break;
    case ctPID:
    case ctEGAS:
        Repoint(ChannelRef1, oldId, newId);
        Repoint(ChannelRef2, oldId, newId);
        Repoint(ChannelRef3, oldId, newId);
        Repoint(RegP, oldId, newId);
        Repoint(RegI, oldId, newId);
        Repoint(RegD, oldId, newId);
        break;
    case ctCMSG:
    case ctIMSG:
        if (!TextOnly) {
            Repoint(ChannelRef1, oldId, newId);
            if (RightPart)
                Repoint(ChannelRef2, oldId, newId);
        }
        break;
    case ctCOUT:
    case ctPWM:
    case ctILC:
        Repoint(ChannelRef1, oldId, newId);
        Repoint(ChannelRef2, oldId, newId);
        Repoint(BwlWindow, oldId, newId);
        break;
    case ctMSC:
        Repoint(ChannelRef1, oldId, newId);
        break;
    case ctJAOUT:
    case ctJDOUT:
        Repoint(RegP, oldId, newId);
        Repoint(ChannelRef1, oldId, newId);
        break;
    default:
        break;
    }
}

} // namespace vexa
