// The per-kind forms of masters below protocol 6.00. Most equal the cmdChannel
// layouts; the kinds whose form is older than their cmdChannel layout are
// spelled out here.

#include "model/ChannelMsg.h"

#include "model/Channel.h"
#include "model/ChannelMsgLayouts.h"
#include "model/Exceptions.h"
#include "model/IDPMsg.h"
#include "model/Numbers.h"
#include "model/ObjectRecords.h"
#include "model/Version.h"

namespace vexa {

namespace {

namespace cl = channel_layouts;
namespace cti = CurrentTableIndex;

// Protocol version thresholds, compared with the connected master's version number: a 4.00 master
// (400) gets the oldest layouts, 401 and 402 the middle ones, 403 and later the newest.
constexpr uint16_t Idp401 = 401;
constexpr uint16_t Idp403 = 403;

// A slope record of a 4.01 form: the kind word, then a constant as the signed
// 24-bit value after it (in 1/256 units on the wire), or a channel id.
void ReadFormSlope(const TIDPMsg& msg, uint16_t pos, TValueRec& value)
{
    RequireMsgData(msg, pos, MsgValueRecSize);
    value.Kind = msg.GetByte(pos);
    // A constant is stored as 24 bits in 1/256 units, so integer division gives whole units and
    // truncates toward zero: a wire value of 1280 gives 5, and -300 gives -1. Any other kind reads
    // the full long at the same offset.
    value.Value = value.Kind == TValueRec::vkConstant ? msg.GetInt24(pos + 2) / 256 : msg.GetLongInt(pos + 2);
}

void IacForm(TChannelMsgReader& r, TChannel& ch, const TIDPMsg& msg, uint16_t idp)
{
    // Slope order is the wire order: record i sits at 56 + MsgValueRecSize * i in a 4.01 form, and
    // in word i from 56 in an older one.
    TValueRec* slopes[] = {&ch.AccSlopePos, &ch.RetSlopePos, &ch.AccSlopeNeg, &ch.RetSlopeNeg};
    // In the older form the four slope words fill 56 to 63, so the function lists begin at 64.
    uint16_t lists = 64;
    if (idp >= Idp401) {
        for (int i = 0; i < 4; ++i)
            ReadFormSlope(msg, static_cast<uint16_t>(56 + MsgValueRecSize * i), *slopes[i]);
        lists = 80;
    } else {
        for (int i = 0; i < 4; ++i) {
            // Older forms carry only plain numbers, so every slope becomes a constant.
            slopes[i]->Kind = TValueRec::vkConstant;
            slopes[i]->Value = msg.GetWord(static_cast<uint16_t>(56 + 2 * i));
        }
    }
    r.Lists(lists, {VEXA_ANALOG_FUNCTION_LISTS});
}

void PidForm(TChannelMsgReader& r, TChannel& ch, uint16_t idp)
{
    r.Channel(56, ch.ChannelRef1);
    r.Channel(60, ch.ChannelRef2);
    r.Channel(64, ch.ChannelRef3);
    r.Value(68, ch.RegP);
    r.Value(74, ch.RegI);
    r.Value(80, ch.RegD);
    // Before 4.01 the form has no Unipolar word, and the channel keeps its current value.
    if (idp >= Idp401)
        r.Flag(86, ch.Unipolar);
}

void CoutForm(TChannelMsgReader& r, TChannel& ch)
{
    r.U16(56, ch.Dither);
    r.Flag(58, ch.CurrentCheck);
    r.Flag(60, ch.MultiMode);
    r.Flag(62, ch.AutoSelect);
    uint16_t pos = 64;
    for (int mode = 0; mode < 4; ++mode) {
        // ModeBlock returns the offset after its block, so the four mode blocks are chained one
        // after another and Limits starts where the last one ends.
        pos = cl::ModeBlock(r, ch, pos, mode, false);
        // The form has no adjustable values: they start as the working values.
        for (int group = 0; group < 10; ++group)
            ch.CurrentTable[cti::Adjustables + 4 * group + mode] = ch.CurrentTable[4 * group + mode];
    }
    pos = cl::Limits(r, ch, pos);
    r.Lists(pos, {VEXA_ANALOG_FUNCTION_LISTS});
}

void DoutForm(TChannelMsgReader& r, TChannel& ch, uint16_t idp)
{
    if (idp >= Idp401) {
        cl::DoutTimes(r, ch);
        // The 4.01 times end before 74. Older forms have only the two delay words at 56 and 58, so
        // their lists begin at 60.
        r.Lists(74, {oltActivating, oltBlocking, oltLocking});
    } else {
        r.U16(56, ch.DelayOn);
        r.U16(58, ch.DelayOff);
        r.Lists(60, {oltActivating, oltBlocking, oltLocking});
    }
}

void CmsgForm(TChannelMsgReader& r, TChannel& ch)
{
    r.Flag(56, ch.TextOnly);
    r.Flag(58, ch.ShowAlways);
    r.U16(60, ch.DelayOn);
    r.U16(62, ch.DelayOff);
    cl::RowTexts(r, ch, 64, 32, 0);
    // The reference follows the row texts, at a fixed offset of 256.
    r.Channel(256, ch.ChannelRef1);
    r.Lists(260, {oltActivating, oltBlocking, oltLocking});
}

// One step size from a step count of a 4.01 or 4.02 form.
int32_t StepFromCount(const TChannel& ch, uint16_t count, int32_t whenZero)
{
    // A zero count falls back to the caller's default (256 for the small step, 2560 for the large
    // one), so there is no division by zero.
    if (count == 0)
        return whenZero;
    // The subtraction is done in 64 bits so that a full int32 range cannot overflow. For example,
    // ScaledMin 0, ScaledMax 25600 and a count of 100 give a step of 256.
    const double range = double(int64_t(ch.ScaledMax) - int64_t(ch.ScaledMin));
    return static_cast<int32_t>(RoundHalfEven(range / count));
}

void FpForm(TChannelMsgReader& r, TChannel& ch, const TIDPMsg& msg, uint16_t idp)
{
    cl::Units(r, ch, 56);
    r.I32(76, ch.ScaledMin);
    r.I32(80, ch.ScaledMax);
    r.Flag(84, ch.Adjustable[0]);
    r.I32(86, ch.SimValue);
    // The form has no separate adjustable value, so the adjustable value starts from the simulated
    // one.
    ch.AdjValue = ch.SimValue;
    if (idp >= Idp403) {
        r.I32(90, ch.StepSmall);
        r.I32(94, ch.StepLarge);
    } else if (idp >= Idp401) {
        const uint16_t smallCount = msg.GetWord(90);
        const uint16_t largeCount = msg.GetWord(92);
        ch.StepSmall = StepFromCount(ch, smallCount, 256);
        ch.StepLarge = StepFromCount(ch, largeCount, 2560);
    }
    r.Flag(98, ch.Decimals);
}

void FormFields(TChannel& ch, const TIDPMsg& msg, uint16_t idp)
{
    TChannelMsgReader r(ch, msg, idp);
    // Kind-specific fields begin at offset 56, after the header that LoadChannelFromFormMsg has
    // already read.
    switch (ch.Kind) {
    case ctVIN:
        cl::Vin(r, ch);
        // The form has no adjustable range, so the adjustable range starts as the full measured
        // range.
        ch.AdjMin = ch.Min;
        ch.AdjMax = ch.Max;
        break;
    case ctFIN:
        cl::Fin(r, ch);
        ch.AdjMax = ch.Max;
        break;
    case ctIAC: IacForm(r, ch, msg, idp); break;
    case ctPID: PidForm(r, ch, idp); break;
    case ctCOUT: case ctPWM: CoutForm(r, ch); break;
    case ctDOUT: DoutForm(r, ch, idp); break;
    case ctECNT:
        r.Flag(56, ch.StoreValue);
        ch.Adjustable[0] = false;
        // Event counters list locking before blocking, unlike the other digital kinds.
        r.Lists(58, {oltActivating, oltLocking, oltBlocking});
        break;
    case ctCMSG: CmsgForm(r, ch); break;
    case ctFP: FpForm(r, ch, msg, idp); break;
    case ctHCNT:
        r.Flag(56, ch.Adjustable[0]);
        r.Lists(58, {oltActivating});
        break;
    case ctMEM: ch.Adjustable[0] = false; break;
    case ctDIN: cl::Din(r, ch); break;
    case ctDAC: cl::Dac(r, ch); break;
    case ctMAC: cl::Mac(r, ch); break;
    case ctMDC: cl::Mdc(r, ch); break;
    case ctIDC: cl::Idc(r, ch); break;
    case ctALRM: cl::Alrm(r, ch); break;
    case ctTMR: cl::Tmr(r, ch); break;
    default: break; // EGAS and the rest: nothing after the names.
    }
}

} // namespace

void LoadChannelFromFormMsg(TChannel& channel, const TIDPMsg& msg)
{
    // The version is read once and used for both the header reader and FormFields, so the two
    // parts cannot be gated by different versions.
    const uint16_t idpVersion = ConnectedIdpVersion.GetNumber();
    CheckChannelMsgId(channel, msg);
    // A channel of no known kind expects the form of the newer kinds.
    const uint8_t expected = channel.Kind < ChannelKindCount ? ChannelKindFormIds[channel.Kind] : 200;
    // The channel id is checked first and then the form id, both before any field is written, so a
    // rejected message leaves the channel unchanged.
    if (msg.GetCommand() != expected)
        throw ECommError("Invalid form id: " + std::to_string(msg.GetCommand()) +
                         ", Expected id: " + std::to_string(expected));
    TChannelMsgReader reader(channel, msg, idpVersion);
    channel_layouts::Header(reader, channel);
    FormFields(channel, msg, idpVersion);
}

} // namespace vexa
