#include "editors/ChannelChangeTest.h"

#include "model/Channel.h"
#include "model/Exceptions.h"

namespace vexa {

namespace {

// The fields the editor's pages write, compared whatever the flags say.
bool WrittenFieldsDiffer(const TChannel& a, const TChannel& b)
{
    if (a.Name1 != b.Name1 || a.Name2 != b.Name2 || a.Unit1 != b.Unit1 || a.Unit2 != b.Unit2)
        return true;
    switch (a.Kind) {
    case ctDIN:
    case ctJDIN:
    case ctJLIC:
        return a.Simulated != b.Simulated || a.SimValue != b.SimValue;
    case ctELD:
        return a.Filter != b.Filter;
    case ctJDGN:
        return a.Spn != b.Spn;
    default:
        return false;
    }
}

} // namespace

bool ChannelEditDiffers(const TChannel& buffer, const TChannel& channel)
{
    try {
        buffer.Verify(channel, true);
    } catch (const EVerifyError&) {
        return true;
    }
    return WrittenFieldsDiffer(buffer, channel);
}

} // namespace vexa
