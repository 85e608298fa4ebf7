/*
 * Gives each channel kind a default value range for the graph. Analog-style kinds take their range
 * from the channel's own scaled limits, the diagnosis kind chooses a range by its unit text, and
 * the other kinds use fixed ranges. ApplyDefaultGraphScale writes the range into the channel only
 * when its own scale is empty.
 */
#include "tool/graph/DefaultGraphScale.h"

#include "model/Channel.h"
#include "model/ChannelKinds.h"

namespace vexa {

namespace {

// Any unit not listed here gets 0 .. 100.
TValueRange DiagnosisScale(const std::string& unit)
{
    if (unit == "%")
        return {0, 125};
    if (unit == "V")
        return {0, 42};
    if (unit == "\xC2\xB0"
                "C")
        return {-30, 130};
    return {0, 100};
}

} // namespace

TValueRange DefaultGraphScale(const TChannel& channel)
{
    // The scaled limits are divided by 256, so a ScaledMax of 25600 gives 100.0.
    const auto scaled = [](int32_t value) { return static_cast<float>(value / 256.0); };
    switch (channel.Kind) {
    case ctVIN:
    case ctFP:
    case ctJAIN:
    case ctSMSIN:
        return {scaled(channel.ScaledMin), scaled(channel.ScaledMax)};
    case ctFIN:
    case ctDFIN:
    case ctPCNT:
        // These kinds always start at zero; only the top comes from the channel.
        return {0, scaled(channel.ScaledMax)};
    case ctDAC:
    case ctIAC:
    case ctPID:
    case ctCOUT:
    case ctPWM:
    case ctELD:
        return {-100, 100};
    case ctMAC:
        return {-1000, 1000};
    case ctDIN:
    case ctMDC:
    case ctIDC:
    case ctDOUT:
    case ctCMSG:
    case ctALRM:
    case ctJDIN:
    case ctJLIC:
    case ctELOG:
    case ctSMSOUT:
        return {-3, 3};
    case ctIMSG:
        return {-1, 6};
    case ctSSC:
        return {-1, 9};
    case ctMSC:
        return {0, 5};
    case ctECNT:
        return {0, 10};
    case ctTMR:
    case ctHCNT:
        return {0, 1000};
    case ctEGAS:
    case ctEPOS:
    case ctJGAS:
    case ctMEM:
        return {0, 100};
    case ctJDGN:
        return {-2, 32};
    case ctMDGN:
        return DiagnosisScale(channel.Unit1);
    case ctILC:
    case ctJAOUT:
    case ctJDOUT:
        return {0, 100};
    default:
        return {0, 100};
    }
}

bool ApplyDefaultGraphScale(TChannel& channel)
{
    // A range with its maximum above its minimum is kept. Equal or inverted limits, such as 0 ..
    // 0, are replaced.
    if (channel.GraphMax > channel.GraphMin)
        return false;
    const TValueRange range = DefaultGraphScale(channel);
    channel.GraphMin = range.VMin;
    channel.GraphMax = range.VMax;
    return true;
}

} // namespace vexa
