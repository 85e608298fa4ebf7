/*
 * Builds and parses the two channel messages that travel beside cmdChannel: one function message
 * per state and one message of adjustable values. FunctionListTypes fixes which object lists a
 * kind sends and in what order. The writer and the reader both walk that same sequence from offset
 * 6 and pass a shared position along, so each list starts where the previous one ended. The
 * AdjustableFields template runs once with the message writer and once with the reader, so both
 * directions use identical offsets.
 */
#include "model/ChannelFunctionMsg.h"

#include "model/Channel.h"
#include "model/ChannelMsgCodec.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/ObjectListMsg.h"

#include <array>
#include <stdexcept>

namespace vexa {

namespace {

namespace cti = CurrentTableIndex;

// The order of each array is the wire order of its lists. Changing it breaks exchange with masters
// that expect this order.
constexpr std::array<uint8_t, 5> AnalogFunction = {oltControllingPos, oltLimitingPos, oltLocking,
                                                    oltControllingNeg, oltLimitingNeg};
constexpr std::array<uint8_t, 3> EgasFunction = {oltControllingPos, oltLimitingPos, oltLocking};
constexpr std::array<uint8_t, 3> DigitalFunction = {oltActivating, oltBlocking, oltLocking};

constexpr uint16_t FunctionListsPos = 6;

void RequireState(int state)
{
    // Valid states are 0 to ChannelStateCount - 1. Anything else throws before the message is
    // touched.
    if (state < 0 || state >= ChannelStateCount)
        throw std::out_of_range("channel state " + std::to_string(state));
}

// The adjustable copies of one current-output mode, in wire order.
constexpr std::array<int, 10> AdjustableModeFields = {
    cti::Adjustables + cti::MinCurrentPos,  cti::Adjustables + cti::MaxCurrentPos,
    cti::Adjustables + cti::StartSlopePos,  cti::Adjustables + cti::StopSlopePos,
    cti::Adjustables + cti::FineControlPos, cti::Adjustables + cti::MinCurrentNeg,
    cti::Adjustables + cti::MaxCurrentNeg,  cti::Adjustables + cti::StartSlopeNeg,
    cti::Adjustables + cti::StopSlopeNeg,   cti::Adjustables + cti::FineControlNeg};

// One template serves both writing and reading, so the offsets cannot drift apart. Fields start at
// 4, after the channel id.
template <class C, class Ch> void AdjustableFields(C& c, Ch& ch)
{
    switch (ch.Kind) {
    case ctVIN:
        c.U16(4, ch.AdjMin);
        c.U16(6, ch.AdjMax);
        break;
    case ctFIN: c.U16(4, ch.AdjMax); break;
    case ctFP: case ctSMSIN: c.I32(4, ch.AdjValue); break;
    case ctCOUT: case ctPWM: {
        uint16_t pos = 4;
        // The mode is the outer loop: each mode writes its 10 fields as 20 bytes, so mode 1 starts
        // at 24 and the block ends at 84. The field index plus the mode selects that mode's copy.
        for (int mode = 0; mode < 4; ++mode)
            for (int field : AdjustableModeFields) {
                c.I16(pos, ch.CurrentTable[field + mode]);
                pos += 2;
            }
        break;
    }
    default: break;
    }
}

} // namespace

std::span<const uint8_t> FunctionListTypes(uint8_t kind)
{
    switch (kind) {
    case ctIAC: case ctCOUT: case ctPWM: return AnalogFunction;
    case ctEGAS: return EgasFunction;
    case ctDOUT: case ctSSC: case ctMSC: return DigitalFunction;
    // For other kinds the span is empty, so a function message carries only the id and the state.
    default: return {};
    }
}

int FunctionStateCount(const TChannel& channel)
{
    switch (channel.Kind) {
    // Without MultiState these kinds transfer a single state, state 0.
    case ctIAC: case ctCOUT: case ctEGAS: case ctPWM: case ctDOUT: return channel.MultiState ? ChannelStateCount : 1;
    case ctSSC: return ChannelStateCount;
    case ctMSC: return 4;
    default: return 0;
    }
}

TIDPMsg CreateChannelFunctionMsg(const TChannel& channel, int state)
{
    RequireState(state);
    TIDPMsg msg(cmdChannelFunction);
    msg.SetLongInt(0, channel.GetId());
    // States are sent one-based on the wire: state 0 is sent as 1.
    msg.SetWord(4, static_cast<uint16_t>(state + 1));
    int32_t pos = FunctionListsPos;
    for (uint8_t type : FunctionListTypes(channel.Kind))
        PutObjectListToMsg(channel.List(state, type), msg, pos);
    return msg;
}

void ReadChannelFunctionMsg(TChannel& channel, const TIDPMsg& msg, int state)
{
    RequireState(state);
    int32_t pos = FunctionListsPos;
    for (uint8_t type : FunctionListTypes(channel.Kind))
        GetObjectListFromMsg(msg, channel.List(state, type), pos);
}

bool HasAdjustables(uint8_t kind)
{
    // The set is built as a bitmask, one bit per kind value.
    return InKindSet(KindSet({ctVIN, ctFIN, ctCOUT, ctFP, ctPWM, ctSMSIN}), kind);
}

TIDPMsg CreateAdjustablesMsg(const TChannel& channel)
{
    TIDPMsg msg(cmdAdjustables);
    msg.SetLongInt(0, channel.GetId());
    TChannelMsgWriter writer(channel, msg);
    AdjustableFields(writer, channel);
    return msg;
}

void ReadAdjustablesMsg(TChannel& channel, const TIDPMsg& msg)
{
    // Version 0 is passed because the adjustable layout has no version gates.
    TChannelMsgReader reader(channel, msg, 0);
    AdjustableFields(reader, channel);
}

} // namespace vexa
