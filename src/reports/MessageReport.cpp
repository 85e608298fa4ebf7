// The message text lines of CMSG and IMSG channels.

#include "model/Channel.h"
#include "reports/ChannelReportParts.h"
#include "reports/TextReport.h"

namespace vexa {

namespace {

// Texts 0-2 are rows 1-3 of language 1, texts 3-5 rows 1-3 of language 2.
void WriteSixRows(const TChannel& channel, const char* rowLabel, TTextReport& report)
{
    // The language loop is the outer one, so index language * 3 + row runs 0 to 5 in print order.
    // For example, row 3 of language 2 is Texts[5].
    for (int language = 0; language < 2; ++language)
        for (int row = 0; row < 3; ++row)
            report.Text(std::string("  ") + rowLabel + " row " + std::to_string(row + 1) + ", language " +
                            std::to_string(language + 1) + "=",
                        channel.Texts[static_cast<size_t>(language * 3 + row)]);
}

} // namespace

// A text-only message prints its six rows and stops. Otherwise only row 1 of each language
// (Texts[0] and Texts[3]) is printed, then the left bar graph limits when BarGraph is set, then
// the left channel. The right half (Texts[6], Texts[7], its own bar graph flag and ChannelRef2)
// follows only with RightPart. The owner is fetched once and serves both references.
void WriteLeftRightMessageLines(const TChannel& channel, TTextReport& report)
{
    const TChannelOwner* appl = channel.GetApplInfo();
    if (channel.TextOnly) {
        report.Line("  Text only");
        WriteSixRows(channel, "Left text", report);
        return;
    }
    report.Line("  Text and channel");
    report.Text("  Left text row 1, language 1=", channel.Texts[0]);
    report.Text("  Left text row 1, language 2=", channel.Texts[3]);
    if (channel.BarGraph) {
        report.Fixed("  Left bar graph min=", channel.LeftBarMin);
        report.Fixed("  Left bar graph max=", channel.LeftBarMax);
    }
    report.Ref("  Left channel=", appl, channel.ChannelRef1);
    if (!channel.RightPart)
        return;
    report.Text("  Right text row 1, language 1=", channel.Texts[6]);
    report.Text("  Right text row 1, language 2=", channel.Texts[7]);
    if (channel.RightBarGraph) {
        report.Fixed("  Right bar graph min=", channel.RightBarMin);
        report.Fixed("  Right bar graph max=", channel.RightBarMax);
    }
    report.Ref("  Right channel=", appl, channel.ChannelRef2);
}

// Same layout as the left part of a left/right message, but with no bar graph and no right half;
// the one reference is ChannelRef1.
void WriteSingleMessageLines(const TChannel& channel, TTextReport& report)
{
    if (channel.TextOnly) {
        report.Line("  Text only");
        WriteSixRows(channel, "Text", report);
        return;
    }
    report.Line("  Text and channel");
    report.Text("  Text row 1, language 1=", channel.Texts[0]);
    report.Text("  Text row 1, language 2=", channel.Texts[3]);
    report.Ref("  Channel=", channel.GetApplInfo(), channel.ChannelRef1);
}

} // namespace vexa
