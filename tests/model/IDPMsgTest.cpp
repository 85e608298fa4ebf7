/*
 * Tests for the frames built by TIDPMsg, and for the protocol's error texts and command
 * dictionary. A frame holds the command word, the data length word, the data bytes and one
 * checksum byte, with words stored low byte first. The checksum makes all frame bytes add up to
 * zero modulo 256. The tests fill a message through its typed setters or CreateWithData, then read
 * it back with the matching getters, Frame, GetFrame or StoredChecksum. Reads and writes outside
 * the allowed range must raise ECommError.
 */
#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/ProtocolErrors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

using namespace vexa;

namespace {

using Bytes = std::vector<uint8_t>;

// Adds in an unsigned int and truncates to a byte, so the result is the sum modulo 256; a correct
// frame gives 0.
uint8_t SumOf(const Bytes& bytes)
{
    return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

TEST(IDPMsg, StopFrameHasKnownBytes)
{
    TIDPMsg msg(cmdStop);
    TFrameBuffer buffer{};
    uint16_t size = msg.GetFrame(buffer);
    EXPECT_EQ(size, 5);
    // Command 0x5D with no data: 0x5D + 0xA3 = 0x100, so the checksum 0xA3 brings the sum to zero.
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + size), (Bytes{0x5D, 0x00, 0x00, 0x00, 0xA3}));
}

TEST(IDPMsg, SetBaudFrameHasKnownBytes)
{
    TIDPMsg msg(cmdSetBaud);
    msg.SetByte(0, 4);
    // Command 0x15, length 1, data 4: 0x15 + 0x01 + 0x04 = 0x1A, and 0x100 - 0x1A = 0xE6 is the
    // checksum.
    EXPECT_EQ(msg.Frame(), (Bytes{0x15, 0x00, 0x01, 0x00, 0x04, 0xE6}));
}

TEST(IDPMsg, EveryBuiltFrameSumsToZero)
{
    // A spread of commands and lengths, up to the longest frame.
    for (uint16_t length : {0, 1, 2, 3, 100, 255, 256, 1000, 1494, 1495}) {
        // Commands include 0xFFFF, and lengths include 1495, the largest that SetByte accepts, so
        // both header words are tested at their top values.
        for (uint16_t command : {1, 93, 222, 0x1234, 0xFFFE, 0xFFFF}) {
            TIDPMsg msg(command);
            for (uint16_t i = 0; i < length; ++i)
                msg.SetByte(i, static_cast<uint8_t>(i * 7 + command));
            Bytes frame = msg.Frame();
            // Five bytes of framing: two for the command, two for the length and one for the
            // checksum.
            ASSERT_EQ(frame.size(), size_t(length) + 5);
            EXPECT_EQ(SumOf(frame), 0) << "command " << command << " length " << length;
            EXPECT_EQ(frame.back(), msg.StoredChecksum());
            EXPECT_EQ(frame[0] | (frame[1] << 8), command);
            EXPECT_EQ(frame[2] | (frame[3] << 8), length);
        }
    }
}

TEST(IDPMsg, GetChecksumStoresItAfterTheData)
{
    TIDPMsg msg = TIDPMsg::CreateWithData(11, Bytes{1, 2, 3});
    // GetChecksum both returns the checksum and stores it, and StoredChecksum then reports the
    // stored byte.
    uint8_t checksum = msg.GetChecksum();
    // The checksum covers command 11, length 3 and the data 1, 2, 3; their sum is 20, and 0 - 20
    // as a byte is 236.
    EXPECT_EQ(checksum, static_cast<uint8_t>(0 - (11 + 3 + 1 + 2 + 3)));
    EXPECT_EQ(msg.StoredChecksum(), checksum);
}

TEST(IDPMsg, NewMessageIsEmpty)
{
    TIDPMsg msg(45);
    EXPECT_EQ(msg.GetCommand(), 45);
    EXPECT_EQ(msg.GetDataLength(), 0);
    EXPECT_TRUE(msg.Data().empty());
}

TEST(IDPMsg, SetByteRaisesLengthButNeverLowersIt)
{
    TIDPMsg msg(1);
    // Writing index 10 of an empty message sets the length to 11 and fills indexes 0 to 9 with
    // zeros.
    msg.SetByte(10, 0x55);
    EXPECT_EQ(msg.GetDataLength(), 11);
    for (uint16_t i = 0; i < 10; ++i)
        EXPECT_EQ(msg.GetByte(i), 0);
    // A write inside the current data changes only that byte; the length stays 11.
    msg.SetByte(3, 9);
    EXPECT_EQ(msg.GetDataLength(), 11);
    EXPECT_EQ(msg.GetByte(3), 9);
    EXPECT_EQ(msg.GetByte(10), 0x55);
}

// The data length set before SetWord(4, ...) and the length expected after it.
struct LengthCase {
    uint16_t before;
    uint16_t after;
};

class SetWordLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SetWordLength, CoversWhatWasWritten)
{
    TIDPMsg msg(1);
    msg.SetDataLength(GetParam().before);
    msg.SetWord(4, 0xBEEF);
    EXPECT_EQ(msg.GetDataLength(), GetParam().after);
    EXPECT_EQ(msg.GetWord(4), 0xBEEF);
}

// A word at offset 4 needs the length to reach 6: lengths 0 and 5 grow to 6, while 6 and 10 are
// kept.
INSTANTIATE_TEST_SUITE_P(IDPMsg, SetWordLength,
                         ::testing::Values(LengthCase{0, 6}, LengthCase{5, 6}, LengthCase{6, 6}, LengthCase{10, 10}));

TEST(IDPMsg, SetByteAsWordKeepsSevenBits)
{
    struct Case {
        uint8_t value;
        Bytes stored;
        int8_t readBack;
    };
    // SetByteAsWord keeps only the low seven bits and writes a zero high byte, so 0xFF is stored
    // as 0x7F 0x00 and 0x80 as 0x00 0x00; the write at offset 2 makes the length 4.
    for (const Case& c : {Case{0xFF, {0x7F, 0x00}, 127}, Case{0x80, {0x00, 0x00}, 0}, Case{0x01, {0x01, 0x00}, 1},
                          Case{0x7F, {0x7F, 0x00}, 127}}) {
        TIDPMsg msg(1);
        msg.SetByteAsWord(2, c.value);
        EXPECT_EQ(msg.GetDataLength(), 4);
        EXPECT_EQ(Bytes(msg.Data().begin() + 2, msg.Data().end()), c.stored);
        // GetShortInt reads the low byte as signed, which after the seven-bit mask is never
        // negative.
        EXPECT_EQ(msg.GetShortInt(2), c.readBack);
    }
}

TEST(IDPMsg, Int24SignExtendsFromBit23)
{
    struct Case {
        Bytes bytes;
        int32_t value;
    };
    // Three bytes, low byte first, with bit 23 as the sign: 0x00 0x00 0x80 is 0x800000 and reads
    // as -8388608, while 0x00 0x00 0x01 is plain 65536.
    for (const Case& c : {Case{{0x00, 0x00, 0x80}, -8388608}, Case{{0xFF, 0xFF, 0x7F}, 8388607},
                          Case{{0xFF, 0xFF, 0xFF}, -1}, Case{{0x00, 0x00, 0x00}, 0}, Case{{0x01, 0x02, 0x03}, 0x030201},
                          Case{{0x00, 0x00, 0x01}, 65536}}) {
        TIDPMsg msg = TIDPMsg::CreateWithData(222, c.bytes);
        EXPECT_EQ(msg.GetInt24(0), c.value);
    }
}

TEST(IDPMsg, TypedValuesRoundTripLittleEndian)
{
    TIDPMsg msg(200);
    msg.SetWord(0, 0x1234);
    // -2 is stored as 0xFE 0xFF, so the same bytes read unsigned give 0xFFFE.
    msg.SetSmallInt(2, -2);
    msg.SetLongInt(4, -123456789);
    msg.SetLongInt(8, 0x01020304);
    EXPECT_EQ(msg.GetDataLength(), 12);
    EXPECT_EQ(msg.GetByte(0), 0x34);
    EXPECT_EQ(msg.GetByte(1), 0x12);
    EXPECT_EQ(msg.GetWord(2), 0xFFFE);
    EXPECT_EQ(msg.GetSmallInt(2), -2);
    EXPECT_EQ(msg.GetLongInt(4), -123456789);
    // 0x01020304 lands as 4, 3, 2, 1, lowest byte first.
    EXPECT_EQ(Bytes(msg.Data().begin() + 8, msg.Data().end()), (Bytes{4, 3, 2, 1}));
    msg.SetByte(0, 0xF0);
    // 0xF0 read as a signed byte is -16.
    EXPECT_EQ(msg.GetShortInt(0), -16);
}

TEST(IDPMsg, OemStringLeavesLengthToTheCaller)
{
    TIDPMsg msg(110);
    // SetOemString writes the text converted to the OEM code page with a zero terminator, but
    // leaves the data length at 0.
    msg.SetOemString(0, "Ölstand");
    EXPECT_EQ(msg.GetDataLength(), 0);
    std::string oem = Utf8ToOem("Ölstand");
    // The caller sets the length to the converted size plus one so the terminator lies inside the
    // data; GetString returns the raw OEM bytes, and GetOemString converts them back.
    msg.SetDataLength(static_cast<uint16_t>(oem.size() + 1));
    EXPECT_EQ(msg.GetString(0), oem);
    EXPECT_EQ(static_cast<uint8_t>(msg.GetString(0)[0]), 0x99); // Ö in code page 850
    EXPECT_EQ(msg.GetOemString(0), "Ölstand");
    EXPECT_EQ(msg.GetByte(static_cast<uint16_t>(oem.size())), 0);
}

TEST(IDPMsg, TextsAreCutAt255Bytes)
{
    TIDPMsg msg(110);
    // A 300-character text is cut to 255 bytes, with its zero terminator at index 255; the length
    // is raised to MaxDataLength only so that these bytes can be read.
    msg.SetOemString(0, std::string(300, 'x'));
    msg.SetDataLength(MaxDataLength);
    EXPECT_EQ(msg.GetString(0), std::string(255, 'x'));
    EXPECT_EQ(msg.GetByte(255), 0);

    TIDPMsg unterminated(111);
    // 400 bytes with no zero: a read from 0 still stops after 255 bytes.
    for (uint16_t i = 0; i < 400; ++i)
        unterminated.SetByte(i, 'y');
    EXPECT_EQ(unterminated.GetString(0), std::string(255, 'y'));
    // A text that runs into the end of the data ends there.
    EXPECT_EQ(unterminated.GetString(390), std::string(10, 'y'));
}

TEST(IDPMsg, CopyCarriesTheChecksumByte)
{
    TIDPMsg received = TIDPMsg::CreateWithData(18, Bytes{9, 8, 7});
    // The checksum is stored first, so the copy has a stored checksum byte to carry over along
    // with command, length and data.
    uint8_t checksum = received.GetChecksum();
    TIDPMsg copy = TIDPMsg::CreateCopy(received);
    EXPECT_EQ(copy.GetCommand(), 18);
    EXPECT_EQ(copy.GetDataLength(), 3);
    EXPECT_EQ(copy.StoredChecksum(), checksum);
    EXPECT_EQ(Bytes(copy.Data().begin(), copy.Data().end()), (Bytes{9, 8, 7}));
}

TEST(IDPMsg, ReadsBeyondTheDataAreInvalidData)
{
    TIDPMsg msg = TIDPMsg::CreateWithData(18, Bytes{1, 2, 3});
    // With three data bytes, each of these reads ends at index 2 at the latest, so all of them
    // succeed.
    EXPECT_NO_THROW(msg.GetByte(2));
    EXPECT_NO_THROW(msg.GetWord(1));
    EXPECT_NO_THROW(msg.GetInt24(0));
    struct Read {
        const char* name;
        std::function<void()> read;
    };
    // Each read needs at least one byte at index 3 or beyond: GetWord(2) wants bytes 2 and 3,
    // GetInt24(1) bytes 1 to 3, GetLongInt(0) bytes 0 to 3, and GetString(3) starts at the end.
    // GetWord(0xFFFF) checks an offset where offset plus size goes past 16 bits.
    for (const Read& r : {Read{"GetByte", [&] { msg.GetByte(3); }}, Read{"GetShortInt", [&] { msg.GetShortInt(3); }},
                          Read{"GetWord", [&] { msg.GetWord(2); }}, Read{"GetSmallInt", [&] { msg.GetSmallInt(2); }},
                          Read{"GetInt24", [&] { msg.GetInt24(1); }}, Read{"GetLongInt", [&] { msg.GetLongInt(0); }},
                          Read{"GetString", [&] { msg.GetString(3); }}, Read{"GetOemString", [&] { msg.GetOemString(60000); }},
                          Read{"GetWord far", [&] { msg.GetWord(0xFFFF); }}}) {
        try {
            r.read();
            ADD_FAILURE() << r.name << " did not raise";
        } catch (const ECommError& e) {
            // Every out-of-range read raises ECommError with the text Invalid data.
            EXPECT_EQ(e.Message(), "Invalid data") << r.name;
        }
    }
}

TEST(IDPMsg, WritesBeyondTheLastDataByteRaise)
{
    TIDPMsg msg(1);
    // Index 1494 is the last writable data byte: the word at 1493 and the long at 1491 both end
    // there, and the length becomes 1495.
    EXPECT_NO_THROW(msg.SetByte(1494, 1));
    EXPECT_NO_THROW(msg.SetWord(1493, 1));
    EXPECT_NO_THROW(msg.SetLongInt(1491, 1));
    EXPECT_EQ(msg.GetDataLength(), 1495);
    EXPECT_THROW(msg.SetByte(1495, 1), ECommError);
    EXPECT_THROW(msg.SetWord(1494, 1), ECommError);
    EXPECT_THROW(msg.SetByteAsWord(1494, 1), ECommError);
    EXPECT_THROW(msg.SetSmallInt(0xFFFF, 1), ECommError);
    // A long at 1492 would need byte 1495.
    EXPECT_THROW(msg.SetLongInt(1492, 1), ECommError);
    // A text needs its length plus a terminator: 5 + 1 bytes from 1490 run to index 1495, while 4
    // + 1 end at 1494.
    EXPECT_THROW(msg.SetOemString(1490, "12345"), ECommError);
    EXPECT_NO_THROW(msg.SetOemString(1490, "1234"));
    EXPECT_THROW(msg.SetDataLength(1496), ECommError);
    Bytes big(1496, 0);
    EXPECT_THROW(msg.SetData(big), ECommError);
    EXPECT_THROW(msg.SetData(1496, big.data()), ECommError);
    // None of the failed writes changed the length.
    EXPECT_EQ(msg.GetDataLength(), 1495);
    try {
        msg.SetByte(2000, 0);
        ADD_FAILURE() << "SetByte(2000) did not raise";
    } catch (const ECommError& e) {
        // The error text names the limit 1495.
        EXPECT_NE(e.Message().find("1495"), std::string::npos) << e.Message();
    }
}

TEST(IDPMsg, ClockMessageCarriesTheGivenTime)
{
    TDateTimeParts t;
    t.Year = 2026;
    t.Month = 12;
    t.Day = 31;
    t.Hour = 23;
    t.Minute = 59;
    t.Second = 58;
    TIDPMsg msg = CreateClockMessage(t);
    EXPECT_EQ(msg.GetCommand(), cmdSetClock);
    // The data is second, minute, hour, day, month and the last two digits of the year, so 2026
    // becomes 26.
    EXPECT_EQ(Bytes(msg.Data().begin(), msg.Data().end()), (Bytes{58, 59, 23, 31, 12, 26}));
    // Without arguments the current time is used, so only ranges are checked: month 1 to 12 and a
    // two-digit year.
    TIDPMsg now = CreateClockMessage();
    EXPECT_EQ(now.GetDataLength(), 6);
    EXPECT_GE(now.GetByte(4), 1);
    EXPECT_LE(now.GetByte(4), 12);
    EXPECT_LT(now.GetByte(5), 100);
}

TEST(ProtocolErrors, TextsByCode)
{
    // Known codes have fixed texts; codes without one, such as 17 or -1, get a text that carries
    // the number.
    EXPECT_EQ(ProtocolErrorText(0), "OK");
    EXPECT_EQ(ProtocolErrorText(peChecksumError), "Checksum error");
    EXPECT_EQ(ProtocolErrorText(peNoResponse), "No response from VEXA system");
    EXPECT_EQ(ProtocolErrorText(peInvalidApplicationCode), "Invalid application code");
    EXPECT_EQ(ProtocolErrorText(16), "Invalid omKT");
    EXPECT_EQ(ProtocolErrorText(17), "Unknown protocol error 17");
    EXPECT_EQ(ProtocolErrorText(-1), "Unknown protocol error -1");
}

TEST(CommandDictionary, FindsCommandsAndRanges)
{
    ASSERT_NE(FindCommand(cmdGetMeasValues), nullptr);
    EXPECT_STREQ(FindCommand(221)->Name, "cmdGetMeasValues");
    // Values inside a range entry, such as 60 and 130, find that range's entry.
    EXPECT_STREQ(FindCommand(60)->Name, "channel form");
    EXPECT_STREQ(FindCommand(130)->Name, "module form");
    EXPECT_EQ(FindCommand(cmdAck)->Direction, TCommandDirection::Master);
    // 0 and 91 fall in no entry and give null.
    EXPECT_EQ(FindCommand(0), nullptr);
    EXPECT_EQ(FindCommand(91), nullptr);
    // In command order, no overlaps.
    uint32_t previous = 0;
    // Entries are in ascending order with no overlaps: each First is above the previous Last,
    // which starts at 0, and each First is at most its own Last.
    for (const TCommandEntry& entry : CommandDictionary()) {
        EXPECT_GT(entry.First, previous);
        EXPECT_LE(entry.First, entry.Last);
        previous = entry.Last;
    }
}

} // namespace
