#pragma once
// The properties of a channel that take per-kind defaults: flags, ranges, value
// records, the current-output table, J1939 fields, names and units, measuring
// selection, references and the live values. TChannel::SetDefaults starts from
// these member defaults (those common to all kinds) and sets what a kind changes.

#include "model/Identities.h"
#include "model/ValueRec.h"

#include <array>
#include <cstdint>
#include <string>

namespace vexa {

// The current-output table as every kind starts it: all zero but the largest
// start and stop slopes, 1000 ms.
constexpr std::array<int16_t, 100> CommonCurrentTableDefaults()
{
    std::array<int16_t, 100> table{};
    table[90] = table[91] = table[94] = table[95] = 1000;
    return table;
}

struct TChannelProperties {
    // Flags.
    bool Simulated = false;
    bool CurrentCheck = true;
    bool StoreValue = false;
    bool Decimals = true;
    bool ActionAdd = false;
    bool AlarmLowOn = false;
    bool AlarmHighOn = false;
    bool HighTrigpoint = true;
    bool Toggle = false;
    bool MultiMode = false;
    bool MultiState = false;
    bool TextOnly = true;
    bool AutoSelect = false;
    bool BoldText = false;
    bool BarGraph = false;
    bool RightBarGraph = false;
    bool RightPart = false;
    bool Unipolar = false;
    bool SoftStartOn = false;
    bool SoftStopOn = false;
    bool PeakTimeOn = false;
    bool AutoMode = false;
    bool ShowAlways = true;
    bool J1939StdFormat = false;
    std::array<bool, 4> Adjustable{};

    // 16-bit values.
    int16_t Filter = 0;
    int16_t Min = 0;
    int16_t Max = 5000;
    int16_t Dither = 100;
    int16_t AdjMin = 0;
    int16_t AdjMax = 5000;

    // Constants or channels.
    TValueRec RegP, RegI, RegD;
    TValueRec AccSlopePos, RetSlopePos, AccSlopeNeg, RetSlopeNeg;
    TValueRec BwlWindow;

    int16_t DelayOn = 0;
    int16_t DelayOff = 0;
    // Current-output table (COUT, PWM) and DOUT timing; see CurrentTableIndex.
    std::array<int16_t, 100> CurrentTable = CommonCurrentTableDefaults();

    // 32-bit values.
    int32_t StepSmall = 0;
    int32_t StepLarge = 0;
    int32_t ScaledMin = 0;
    int32_t ScaledMax = 25600;
    int32_t AlarmLow = 0;
    int32_t AlarmHigh = 25600;
    int32_t ErrorValue = 0;
    uint32_t J1939Id = 0;
    uint32_t Spn = 0;
    uint32_t DataOffsetBits = 0;
    uint32_t DataLengthBits = 0;
    uint32_t TxRate = 0;
    uint32_t SpeedCondition = 0;
    uint32_t OverridePriority = 0;
    uint32_t MinBits = 0;
    uint32_t MaxBits = 0;

    // Texts and measuring selection.
    std::string Name1, Name2;
    std::string Unit1, Unit2;
    bool Selected = false;
    float GraphMin = 0;
    float GraphMax = 0;
    int32_t LeftBarMin = 0;
    int32_t LeftBarMax = 25600;
    int32_t RightBarMin = 0;
    int32_t RightBarMax = 25600;

    // References to other channels; their meaning depends on the kind.
    TChannelId ChannelRef1 = -1;
    TChannelId ChannelRef2 = -1;
    TChannelId ChannelRef3 = -1;

    // Live value of digital, ECNT, JDGN, SSC, MSC and IMSG channels.
    int16_t MeasuredInt = 0;
    // Simulated value; the factory default of FP and SMSIN.
    int32_t SimValue = 0;
    // The adjustable value of FP and SMSIN.
    int32_t AdjValue = 0;
    // Status of the live value (low byte); 0xFFFF until measured.
    uint16_t MeasuredStatus = 0xFFFF;
};

} // namespace vexa
