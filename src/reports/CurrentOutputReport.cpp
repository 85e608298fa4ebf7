// The current-output lines of COUT and PWM channels.

#include "model/Channel.h"
#include "reports/ChannelReportParts.h"
#include "reports/TextReport.h"

#include <array>
#include <string>

namespace vexa {

namespace {

namespace ct = CurrentTableIndex;

// A printed label paired with its base position in the channel's CurrentTable.
struct TTableLine {
    const char* label;
    int index;
};

// The ten values of a mode that have adjustable copies; the mode's own index
// is added to each.
constexpr std::array<TTableLine, 10> ModeValues = {{
    {"Min current (+)=", ct::MinCurrentPos},
    {"Max current (+)=", ct::MaxCurrentPos},
    {"Start slope (+)=", ct::StartSlopePos},
    {"Stop slope (+)=", ct::StopSlopePos},
    {"Fine control (+)=", ct::FineControlPos},
    {"Min current (-)=", ct::MinCurrentNeg},
    {"Max current (-)=", ct::MaxCurrentNeg},
    {"Start slope (-)=", ct::StartSlopeNeg},
    {"Stop slope (-)=", ct::StopSlopeNeg},
    {"Fine control (-)=", ct::FineControlNeg},
}};

// Each limit has one copy and is printed at its own index, with no mode offset. Its label carries
// the four-space indent.
constexpr std::array<TTableLine, 12> Limits = {{
    {"    Max min current (+)=", ct::MaxMinCurrentPos},
    {"    Max max current (+)=", ct::MaxMaxCurrentPos},
    {"    Min start slope (+)=", ct::MinStartSlopePos},
    {"    Min stop slope (+)=", ct::MinStopSlopePos},
    {"    Max start slope (+)=", ct::MaxStartSlopePos},
    {"    Max stop slope (+)=", ct::MaxStopSlopePos},
    {"    Max min current (-)=", ct::MaxMinCurrentNeg},
    {"    Max max current (-)=", ct::MaxMaxCurrentNeg},
    {"    Min start slope (-)=", ct::MinStartSlopeNeg},
    {"    Min stop slope (-)=", ct::MinStopSlopeNeg},
    {"    Max start slope (-)=", ct::MaxStartSlopeNeg},
    {"    Max stop slope (-)=", ct::MaxStopSlopeNeg},
}};

// Writes one mode's block. The ten mode values and slope damping are read at base index plus mode,
// then the Adjustable flag follows. Only when that flag is set come the adjustable copies, read at
// Adjustables plus base index plus mode. For mode 2, Max current (+) is read at MaxCurrentPos + 2
// and its copy at Adjustables + MaxCurrentPos + 2.
void WriteMode(const TChannel& channel, int mode, TTextReport& report)
{
    const auto& table = channel.CurrentTable;
    report.Line("  Mode " + std::to_string(mode + 1) + ":");
    for (const TTableLine& value : ModeValues)
        report.Int(std::string("    ") + value.label, table[value.index + mode]);
    report.Int("    Slope damping=", table[ct::SlopeDamping + mode]);
    report.Bool("    Adjustable=", channel.Adjustable[mode]);
    if (!channel.Adjustable[mode])
        return;
    for (const TTableLine& value : ModeValues)
        report.Int(std::string("    Adjustable, ") + value.label, table[ct::Adjustables + value.index + mode]);
}

} // namespace

void WriteCurrentOutputLines(const TChannel& channel, TTextReport& report)
{
    const TChannelOwner* appl = channel.GetApplInfo();
    report.Int("  Dither=", channel.GetPairedDither());
    report.Bool("  Current check=", channel.CurrentCheck);
    report.Operand("  BWL window=", appl, channel.BwlWindow);
    // The auto mode channel is printed only when auto mode is on.
    if (channel.AutoMode)
        report.Ref("  Auto mode channel=", appl, channel.ChannelRef1);
    report.Bool("  Auto select=", channel.AutoSelect);
    // A multi-mode channel writes modes 0 to 3, headed "Mode 1" to "Mode 4"; any other channel
    // writes only mode 0.
    const int modes = channel.MultiMode ? 4 : 1;
    for (int mode = 0; mode < modes; ++mode)
        WriteMode(channel, mode, report);
    report.Line("  Limits:");
    for (const TTableLine& limit : Limits)
        report.Int(limit.label, channel.CurrentTable[limit.index]);
}

} // namespace vexa
