// A message 222 written into the application and the channel editor: live
// fields, the editor's live value and object values, and every inconsistency
// that asks for the request to be built anew.

#include "ScriptedChannelEditor.h"

#include "model/ApplInfo.h"
#include "model/BaseObject.h"
#include "model/Channel.h"
#include "model/ChannelEditorInterface.h"
#include "model/IDPCommands.h"
#include "model/ModuleTypes.h"
#include "model/ObjectList.h"
#include "tool/measuring/MeasValuesApply.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vexa;
using vexa::test::ScriptedChannelEditor;

namespace {

// Builds an application whose channels sit on HVQ module 0 and passes it, the channel the editor
// is on and a scripted editor to ApplyMeasValues with a cycle of 50.
class MeasValuesApplyTest : public ::testing::Test {
protected:
    TChannel* Add(uint8_t kind, uint8_t number, bool measured = true)
    {
        auto made = std::make_unique<TChannel>(kind);
        made->SetId(MakeChannelId(kind, mtHVQ, 0, number));
        TChannel* channel = appl.AddChannel(std::move(made));
        // With measured false the channel exists in the application but not in its measured list,
        // which the case of an unmeasured channel needs.
        if (measured)
            appl.AddMeasuredChannel(channel);
        return channel;
    }
    // Records for the channels, then the object header and count words.
    TIDPMsg Frame(uint32_t stamp, const std::vector<TChannel*>& channels, uint16_t flag = 0, uint16_t stateWord = 0,
                  int32_t objectId = 0, const std::vector<uint16_t>& rest = {})
    {
        // Layout written here: stamp at 0, record count at 4, ten-byte records from 6, then an
        // eight-byte object header of flag, state word and object id, then any count words.
        TIDPMsg msg(cmdMeasValues);
        msg.SetLongInt(0, static_cast<int32_t>(stamp));
        msg.SetWord(4, static_cast<uint16_t>(channels.size()));
        uint16_t pos = 6;
        int16_t n = 1;
        for (TChannel* channel : channels) {
            msg.SetLongInt(pos, channel->GetId());
            // Record n gets raw n, value 16n in its low byte and status 60 + n, so the first
            // channel reads 1, 16 and 61; bytes 7 and 8 of the record are left unwritten.
            msg.SetSmallInt(pos + 4, n);
            msg.SetByte(pos + 6, static_cast<uint8_t>(n * 16));
            msg.SetByte(pos + 9, static_cast<uint8_t>(60 + n));
            pos += 10;
            ++n;
        }
        msg.SetWord(pos, flag);
        msg.SetWord(pos + 2, stateWord);
        msg.SetLongInt(pos + 4, objectId);
        pos += 8;
        for (uint16_t word : rest) {
            msg.SetWord(pos, word);
            pos += 2;
        }
        return msg;
    }
    TMeasApplyResult Apply(const TIDPMsg& msg, TChannel* current = nullptr)
    {
        return ApplyMeasValues(msg, appl, current, editor, 50);
    }

    TApplInfo appl;
    ScriptedChannelEditor editor;
};

TEST_F(MeasValuesApplyTest, LiveFieldsTimeAndTheEditorsLiveValue)
{
    TChannel* vin = Add(ctVIN, 1);
    TChannel* dout = Add(ctDOUT, 4);
    editor.visible = true;
    editor.shownId = dout->GetId();
    // Stamp 10 with the fixture's cycle of 50 gives TimeMs 500.
    const TMeasApplyResult result = Apply(Frame(10, {vin, dout}));
    EXPECT_FALSE(result.Rerequest);
    EXPECT_EQ(result.TimeMs, 500u);
    EXPECT_EQ(result.Applied, (std::vector<TChannel*>{vin, dout}));
    EXPECT_EQ(vin->MeasuredInt, 1);
    EXPECT_EQ(vin->MeasuredValue, 16);
    EXPECT_EQ(vin->MeasuredStatus, 61);
    EXPECT_EQ(dout->MeasuredInt, 2);
    EXPECT_EQ(dout->MeasuredStatus, 62);
    // The editor shows the DOUT channel's id, and the scripted editor counts one live-value
    // update.
    EXPECT_EQ(editor.liveValues, 1);
}

TEST_F(MeasValuesApplyTest, InconsistenciesAskForANewRequest)
{
    TChannel* vin = Add(ctVIN, 1);
    TChannel* dout = Add(ctDOUT, 4);
    TChannel* unmeasured = Add(ctDIN, 2, false);
    struct Case {
        const char* Name;
        TIDPMsg Msg;
    };
    TIDPMsg shortFrame = Frame(1, {vin, dout});
    // Two records and the header need 6 + 20 + 8 = 34 bytes; a length of 20 ends inside the second
    // record.
    shortFrame.SetDataLength(20);
    // The last case sends object values with flag 1, though this test never sets the editor to
    // want them.
    const std::vector<Case> cases{
        {"fewer records than measured", Frame(1, {vin})},
        {"an unmeasured channel", Frame(1, {vin, unmeasured})},
        {"more records than the data holds",
         [&] {
             TIDPMsg m = Frame(1, {vin, dout});
             // The count word claims three records while only two are written.
             m.SetWord(4, 3);
             return m;
         }()},
        {"a frame cut short", shortFrame},
        {"object values nobody asked for", Frame(1, {vin, dout}, 1, 1, dout->GetId(), {0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(Apply(c.Msg).Rerequest);
    }
    // An unknown id is skipped, the rest is written.
    TIDPMsg unknown = Frame(1, {vin, dout});
    // Replaces the first record's id, the VIN channel's, with an id no channel here has.
    unknown.SetLongInt(6, 0x7E7E7E7E);
    // Cleared so that 62 afterwards proves the DOUT record was still written.
    dout->MeasuredStatus = 0;
    const TMeasApplyResult result = Apply(unknown);
    EXPECT_TRUE(result.Rerequest);
    EXPECT_EQ(result.Applied, std::vector<TChannel*>{dout});
    EXPECT_EQ(dout->MeasuredStatus, 62);
}

// Each kind's count is the number of lists ObjectValueListTypes gives it; with state word 0 the
// editor receives state -1 and every count word is still required, so one fewer asks for a new
// request.
TEST_F(MeasValuesApplyTest, StateWordZeroPassesTheCountWordsOfTheKind)
{
    struct Case {
        uint8_t Kind;
        size_t Lists;
    };
    const std::vector<Case> cases{{ctIAC, 5}, {ctECNT, 3}, {ctIDC, 3}, {ctMAC, 1}, {ctMDC, 1}};
    uint8_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Kind));
        // number++ keeps the ids apart; channels pile up across cases, so each frame carries
        // records for all of them so far.
        TChannel* channel = Add(c.Kind, number++);
        editor.visible = true;
        editor.wantsObjects = true;
        editor.objectStates.clear();
        const std::vector<TChannel*> measured = appl.MeasuredChannels();
        const TIDPMsg whole = Frame(1, measured, 1, 0, channel->GetId(), std::vector<uint16_t>(c.Lists, 0));
        EXPECT_FALSE(Apply(whole, channel).Rerequest);
        EXPECT_EQ(editor.objectStates, std::vector<int>{-1});
        const TIDPMsg missing = Frame(1, measured, 1, 0, channel->GetId(), std::vector<uint16_t>(c.Lists - 1, 0));
        EXPECT_TRUE(Apply(missing, channel).Rerequest);
    }
}

TEST_F(MeasValuesApplyTest, ObjectValuesGoToTheListsOfTheirState)
{
    TChannel* cout = Add(ctCOUT, 1);
    for (uint8_t type : {oltControllingPos, oltLimitingPos, oltLocking, oltControllingNeg, oltLimitingNeg})
        cout->List(2, type).Objects.push_back(CreateObjectForList(type));
    editor.visible = true;
    editor.wantsObjects = true;
    // State word 3 sends the values to state 2: the word is the state index plus one, as state
    // word 0 giving -1 shows.
    editor.state = 2;
    // Lists in wire order: one item each, value = 10 x wire position, status 64 + position.
    TIDPMsg msg = Frame(1, {cout}, 1, 3, cout->GetId());
    // Lists go after the header, at the current data length.
    uint16_t pos = msg.GetDataLength();
    for (uint8_t i = 0; i < 5; ++i) {
        // Each item: count word 1, three value bytes with 10 x (i + 1) in the low one, 0xAA,
        // status 64 + i, 0xBB; eight bytes with the count.
        msg.SetWord(pos, 1);
        msg.SetByte(pos + 2, static_cast<uint8_t>(10 * (i + 1)));
        msg.SetByte(pos + 3, 0);
        msg.SetByte(pos + 4, 0);
        msg.SetByte(pos + 5, 0xAA);
        msg.SetByte(pos + 6, static_cast<uint8_t>(64 + i));
        msg.SetByte(pos + 7, 0xBB);
        pos += 8;
    }
    EXPECT_FALSE(Apply(msg, cout).Rerequest);
    EXPECT_EQ(editor.objectStates, std::vector<int>{2});
    // Wire order of the COUT lists, each list receiving the next item: 10 to the first, 50 to the
    // fifth.
    const std::vector<std::pair<uint8_t, int>> expected{
        {oltControllingPos, 10}, {oltLimitingPos, 20}, {oltLocking, 30}, {oltControllingNeg, 40}, {oltLimitingNeg, 50}};
    for (size_t i = 0; i < expected.size(); ++i) {
        const TBaseObject& object = *cout->List(2, expected[i].first).Objects[0];
        EXPECT_EQ(object.Value, expected[i].second);
        EXPECT_EQ(object.Status, 64 + i);
    }
}

TEST_F(MeasValuesApplyTest, ObjectValuesOfAnotherChannelOrStateOrBeyondTheEightStates)
{
    TChannel* ssc = Add(ctSSC, 1);
    TChannel* other = Add(ctMEM, 2);
    editor.visible = true;
    editor.wantsObjects = true;
    const std::vector<uint16_t> lists{0, 0, 0};
    // Another channel: still shown, then asked anew.
    EXPECT_TRUE(Apply(Frame(1, {ssc, other}, 1, 1, other->GetId(), lists), ssc).Rerequest);
    // State word 1 with the other channel's id: the editor still gets state 0, but the mismatch
    // asks for a new request.
    EXPECT_EQ(editor.objectStates, std::vector<int>{0});
    // The SSC function page shows state 1, the values are of state 0.
    editor.objectStates.clear();
    editor.page = SSCFunctionPageName;
    editor.state = 1;
    // On the SSC function page the state must match the shown one: state word 1 is state 0, not
    // the shown 1, so nothing is applied; state word 2 matches.
    EXPECT_TRUE(Apply(Frame(1, {ssc, other}, 1, 1, ssc->GetId(), lists), ssc).Rerequest);
    EXPECT_TRUE(editor.objectStates.empty());
    EXPECT_FALSE(Apply(Frame(1, {ssc, other}, 1, 2, ssc->GetId(), lists), ssc).Rerequest);
    // A state index beyond 0-7 is not used.
    editor.page.clear();
    editor.objectStates.clear();
    // State word 9 names index 8, past the eight states 0 to 7.
    EXPECT_TRUE(Apply(Frame(1, {ssc, other}, 1, 9, ssc->GetId(), lists), ssc).Rerequest);
    EXPECT_TRUE(editor.objectStates.empty());
    // Wanted but none sent.
    EXPECT_TRUE(Apply(Frame(1, {ssc, other}), ssc).Rerequest);
}

} // namespace
