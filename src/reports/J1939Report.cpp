// The J1939 lines of the J1939 input and output channels.

#include "model/Channel.h"
#include "reports/ChannelReportParts.h"
#include "reports/TextReport.h"

namespace vexa {

// Maps a J1939 length code to a byte count. Code 0 gives "0", codes 1 to 32 give 2 to the power of
// (code - 1), and codes above 32 give OutOfTableText. For example, code 4 gives 1 << 3 = "8".
// Shifting a 64-bit one keeps the shift defined up to code 32.
std::string J1939ByteLengthText(uint32_t lengthCode)
{
    if (lengthCode == 0)
        return "0";
    if (lengthCode > 32)
        return OutOfTableText;
    return std::to_string(uint64_t{1} << (lengthCode - 1));
}

void WriteJ1939Lines(const TChannel& channel, TJ1939DataLines dataLines, bool withSpn, TTextReport& report)
{
    report.Line("J1939:");
    report.Int("  Prio=", channel.GetJ1939Priority());
    report.Unsigned("  PGN=", channel.GetJ1939PGN());
    report.Int("  SA=", channel.GetJ1939SourceAddress());
    report.FalseTrue("  J1939 standard formatting=", channel.J1939StdFormat);
    // BitOffsetOnly prints only the offset in bits. Otherwise the standard format prints the same
    // raw DataOffsetBits under a [Byte] label with the decoded length, and other formats print
    // both raw values in bits.
    if (dataLines == TJ1939DataLines::BitOffsetOnly) {
        report.Unsigned("  Data offset [bit]=", channel.DataOffsetBits);
    } else if (channel.J1939StdFormat) {
        report.Unsigned("  Data offset [Byte]=", channel.DataOffsetBits);
        report.Text("  Data length [Byte]=", J1939ByteLengthText(channel.DataLengthBits));
    } else {
        report.Unsigned("  Data offset [bit]=", channel.DataOffsetBits);
        report.Unsigned("  Data length [bit]=", channel.DataLengthBits);
    }
    report.Unsigned("  Transmission rate [ms]=", channel.TxRate);
    // The SPN line is written only when the caller asks for it.
    if (withSpn)
        report.Unsigned("  SPN=", channel.Spn);
}

} // namespace vexa
