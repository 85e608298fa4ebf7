// The line protocol of the virtual bus as our host and our node read it:
// every form the plug-in's nodes write passes, anything else is refused, our
// node writes its frames in the plug-in's form, and the reader of a
// connection's bytes never holds more than one line's worth of them.
#include "VirtualBusLines.h"
#include "platform/can/virtualbus/VirtualBusLine.h"
#include "platform/can/virtualbus/VirtualBusLineReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <string>
#include <utility>
#include <vector>

namespace vexa {
namespace {

using TEnd = TVirtualBusLineReader::TEnd;

// Each line in the shared table must be read as something other than Refused, with the table's
// channel and frame text. For connect and disconnect lines the table's frame is empty, so
// FrameText must come back empty too.
TEST(VirtualBusLineTest, EveryFormThePlugInWritesPassesWithItsChannelAndFrame)
{
    for (const test::TWellFormedBusLine& expected : test::WellFormedBusLines()) {
        SCOPED_TRACE(expected.line);
        const TVirtualBusLine line = ReadVirtualBusLine(expected.line);
        EXPECT_NE(line.Kind, TVirtualBusLineKind::Refused);
        EXPECT_EQ(line.Channel, expected.channel);
        EXPECT_EQ(line.FrameText, expected.frame);
    }
    // Each of the three kinds is also checked directly on channel 3, so it is tested even if the
    // table lacks it.
    EXPECT_EQ(ReadVirtualBusLine("connect:can3").Kind, TVirtualBusLineKind::Connect);
    EXPECT_EQ(ReadVirtualBusLine("disconnect:can3").Kind, TVirtualBusLineKind::Disconnect);
    EXPECT_EQ(ReadVirtualBusLine("can3:1##").Kind, TVirtualBusLineKind::Frame);
    // Ties the table's longest frame line to MaxVirtualBusLineLength, so the reader's limit tested
    // below equals the longest line that can pass.
    EXPECT_EQ(test::LongestFrameLine.size(), MaxVirtualBusLineLength);
}

// Round trip: each frame text is parsed and written back with its channel. The result must equal
// the original line apart from the case of the data digits.
TEST(VirtualBusLineTest, AFrameIsWrittenAsThePlugInWritesIt)
{
    for (const test::TWellFormedBusLine& line : test::WellFormedBusLines()) {
        if (QByteArray(line.frame).isEmpty())
            continue;  // connect and disconnect
        SCOPED_TRACE(line.line);
        const auto frame = ReadVirtualBusFrame(line.frame);
        ASSERT_TRUE(frame);
        // The plug-in writes its data's hexadecimal digits in lower case.
        std::string expected = line.line;
        // Lowercases only from the last '#' to the end, which is the data field; the decimal
        // identifier and the upper-case flag letters stay as they are. A line such as
        // "can0:7##0A0b" would be expected as "can0:7##0a0b".
        std::transform(expected.begin() + static_cast<std::ptrdiff_t>(expected.rfind('#')), expected.end(),
                       expected.begin() + static_cast<std::ptrdiff_t>(expected.rfind('#')),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        EXPECT_EQ(VirtualBusFrameLine(line.channel, *frame), expected);
    }
}

// One expected decoding: the frame text, its identifier, the letters of its set flags in the order
// R X F B E L, and its data bytes.
struct TDecoded {
    const char* text;
    uint32_t id;
    const char* flags;  // R X F B E L as set
    std::vector<uint8_t> data;
};

// The identifier is written in decimal, so "291" reads as 0x123. Flags sit between the two '#'.
// Data digits may be of either case, as "0A0b" shows.
TEST(VirtualBusLineTest, AFrameIsReadWithItsIdentifierFlagsAndData)
{
    const std::vector<TDecoded> frames = {
        {"291##0102abcd", 0x123, "", {0x01, 0x02, 0xAB, 0xCD}},
        {"2047##", 0x7FF, "", {}},
        {"419361024#X#0102030405060708", 0x18FEF100, "X", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"86#R#0000000000000000", 0x56, "R", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"536870911#RX#000000", 0x1FFFFFFF, "RX", {0, 0, 0}},
        {"258#FE#7a7a", 0x102, "FE", {0x7A, 0x7A}},
        {"28036591#XFBE#0101010101010101", 0x1ABCDEF, "XFBE", {1, 1, 1, 1, 1, 1, 1, 1}},
        {"7##0A0b", 7, "", {0x0A, 0x0B}},
        {"768#L#01", 768, "L", {0x01}},
        {"768#XFBEL#0102", 768, "XFBEL", {0x01, 0x02}},
        {"5#RXL#0000", 5, "RXL", {0, 0}},
    };
    for (const TDecoded& expected : frames) {
        SCOPED_TRACE(expected.text);
        const auto frame = ReadVirtualBusFrame(expected.text);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->Id, expected.id);
        std::string flags;
        // Builds the flag string from the parsed booleans in the fixed order R X F B E L, so each
        // table entry must list its flags in that order, e.g. "XFBE".
        for (const auto& [set, letter] : {std::pair{frame->Remote, 'R'}, {frame->Extended, 'X'},
                                          {frame->FlexibleDataRate, 'F'}, {frame->BitrateSwitch, 'B'},
                                          {frame->ErrorStateIndicator, 'E'}, {frame->LocalEcho, 'L'}})
            if (set)
                flags += letter;
        EXPECT_EQ(flags, expected.flags);
        // Only the first Length bytes of Data are compared; anything past Length is not part of
        // the frame.
        EXPECT_EQ(std::vector<uint8_t>(frame->Data.begin(), frame->Data.begin() + frame->Length), expected.data);
    }
}

TEST(VirtualBusLineTest, EveryFlexibleDataRateLengthPassesAndNoOther)
{
    // The lengths a flexible data rate frame may carry: 0 to 8, then 12, 16, 20, 24, 32, 48 and 64
    // bytes.
    const std::vector<size_t> allowed = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 20, 24, 32, 48, 64};
    // Every length from 0 through 65 bytes, at two hex digits per byte, is tried both with the F
    // flag and without it. Without it only 0 to 8 pass; with it, for example, 9 and 65 are
    // refused.
    for (size_t length = 0; length <= 65; ++length) {
        const std::string text = "1#F#" + std::string(2 * length, 'f');
        const bool expected = std::find(allowed.begin(), allowed.end(), length) != allowed.end();
        EXPECT_EQ(ReadVirtualBusFrame(text).has_value(), expected) << length;
        EXPECT_EQ(ReadVirtualBusFrame("1##" + std::string(2 * length, 'f')).has_value(), length <= 8) << length;
    }
}

// Each line here must come back as Refused with channel -1 and an empty frame text, so a rejected
// line carries no partial result. The cases include missing fields, odd digit counts and
// identifiers too large for their form. They also cover leading zeros or signs, flags in the wrong
// combination, order or case, and channels above 9. Stray spaces, carriage returns, NULs and high
// bytes are refused too.
TEST(VirtualBusLineTest, AnythingElseIsRefused)
{
    const std::vector<std::string> refused = {
        "",
        "can0",
        "can0:",
        "can0:garbage",
        "can0:12",
        "can0:12#",
        "can0:12##zz",
        "can0:12##0",
        "can0:12##010203040506070809",
        "can0:12##01#02",
        "can0:12## ",
        "can0:12##01\r",
        " can0:12##",
        "can0:2048##",
        "can0:536870912#X#",
        "can0:4294967296#X#",
        "can0:99999999999##",
        "can0:0123##",
        "can0:00##",
        "can0:-1##",
        "can0:+1##",
        "can0:1a##",
        "can0:#X#",
        "can0:1#XR#",
        "can0:1#RF#",
        "can0:1#B#",
        "can0:1#E#",
        "can0:1#FEB#",
        "can0:1#XX#",
        "can0:1#x#",
        "can0:1#l#",
        "can0:1#LL#",
        "can0:1#LX#",
        "can0:1#LR#",
        "can0:1#XLF#",
        "can0:1#FLB#",
        "can0:1#FLE#",
        "can0:1#L##",
        "can0:1#F#" + std::string(18, '0'),
        "can0:1#F#" + std::string(130, '0'),
        "can0:1#R#000000000000000000",
        "can10:1##",
        "CAN0:1##",
        "can:1##",
        "cana:1##",
        "can0 :1##",
        "connect:",
        "connect:can0 ",
        "connect:can10",
        "connect:vcan0",
        "disconnect:",
        "disconnect",
        "foo:can0",
        std::string("can0:1##0\0", 10),
        std::string("\0can0:1##", 9),
        "can0:1\xff##",
    };
    for (const std::string& line : refused) {
        SCOPED_TRACE(line);
        const TVirtualBusLine read = ReadVirtualBusLine(line);
        EXPECT_EQ(read.Kind, TVirtualBusLineKind::Refused);
        EXPECT_EQ(read.Channel, -1);
        EXPECT_TRUE(read.FrameText.empty());
    }
}

// One line handed out by the reader: its bytes and how it ended.
struct TLine {
    std::string text;
    TEnd end;
    bool operator==(const TLine&) const = default;
};

// Feeds the pieces in order into a fresh reader and collects every line it hands out. After each
// piece, the bytes it holds must not exceed MaxVirtualBusLineLength. With finish set, Finish runs
// as when a connection ends, so a pending line is reported as well.
std::vector<TLine> Split(const std::vector<std::string>& pieces, bool finish)
{
    TVirtualBusLineReader reader;
    std::vector<TLine> lines;
    const auto take = [&](std::string_view text, TEnd end) { lines.push_back({std::string(text), end}); };
    for (const std::string& piece : pieces) {
        reader.Feed(piece, take);
        EXPECT_LE(reader.Held(), MaxVirtualBusLineLength);
    }
    if (finish)
        reader.Finish(take);
    return lines;
}

// The same bytes are fed as one piece, split at every cut from 0 to the full length, and one byte
// at a time. Every split must give the same five lines, including the empty line between two
// newlines, which is handed out rather than skipped.
TEST(VirtualBusLineReaderTest, LinesComeWholeHoweverTheBytesArrive)
{
    const std::string bytes = "connect:can0\ncan0:291##0102abcd\n\ncan0:2047##\ncan0:5#X#01\n";
    const std::vector<TLine> expected = {{"connect:can0", TEnd::Newline},
                                         {"can0:291##0102abcd", TEnd::Newline},
                                         {"", TEnd::Newline},
                                         {"can0:2047##", TEnd::Newline},
                                         {"can0:5#X#01", TEnd::Newline}};
    EXPECT_EQ(Split({bytes}, true), expected);
    for (size_t cut = 0; cut <= bytes.size(); ++cut)
        EXPECT_EQ(Split({bytes.substr(0, cut), bytes.substr(cut)}, true), expected) << cut;
    std::vector<std::string> bytewise;
    for (const char c : bytes)
        bytewise.emplace_back(1, c);
    EXPECT_EQ(Split(bytewise, true), expected);
}

// A line of exactly MaxVirtualBusLineLength bytes passes whole. One byte more yields its first
// MaxVirtualBusLineLength bytes marked Overlong, drops the rest ("b") up to the newline, and "c"
// then comes normally.
TEST(VirtualBusLineReaderTest, ALineOfTheLongestLengthPassesOneByteMoreIsOverlong)
{
    const std::string longest(MaxVirtualBusLineLength, 'a');
    EXPECT_EQ(Split({longest + "\n"}, true), (std::vector<TLine>{{longest, TEnd::Newline}}));
    EXPECT_EQ(Split({longest + "b\nc\n"}, true), (std::vector<TLine>{{longest, TEnd::Overlong}, {"c", TEnd::Newline}}));
}

// 100 pieces of 1000 bytes plus one more "x" form a single 100,001-byte line starting "can0:". It
// is reported once, as Overlong, with only its first MaxVirtualBusLineLength bytes.
TEST(VirtualBusLineReaderTest, AnEndlessLineIsReportedOnceAndItsRestSkippedInBoundedMemory)
{
    // 100,000 bytes in pieces of 1,000, then the next line.
    std::vector<std::string> pieces(100, std::string(1000, 'x'));
    pieces.front().replace(0, 5, "can0:");
    pieces.push_back("x\ncan0:1##\n");
    const std::vector<TLine> lines = Split(pieces, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].end, TEnd::Overlong);
    EXPECT_EQ(lines[0].text, "can0:" + std::string(MaxVirtualBusLineLength - 5, 'x'));
    EXPECT_EQ(lines[1], (TLine{"can0:1##", TEnd::Newline}));
}

// Without Finish, a line lacking its newline is never handed out. With Finish it comes as
// Unterminated, joined across both pieces as "can0:2##01".
TEST(VirtualBusLineReaderTest, ALineWithoutItsNewlineIsReportedWhenTheConnectionEnds)
{
    EXPECT_EQ(Split({"can0:1##\ncan0:2#", "#01"}, false), (std::vector<TLine>{{"can0:1##", TEnd::Newline}}));
    EXPECT_EQ(Split({"can0:1##\ncan0:2#", "#01"}, true),
              (std::vector<TLine>{{"can0:1##", TEnd::Newline}, {"can0:2##01", TEnd::Unterminated}}));
    // An endless line ended by the connection is reported once, as overlong.
    EXPECT_EQ(Split({std::string(500, 'y')}, true),
              (std::vector<TLine>{{std::string(MaxVirtualBusLineLength, 'y'), TEnd::Overlong}}));
    // A line that ended with its newline leaves nothing behind, so Finish adds no extra empty
    // line.
    EXPECT_TRUE(Split({"a\n"}, true).size() == 1);
}

// The reader splits only on '\n', so NUL, 0xFF and '\r' bytes stay in the line; it is
// ReadVirtualBusLine that refuses them.
TEST(VirtualBusLineReaderTest, BinaryBytesAreALineLikeAnyOther)
{
    const std::string binary("\x00\xff\x80\r\x7f", 5);
    EXPECT_EQ(Split({binary + "\n"}, true), (std::vector<TLine>{{binary, TEnd::Newline}}));
    EXPECT_EQ(ReadVirtualBusLine(binary).Kind, TVirtualBusLineKind::Refused);
}

} // namespace
} // namespace vexa
