/*
 * Decides whether the channel editor's edit buffer differs from its channel. It runs the
 * stored-channel comparison first, then a per-kind check of the fields the editor's pages write,
 * which catches edits that the first comparison passes over under the channel's flags.
 */
#include "editors/ChannelChangeTest.h"

#include "model/Channel.h"
#include "model/ChannelVerify.h"

namespace vexa {

namespace {

// The fields the editor's pages write, compared whatever the flags say.
bool WrittenFieldsDiffer(const TChannel& a, const TChannel& b)
{
    if (a.Name1 != b.Name1 || a.Name2 != b.Name2 || a.Unit1 != b.Unit1 || a.Unit2 != b.Unit2)
        return true;
    // Only a's kind picks the extra fields compared; a kind with no case here compares names and
    // units alone.
    switch (a.Kind) {
    case ctDIN:
    case ctJDIN:
    case ctJLIC:
        return a.Simulated != b.Simulated || a.SimValue != b.SimValue;
    case ctELD:
        return a.Filter != b.Filter;
    case ctJDGN:
        return a.Spn != b.Spn;
    case ctIDC:
        return a.DelayOn != b.DelayOn || a.DelayOff != b.DelayOff || a.Toggle != b.Toggle;
    case ctALRM:
        return a.DelayOn != b.DelayOn || a.DelayOff != b.DelayOff;
    case ctECNT:
        return a.StoreValue != b.StoreValue || a.Adjustable[0] != b.Adjustable[0];
    case ctHCNT:
        return a.Adjustable[0] != b.Adjustable[0];
    case ctSSC:
        return a.StateNames != b.StateNames;
    case ctMSC:
        return a.ChannelRef1 != b.ChannelRef1;
    case ctELOG:
        return a.ChannelRef2 != b.ChannelRef2;
    default:
        return false;
    }
}

} // namespace

bool ChannelEditDiffers(const TChannel& buffer, const TChannel& channel)
{
    // Short-circuits: the per-kind check runs only when the stored comparison finds no difference.
    return StoredChannelsDiffer(buffer, channel) || WrittenFieldsDiffer(buffer, channel);
}

} // namespace vexa
