// The wire layouts of measuring: module-status request and reply, channel-value
// request and stream, object-value lists, and the tool's time of a time stamp.

#include "model/ApplInfo.h"
#include "model/BaseObject.h"
#include "model/Channel.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/ObjectList.h"
#include "tool/measuring/MeasureMessages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vexa;

namespace {

constexpr TModuleId Hvq = MakeModuleId(mtHVQ, 0);
constexpr TModuleId Gja1 = MakeModuleId(mtGJA, 1);
constexpr TModuleId Gja2 = MakeModuleId(mtGJA, 2);

// Wraps raw bytes as the data of a message with the given command.
TIDPMsg FromBytes(uint16_t command, const std::vector<uint8_t>& bytes)
{
    return TIDPMsg::CreateWithData(command, bytes);
}

// One word per module, 6 bytes for three; refilled after a removal the same message holds only the
// remaining two, so filling replaces the old data.
TEST(ModuleStatusRequest, ListsTheModulesLeftAfterARemoval)
{
    TApplInfo appl;
    appl.AddModule(Hvq);
    appl.AddModule(Gja1);
    appl.AddModule(Gja2);
    TIDPMsg msg(cmdGetModuleStatus);
    FillModuleStatusRequest(msg, appl);
    EXPECT_EQ(msg.GetDataLength(), 6);
    appl.RemoveModule(appl.FindModule(Gja1));
    FillModuleStatusRequest(msg, appl);
    EXPECT_EQ(msg.GetCommand(), cmdGetModuleStatus);
    // Words are little-endian: the HVQ id is 0x00 0x00 and the GJA 2 id 0x02 0x02.
    const std::vector<uint8_t> expected{0x00, 0x00, 0x02, 0x02};
    EXPECT_EQ(std::vector<uint8_t>(msg.Data().begin(), msg.Data().end()), expected);
    EXPECT_EQ(msg.GetWord(2), Gja2);
}

// From 6.2 a record is 4 bytes, module id word and status word; 6.1 adds 4 more bytes per record.
// A trailing byte too short for a record (0x99, 0x77) is dropped, and the status kept is the low
// byte: 0x1240 gives 64.
TEST(ModuleStatusReply, RecordSizeFollowsTheProtocolVersion)
{
    struct Case {
        TVersion Version;
        std::vector<uint8_t> Bytes;
    };
    // Module 0x0000 status 0x1240 (low byte 0x40 = 64), module 0x0201 status 0x0082 (130).
    const std::vector<Case> cases{
        {TVersion(6, 2), {0x00, 0x00, 0x40, 0x12, 0x01, 0x02, 0x82, 0x00, 0x99}},
        {TVersion(6, 3), {0x00, 0x00, 0x40, 0x12, 0x01, 0x02, 0x82, 0x00}},
        {TVersion(6, 1), {0x00, 0x00, 0x40, 0x12, 1, 2, 3, 4, 0x01, 0x02, 0x82, 0x00, 5, 6, 7, 8, 0x77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Version.GetText());
        const auto records = DecodeModuleStatus(FromBytes(cmdModuleStatus, c.Bytes), c.Version);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].ModuleId, 0x0000);
        EXPECT_EQ(records[0].Status, 64);
        EXPECT_EQ(records[1].ModuleId, 0x0201);
        EXPECT_EQ(records[1].Status, 130);
    }
    EXPECT_EQ(ModuleStatusRecordSize(TVersion(6, 1)), 8);
    EXPECT_EQ(ModuleStatusRecordSize(TVersion(6, 2)), 4);
    // Three bytes hold no whole 4-byte record, so nothing decodes.
    EXPECT_TRUE(DecodeModuleStatus(FromBytes(cmdModuleStatus, {1, 2, 3}), TVersion(6, 2)).empty());
}

class ChannelValuesRequestTest : public ::testing::Test {
protected:
    TChannel* Add(uint8_t kind, uint8_t number)
    {
        auto channel = std::make_unique<TChannel>(kind);
        channel->SetId(MakeChannelId(kind, mtHVQ, 0, number));
        return appl.AddChannel(std::move(channel));
    }
    TApplInfo appl;
};

// The request is a flag word, a state word, an object id and then one id per channel in list
// order: 8 + 4 x 2 = 16 bytes here, all header fields zero for a default view.
TEST_F(ChannelValuesRequestTest, ViewFlagStateAndIdsInListOrder)
{
    appl.AddModule(Hvq);
    std::vector<TChannel*> channels{Add(ctVIN, 1), Add(ctDOUT, 4)};
    TIDPMsg msg(cmdGetMeasValues);
    FillChannelValuesRequest(msg, {}, channels);
    ASSERT_EQ(msg.GetDataLength(), 16);
    EXPECT_EQ(msg.GetWord(0), 0);
    EXPECT_EQ(msg.GetWord(2), 0);
    EXPECT_EQ(msg.GetLongInt(4), 0);
    EXPECT_EQ(msg.GetLongInt(8), channels[0]->GetId());
    EXPECT_EQ(msg.GetLongInt(12), channels[1]->GetId());

    // A view asking for objects of state 2 writes flag 1 and state word 3, the state plus one, in
    // 12 bytes for one channel.
    FillChannelValuesRequest(msg, {true, 2, channels[1]->GetId()}, {channels[1]});
    ASSERT_EQ(msg.GetDataLength(), 12);
    EXPECT_EQ(msg.GetWord(0), 1);
    EXPECT_EQ(msg.GetWord(2), 3);
    EXPECT_EQ(msg.GetLongInt(4), channels[1]->GetId());
}

// The limit is 148 channels: 149 throws ECommError with TooManyMeasuredText(149), whose text names
// 148, and 148 fit in 8 + 4 x 148 = 600 bytes.
TEST_F(ChannelValuesRequestTest, AtMostOneStreamMessageOfChannels)
{
    appl.AddModule(Hvq);
    std::vector<TChannel*> channels;
    for (uint8_t n = 0; n < 60; ++n)
        for (uint8_t kind : {ctVIN, ctDIN, ctMEM})
            channels.push_back(Add(kind, n));
    // 180 channels of three kinds are made and cut to 149.
    channels.resize(149);
    TIDPMsg msg(cmdGetMeasValues);
    try {
        FillChannelValuesRequest(msg, {}, channels);
        FAIL() << "149 channels accepted";
    } catch (const ECommError& e) {
        EXPECT_EQ(e.Message(), TooManyMeasuredText(149));
        EXPECT_NE(e.Message().find("148"), std::string::npos);
    }
    channels.resize(148);
    FillChannelValuesRequest(msg, {}, channels);
    EXPECT_EQ(msg.GetDataLength(), 8 + 4 * 148);
}

// A message 222 built field by field.
struct Frame {
    TIDPMsg msg{cmdMeasValues};
    // Records start at 6, after the stamp long and the count word.
    uint16_t pos = 6;
    Frame(uint32_t stamp, uint16_t count)
    {
        msg.SetLongInt(0, static_cast<int32_t>(stamp));
        msg.SetWord(4, count);
    }
    // Ten bytes: id, raw small int, three value bytes, status.
    Frame& Record(int32_t id, int16_t raw, std::array<uint8_t, 3> value, uint8_t status)
    {
        msg.SetLongInt(pos, id);
        msg.SetSmallInt(pos + 4, raw);
        for (uint16_t i = 0; i < 3; ++i)
            msg.SetByte(pos + 6 + i, value[i]);
        msg.SetByte(pos + 9, status);
        pos += 10;
        return *this;
    }
    // Eight bytes: object flag, state word, object id.
    Frame& Objects(uint16_t flag, uint16_t state, int32_t id)
    {
        msg.SetWord(pos, flag);
        msg.SetWord(pos + 2, state);
        msg.SetLongInt(pos + 4, id);
        pos += 8;
        return *this;
    }
    // A count word, then six bytes per item.
    Frame& List(const std::vector<std::array<uint8_t, 6>>& items)
    {
        msg.SetWord(pos, static_cast<uint16_t>(items.size()));
        pos += 2;
        for (const auto& item : items)
            for (uint8_t b : item)
                msg.SetByte(pos++, b);
        return *this;
    }
};

TEST(MeasValuesMessage, RecordsAndObjectHeader)
{
    const int32_t a = MakeChannelId(ctVIN, mtHVQ, 0, 1), b = MakeChannelId(ctDOUT, mtHVQ, 0, 4);
    Frame f(1234, 2);
    // The three value bytes are little-endian: 0x10 0x27 0x00 is 0x2710 = 10000, and 0x00 0x80
    // 0xFF with the sign bit set gives -32768.
    f.Record(a, -2, {0x00, 0x80, 0xFF}, 64).Record(b, 300, {0x10, 0x27, 0x00}, 200).Objects(0, 0, 0);
    const TMeasValues v = DecodeMeasValues(f.msg);
    EXPECT_TRUE(v.Complete);
    EXPECT_EQ(v.TimeStamp, 1234u);
    EXPECT_EQ(v.Count, 2);
    ASSERT_EQ(v.Records.size(), 2u);
    EXPECT_EQ(v.Records[0].Id, a);
    EXPECT_EQ(v.Records[0].Raw, -2);
    EXPECT_EQ(v.Records[0].Value, -32768); // sign from bit 7 of the third byte
    EXPECT_EQ(v.Records[0].Status, 64);
    EXPECT_EQ(v.Records[1].Value, 10000);
    EXPECT_EQ(v.Records[1].Status, 200);
    EXPECT_EQ(v.ObjectFlag, 0);
    // Lists begin after the stamp and count, two records and the header: 6 + 20 + 8 = 34.
    EXPECT_EQ(v.ListsPos, 6 + 20 + 8);
}

TEST(MeasValuesMessage, FourBytesOrLessEndMeasuring)
{
    // Four bytes or less cannot hold more than the stamp and end measuring; five bytes do not.
    for (uint16_t length : {0, 1, 4})
        EXPECT_TRUE(EndsMeasuring(FromBytes(cmdMeasValues, std::vector<uint8_t>(length, 0))));
    EXPECT_FALSE(EndsMeasuring(FromBytes(cmdMeasValues, std::vector<uint8_t>(5, 0))));
}

// Every prefix of a 42-byte frame, 34 plus a one-item list of 2 + 6 bytes, must decode without
// throwing and keep only whole records.
TEST(MeasValuesMessage, TruncatedAtEveryOffsetIsNeverReadPastItsData)
{
    Frame f(7, 2);
    f.Record(1, 1, {1, 0, 0}, 64).Record(2, 2, {2, 0, 0}, 64).Objects(1, 1, 1).List({{1, 0, 0, 0, 64, 0}});
    const uint16_t full = f.msg.GetDataLength();
    for (uint16_t length = 0; length < full; ++length) {
        SCOPED_TRACE(length);
        TIDPMsg cut = TIDPMsg::CreateWithData(cmdMeasValues, f.msg.Data().first(length));
        TMeasValues v;
        ASSERT_NO_THROW(v = DecodeMeasValues(cut));
        // Whole records are (length - 6) / 10, at most 2: length 25 gives 1.
        const size_t wholeRecords = length < 6 ? 0 : std::min<size_t>(2, (length - 6) / 10);
        EXPECT_EQ(v.Records.size(), wholeRecords);
        EXPECT_EQ(v.Complete, length >= 6 + 20 + 8);
        if (v.Complete) {
            TObjectListEntry list;
            uint16_t pos = v.ListsPos;
            // Between 34 and 41 bytes the list is cut, so reading it fails and leaves pos where it
            // was.
            EXPECT_EQ(ReadObjectValueList(list, oltActivating, cut, pos), false);
            EXPECT_EQ(pos, v.ListsPos);
        }
    }
}

TEST(MeasValuesMessage, ACountBeyondTheDataIsIncomplete)
{
    // Only 8 bytes follow the single record, too few for a second 10-byte record; the count is
    // reported as sent, the frame is incomplete, and the whole record is kept.
    Frame f(7, 3);
    f.Record(1, 1, {1, 0, 0}, 64).Objects(0, 0, 0);
    const TMeasValues v = DecodeMeasValues(f.msg);
    EXPECT_FALSE(v.Complete);
    EXPECT_EQ(v.Count, 3);
    EXPECT_EQ(v.Records.size(), 1u);
}

// The list types a kind's object values arrive in, in wire order; kinds without objects get an
// empty span.
TEST(ObjectValueLists, ListOrderPerKind)
{
    using L = std::vector<uint8_t>;
    auto lists = [](uint8_t kind) {
        auto span = ObjectValueListTypes(kind);
        return L(span.begin(), span.end());
    };
    for (uint8_t kind : {ctIAC, ctCOUT, ctEGAS, ctPWM})
        EXPECT_EQ(lists(kind), (L{0, 1, 6, 2, 3})) << int(kind);
    EXPECT_EQ(lists(ctECNT), (L{4, 6, 5}));
    for (uint8_t kind : {ctIDC, ctDOUT, ctCMSG, ctALRM, ctTMR, ctHCNT, ctSSC, ctMSC, ctIMSG, ctMEM, ctELOG, ctSMSOUT})
        EXPECT_EQ(lists(kind), (L{4, 5, 6})) << int(kind);
    EXPECT_EQ(lists(ctMAC), (L{7}));
    EXPECT_EQ(lists(ctMDC), (L{8}));
    for (uint8_t kind : {ctVIN, ctDIN, ctFIN, ctDAC, ctPID, ctFP, ctSMSIN})
        EXPECT_TRUE(lists(kind).empty()) << int(kind);
}

// Both item kinds take six bytes, so two items end at 2 + 12 = 14; for oltAnaMath the fourth byte
// is the top of a 32-bit value, 0x00 0x00 0x00 0x81 giving 0x81000000, while other types read
// three value bytes as 0 and pass it. Status is the fifth byte, 0x41.
TEST(ObjectValueLists, AnalogMathItemsCarry32BitsOthers24)
{
    TIDPMsg msg(cmdMeasValues);
    // Two items; a list of one object reads the first and passes the second.
    const std::vector<uint8_t> bytes{2, 0, 0x00, 0x00, 0x00, 0x81, 0x41, 0xEE, 0x01, 0x00, 0x00, 0x00, 0x82, 0xEE};
    msg.SetData(bytes);
    for (uint8_t type : {oltAnaMath, oltActivating}) {
        TObjectListEntry list;
        list.Objects.push_back(CreateObjectForList(type));
        uint16_t pos = 0;
        ASSERT_TRUE(ReadObjectValueList(list, type, msg, pos));
        EXPECT_EQ(pos, 14);
        EXPECT_EQ(list.Objects[0]->Status, 0x41);
        EXPECT_EQ(list.Objects[0]->Value, type == oltAnaMath ? int32_t(0x81000000) : 0);
    }
}

// The time is stamp x cycle in 32 bits: 85,899,346 x 50 = 4,294,967,300 wraps to 4, and the
// difference of the two times still comes out as 50 by unsigned wrap.
TEST(MeasureTime, StaysRightPastTheTickWrap)
{
    // 49.7 days of 50 ms cycles: the product passes 2^32 ms.
    const uint32_t before = 85'899'345; // x 50 = 4,294,967,250
    EXPECT_EQ(MeasureTimeMs(before, 50), 4'294'967'250u);
    EXPECT_EQ(MeasureTimeMs(before + 1, 50), 4u);
    EXPECT_EQ(MeasureTimeMs(before + 1, 50) - MeasureTimeMs(before, 50), 50u);
    // The largest stamp and cycle must match the 64-bit product cut to 32 bits.
    EXPECT_EQ(MeasureTimeMs(0xFFFFFFFFu, 0xFFFF), static_cast<uint32_t>(0xFFFFFFFFull * 0xFFFF));
}

} // namespace
