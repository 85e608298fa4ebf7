// The J1939 gateway's tables and fields without a bus: configuration codes
// 82-85, where a channel's value sits in the eight data bytes, and the
// configurations and fields that would reach outside the tables or the bytes.
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "simulator/engine/J1939Gateway.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace vexa::sim {
namespace {

using Bytes = std::array<uint8_t, 8>;

// Builds a field of the given kind with 0 in its second member. In standard form, Offset is a
// 1-based byte and Length a size code. In bit form, Offset is a 1-based bit and Length a bit
// count.
TJ1939Field Field(TChannelType kind, bool standard, uint32_t offset, uint32_t length)
{
    return {uint8_t(kind), 0, standard, offset, length};
}

TEST(J1939Gateway, Code82ActivatesByNibblesEqualTo1AndClearsEntries10To12)
{
    TJ1939Gateway gateway;
    for (auto& entry : gateway.Transmit)
        entry.Active = 1;
    // Code 82 reads the bytes from byte 1 on as nibbles, low nibble first, one per transmit entry.
    // A nibble of 1 activates its entry and any other value clears it, and entries 10 to 12 end
    // cleared. Here only byte 1's low nibble is 1, so only entry 0 stays active.
    const Bytes frame = {82, 0x01};
    ASSERT_TRUE(gateway.Configure(frame.data(), nullptr));
    for (int i = 0; i < J1939EntryCount; ++i)
        EXPECT_EQ(gateway.Transmit[size_t(i)].Active, i == 0 ? 1 : 0) << i;

    const Bytes both = {83, 0x21, 0x11, 0x10, 0x01, 0x31};
    ASSERT_TRUE(gateway.Configure(both.data(), nullptr));
    // Code 83 does the same for receive entries. 0x21 makes entry 0 active and clears entry 1
    // (nibble 2). 0x10 clears entry 4 and activates entry 5. So on through 0x31, which gives
    // entries 8 and 9.
    const int expected[13] = {1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < J1939EntryCount; ++i)
        EXPECT_EQ(gateway.Receive[size_t(i)].Active, expected[i]) << i;
}

TEST(J1939Gateway, Code84DefinesATransmitEntry)
{
    TJ1939Gateway gateway;
    gateway.Transmit[3].Frame.Data[0] = 0x55;
    // The high nibble of byte 1 picks entry 3. Bytes 3-6 give the J1939 id high byte first, with
    // the top byte cut to its low five bits (0x34 becomes 0x14).
    const Bytes frame = {84, 0x30, 0x12, 0x34, 0x56, 0x78, 0x9A, 0x00};
    ASSERT_TRUE(gateway.Configure(frame.data(), nullptr));
    const TJ1939TransmitEntry& entry = gateway.Transmit[3];
    EXPECT_EQ(entry.Frame.ArbitrationId, 145u) << "0x12 x 8 + 1";
    EXPECT_EQ(entry.J1939Id, 0x1456789Au);
    EXPECT_EQ(entry.Frame.DataLength, 8);
    EXPECT_EQ(entry.Frame.IsRemote, 0);
    EXPECT_EQ(entry.Frame.Data[0], 0) << "the data start at 0";
    EXPECT_EQ(entry.Active, 0) << "defining does not activate";
}

TEST(J1939Gateway, Code85TakesTheChannelsOfTheIdentifierInApplicationOrder)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtGJF2, 0));
    const uint32_t id = 0x18FEF100;
    for (unsigned number : {2u, 0u}) {
        auto channel = std::make_unique<TChannel>(ctJAOUT);
        channel->ModuleType = mtGJF2;
        channel->Number = uint8_t(number);
        // Channels store their J1939 id shifted left by 3, and channel 2 is added before channel
        // 0.
        channel->J1939Id = id << 3;
        channel->DataOffsetBits = number + 1;
        appl.AddChannel(std::move(channel));
    }
    auto other = std::make_unique<TChannel>(ctJDOUT);
    other->ModuleType = mtGJF2;
    other->J1939Id = (id + 1) << 3;
    appl.AddChannel(std::move(other));

    TJ1939Gateway gateway;
    // The high nibble 9 picks receive entry 9, and bytes 3-6 give id. It matches the two ctJAOUT
    // channels but not the ctJDOUT one at id + 1.
    const Bytes frame = {85, 0x90, 0x00, uint8_t(0x18), 0xFE, 0xF1, 0x00};
    ASSERT_TRUE(gateway.Configure(frame.data(), &appl));
    const TJ1939ReceiveEntry& entry = gateway.Receive[9];
    EXPECT_TRUE(entry.Defined);
    EXPECT_EQ(entry.J1939Id, id);
    ASSERT_EQ(entry.Channels.size(), 2u);
    // Channel 0 comes first even though channel 2 was added first.
    EXPECT_EQ(entry.Channels[0].Number, 0);
    EXPECT_EQ(entry.Channels[1].Number, 2);

    // Defined again, the list is replaced.
    const Bytes again = {85, 0x90, 0x00, 0x18, 0xFE, 0xF1, 0x01};
    // Last byte 0x01 makes id + 1, which only the ctJDOUT channel carries.
    ASSERT_TRUE(gateway.Configure(again.data(), &appl));
    EXPECT_EQ(gateway.Receive[9].Channels.size(), 1u);
}

TEST(J1939Gateway, ADefinedTransmitEntryCarriesTheInputsSetBefore)
{
    const uint32_t id = 0x0CF00400;
    const uint32_t other = 0x18FEEE00;
    TJ1939Gateway gateway;
    // Set before the master has defined anything: nothing to write into yet.
    gateway.SetInput({Field(ctJAIN, true, 4, 2), id << 3, 0x9C48});
    // A digital input at bit 9 and the analog one above at byte 4 both belong to id. The next two
    // calls set the same field of other, so only 0x7D survives.
    gateway.SetInput({{uint8_t(ctJDIN), 1, true, 9, 1}, id << 3, 1});
    const TJ1939Field second = {uint8_t(ctJAIN), 2, true, 1, 1};
    gateway.SetInput({second, other << 3, 0x55});
    gateway.SetInput({second, other << 3, 0x7D}); // the same input again: the last value
    // Nothing reaches any transmit data until an entry for the identifier is defined.
    for (const TJ1939TransmitEntry& entry : gateway.Transmit)
        EXPECT_EQ(Bytes(std::to_array(entry.Frame.Data)), Bytes{});

    auto define = [&](int n, uint32_t j1939Id) {
        // Builds a code-84 frame for entry n. The 0x20 bit lies outside the five bits kept from
        // byte 3, so the entry's id equals j1939Id.
        const Bytes frame = {84, uint8_t(n << 4), 0x12, uint8_t(0x20 | j1939Id >> 24), uint8_t(j1939Id >> 16),
                             uint8_t(j1939Id >> 8), uint8_t(j1939Id)};
        ASSERT_TRUE(gateway.Configure(frame.data(), nullptr));
    };
    auto data = [&](int n) { return Bytes(std::to_array(gateway.Transmit[size_t(n)].Frame.Data)); };
    define(4, id);
    define(6, id); // a second entry of the identifier: the inputs write the first
    define(2, other);
    // Digital bit 9 sets 0x01 in byte 1, and the two-byte value 0x9C48 lands at byte offset 4, low
    // byte first (0x48, then 0x9C).
    EXPECT_EQ(data(4), (Bytes{0, 0x01, 0, 0x48, 0x9C}));
    EXPECT_EQ(data(6), Bytes{});
    EXPECT_EQ(data(2), Bytes{0x7D});

    // Defined again (the master's restart): the data start at 0 and take the inputs again.
    gateway.SetInput({Field(ctJAIN, true, 4, 2), id << 3, 0x1234});
    define(4, id);
    // The later value 0x1234 replaces 0x9C48 in the same two bytes.
    EXPECT_EQ(data(4), (Bytes{0, 0x01, 0, 0x34, 0x12}));
    // An entry given another identifier holds none of the old one's inputs.
    define(2, id + 1);
    EXPECT_EQ(data(2), Bytes{});
}

TEST(J1939Gateway, EntriesBeyond12AndOtherCodesChangeNothing)
{
    TJ1939Gateway gateway;
    for (uint8_t code : {uint8_t(84), uint8_t(85)}) {
        for (uint8_t n : {13, 14, 15}) {
            const Bytes frame = {code, uint8_t(n << 4), 0x12, 0x34, 0x56, 0x78, 0x9A};
            // Codes 84 and 85 for entries 13 to 15 return true, yet leave every entry undefined.
            // An unknown code such as 76 returns false.
            EXPECT_TRUE(gateway.Configure(frame.data(), nullptr));
        }
    }
    for (int i = 0; i < J1939EntryCount; ++i) {
        EXPECT_EQ(gateway.Transmit[size_t(i)].Frame.ArbitrationId, 0u) << i;
        EXPECT_FALSE(gateway.Receive[size_t(i)].Defined) << i;
    }
    const Bytes other = {76, 0x01};
    EXPECT_FALSE(gateway.Configure(other.data(), nullptr));
}

TEST(J1939Gateway, InputValuesInStandardAndBitForms)
{
    struct Case {
        const char* what;
        TJ1939Field field;
        uint32_t value;
        Bytes before;
        Bytes after;
    };
    const Bytes ff = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Standard size codes 1, 2 and 3 write 1, 2 and 4 bytes, low byte first. Bit form clears its
    // bits, then writes the value cut to Length bits. For bits 12-21, 0x3FF fills bits 4-7 of byte
    // 1 (0xF0) and bits 0-5 of byte 2 (0x3F). A standard digital input sets one bit: offset 11 is
    // bit 2 of byte 1, which is 0x04.
    const Case cases[] = {
        {"1 byte at byte 3", Field(ctJAIN, true, 3, 1), 0x12345678, {}, {0, 0, 0x78}},
        {"2 bytes at byte 1", Field(ctJAIN, true, 1, 2), 0x12345678, {}, {0x78, 0x56}},
        {"4 bytes at byte 5", Field(ctJAIN, true, 5, 3), 0x12345678, {}, {0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12}},
        {"bits 12-21", Field(ctJAIN, false, 13, 10), 0x3FF, {}, {0, 0xF0, 0x3F}},
        {"bits cleared first", Field(ctJAIN, false, 9, 8), 0x0F, ff, {0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"wide value cut to its field", Field(ctJAIN, false, 1, 4), 0xFF, {}, {0x0F}},
        {"64-bit field", Field(ctJAIN, false, 1, 64), 0x01020304, ff, {4, 3, 2, 1, 0, 0, 0, 0}},
        {"a digital bit", Field(ctJDIN, true, 11, 1), 1, {}, {0, 0x04}},
        {"a digital bit cleared", Field(ctJDIN, true, 64, 1), 0, ff, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"a digital bit field", Field(ctJDIN, false, 3, 2), 2, {}, {0x08}},
    };
    for (const Case& c : cases) {
        Bytes data = c.before;
        EXPECT_TRUE(PutJ1939Value(data.data(), c.field, c.value)) << c.what;
        EXPECT_EQ(data, c.after) << c.what;
    }
}

TEST(J1939Gateway, FieldsOutsideTheDataBytesWriteAndReportNothing)
{
    // Refused: offset 0; runs past byte 8 or bit 64 (two bytes at 8, four at 6, bits 60-65, bit
    // 65); size code 4; zero length; and a standard digital field longer than one bit.
    const TJ1939Field bad[] = {
        Field(ctJAIN, true, 0, 1),   Field(ctJAIN, true, 8, 2),  Field(ctJAIN, true, 6, 3),
        Field(ctJAIN, true, 1, 4),   Field(ctJAIN, false, 0, 8), Field(ctJAIN, false, 1, 0),
        Field(ctJAIN, false, 60, 6), Field(ctJAIN, false, 65, 1), Field(ctJDIN, true, 0, 1),
        Field(ctJDIN, true, 65, 1),  Field(ctJDIN, true, 1, 2),
    };
    const Bytes ff = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (const TJ1939Field& field : bad) {
        Bytes data = ff;
        EXPECT_FALSE(PutJ1939Value(data.data(), field, 0)) << field.Offset << " " << field.Length;
        EXPECT_EQ(data, ff);
    }
    // Reading keeps the same bounds and returns no value outside them.
    const TJ1939Field unread[] = {
        Field(ctJAOUT, true, 0, 1),   Field(ctJAOUT, true, 8, 2),  Field(ctJAOUT, true, 7, 3),
        Field(ctJAOUT, false, 0, 8),  Field(ctJAOUT, false, 1, 0), Field(ctJAOUT, false, 57, 9),
        Field(ctJDOUT, true, 0, 1),   Field(ctJDOUT, true, 65, 1),
    };
    for (const TJ1939Field& field : unread)
        EXPECT_FALSE(J1939ValueOf(ff.data(), field)) << field.Offset << " " << field.Length;
}

TEST(J1939Gateway, OutputValuesInStandardAndBitForms)
{
    const Bytes data = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    struct Case {
        const char* what;
        TJ1939Field field;
        int32_t value;
    };
    // Offset 3 with size code 2 reads bytes 2 and 3, low byte first. A standard digital output
    // reads two bits from its position, and offset 10 starts at bit 1 of byte 1. An unknown size
    // code, another length or another kind gives 0 rather than no value. Bit form returns the low
    // 32 bits of a wide field, and bits 4-15 give (0x2211 >> 4) & 0xFFF.
    const Case cases[] = {
        {"offset 3, 2 bytes: bytes 2-3 little-endian", Field(ctJAOUT, true, 3, 2), 0x4433},
        {"1 byte", Field(ctJAOUT, true, 8, 1), 0x88},
        {"4 bytes", Field(ctJAOUT, true, 5, 3), int32_t(0x88776655u)},
        {"unknown size code", Field(ctJAOUT, true, 1, 5), 0},
        {"two-bit state", Field(ctJDOUT, true, 10, 1), (0x22 >> 1) & 3},
        {"digital of another length", Field(ctJDOUT, true, 10, 2), 0},
        {"another kind in standard form", Field(ctJAIN, true, 1, 1), 0},
        {"bits 4-15", Field(ctJAOUT, false, 5, 12), 0x221},
        {"a wide field, low 32 bits", Field(ctJAOUT, false, 1, 64), 0x44332211},
        {"the last bit", Field(ctJDOUT, false, 64, 1), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(J1939ValueOf(data.data(), c.field), std::optional<int32_t>(c.value)) << c.what;
}

TEST(J1939Gateway, IdentifiersFeedReceiveEntriesInReverse)
{
    // Each GJF2 address owns ten ids: address 3 has 1955-1964 and address 0 has 1985-1994. The
    // entry counts back from the block's last id, so 1964 gives 0 and 1955 gives 9. Ids outside
    // 1955-1994 give -1.
    EXPECT_EQ(J1939ReceiveEntryOf(1964), 0) << "last of the block of address 3";
    EXPECT_EQ(J1939ReceiveEntryOf(1955), 9);
    EXPECT_EQ(J1939ReceiveEntryOf(1994), 0);
    EXPECT_EQ(J1939ReceiveEntryOf(1985), 9);
    EXPECT_EQ(J1939ReceiveEntryOf(1954), -1);
    EXPECT_EQ(J1939ReceiveEntryOf(1995), -1);
}

} // namespace
} // namespace vexa::sim
