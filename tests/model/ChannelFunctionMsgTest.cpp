// The function messages of the state-dependent kinds and the adjustable values.

#include "model/AnaObject.h"
#include "model/Channel.h"
#include "model/ChannelFunctionMsg.h"
#include "model/DigObject.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace vexa;

namespace {

// Copies the message data into a vector so gtest can compare two messages byte by byte and print
// the bytes that differ.
std::vector<uint8_t> Bytes(const TIDPMsg& msg) { return {msg.Data().begin(), msg.Data().end()}; }

// State s gets s + 1 objects in each of its function lists.
void FillFunction(TChannel& ch)
{
    // Each list gets values tied to its state and position: Combine alternates 0 and 1 with the
    // state's parity, analog objects get InputChannel 100 * state + n, and digital objects get
    // Operator1 n % 4. A field that is lost between states or objects therefore changes the
    // rewritten bytes. Kinds without function lists get nothing.
    for (int state = 0; state < ChannelStateCount; ++state)
        for (uint8_t type : FunctionListTypes(ch.Kind)) {
            ch.List(state, type).Combine = static_cast<uint8_t>(state % 2);
            for (int n = 0; n <= state; ++n) {
                // CreateObjectForList gives the object class that fits the list type. The two
                // casts then set a field on whichever class it turned out to be.
                auto object = CreateObjectForList(type);
                if (auto* ana = dynamic_cast<TAnaObject*>(object.get()))
                    ana->InputChannel = 100 * state + n;
                if (auto* dig = dynamic_cast<TDigObject*>(object.get()))
                    dig->Operator1 = static_cast<uint8_t>(n % 4);
                ch.List(state, type).Objects.push_back(std::move(object));
            }
        }
}

} // namespace

// Each row gives the list types a kind carries and its state count with MultiState off and on. For
// example, SSC has 8 states either way, MSC has 4, and DIN has no lists and 0 states.
TEST(ChannelFunctionMsg, ListsAndStatesPerKind)
{
    struct Case { uint8_t kind; std::vector<uint8_t> lists; int states, multiStates; };
    const Case cases[] = {
        {ctIAC, {0, 1, 6, 2, 3}, 1, 8}, {ctCOUT, {0, 1, 6, 2, 3}, 1, 8}, {ctPWM, {0, 1, 6, 2, 3}, 1, 8},
        {ctEGAS, {0, 1, 6}, 1, 8},      {ctDOUT, {4, 5, 6}, 1, 8},       {ctSSC, {4, 5, 6}, 8, 8},
        {ctMSC, {4, 5, 6}, 4, 4},       {ctDIN, {}, 0, 0},               {ctIDC, {}, 0, 0},
        {ctCMSG, {}, 0, 0},
    };
    // One channel per case is constructed. Only MultiState is switched between the two counts, so
    // any difference comes from that flag alone.
    for (const Case& c : cases) {
        TChannel ch(c.kind);
        const auto lists = FunctionListTypes(c.kind);
        EXPECT_EQ(std::vector<uint8_t>(lists.begin(), lists.end()), c.lists) << int(c.kind);
        ch.MultiState = false;
        EXPECT_EQ(FunctionStateCount(ch), c.states) << int(c.kind);
        ch.MultiState = true;
        EXPECT_EQ(FunctionStateCount(ch), c.multiStates) << int(c.kind);
    }
}

TEST(ChannelFunctionMsg, EveryStateSurvivesARoundTrip)
{
    // The object forms follow the connected master's protocol.
    struct VersionScope {
        // Saves the global protocol version and sets 6.2 for the test. The destructor restores the
        // saved version when the test body ends, so the change does not leak into later tests.
        TVersion saved = ConnectedIdpVersion;
        VersionScope() { ConnectedIdpVersion = TVersion(6, 2); }
        ~VersionScope() { ConnectedIdpVersion = saved; }
    } version;
    // These are the kinds that have function lists in ListsAndStatesPerKind.
    for (uint8_t kind : {ctIAC, ctCOUT, ctPWM, ctEGAS, ctDOUT, ctSSC, ctMSC}) {
        TChannel sent(kind);
        sent.SetId(MakeChannelId(kind, mtHVQ, 0, 2));
        FillFunction(sent);
        TChannel received(kind);
        // The same received channel is reused for every state, so each state must be read into its
        // own slot without disturbing the others.
        for (int state = 0; state < ChannelStateCount; ++state) {
            const TIDPMsg msg = CreateChannelFunctionMsg(sent, state);
            EXPECT_EQ(msg.GetCommand(), cmdChannelFunction);
            // The header is the channel id as a long at 0 and the state as a word at 4. That word
            // is one-based, so state 0 is sent as 1.
            EXPECT_EQ(msg.GetLongInt(0), sent.GetId());
            EXPECT_EQ(msg.GetWord(4), state + 1);
            ReadChannelFunctionMsg(received, msg, state);
            // The id is set again after each read, so the rewritten header carries the sent id.
            // The comparison then judges only the function lists.
            received.SetId(sent.GetId());
            EXPECT_EQ(Bytes(CreateChannelFunctionMsg(received, state)), Bytes(msg)) << int(kind) << " " << state;
        }
    }
}

TEST(ChannelFunctionMsg, EmptyDoutStateByHand)
{
    TChannel dout(ctDOUT);
    dout.SetId(0x0A000102);
    // Three empty lists: count 0 and combine 1 (or) each.
    const std::vector<uint8_t> expected = {0x02, 0x01, 0x00, 0x0A, 0x03, 0x00, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Expected layout: id 0x0A000102 in little-endian order (02 01 00 0A), then state 2 + 1 as the
    // word 03 00. Then come DOUT's three lists, each a count word 0 followed by a combine word 1,
    // for 18 bytes in all.
    EXPECT_EQ(Bytes(CreateChannelFunctionMsg(dout, 2)), expected);
}

TEST(ChannelFunctionMsg, StateOutsideTheChannelIsRefused)
{
    TChannel ssc(ctSSC);
    // An SSC channel has states 0 to 7, so writing state 8 throws out_of_range. Reading with state
    // -1 throws out_of_range as well.
    EXPECT_THROW(CreateChannelFunctionMsg(ssc, 8), std::out_of_range);
    EXPECT_THROW(ReadChannelFunctionMsg(ssc, CreateChannelFunctionMsg(ssc, 0), -1), std::out_of_range);
}

TEST(ChannelFunctionMsg, ShortMessagesAreInvalidData)
{
    TChannel sent(ctCOUT);
    FillFunction(sent);
    const TIDPMsg full = CreateChannelFunctionMsg(sent, 1);
    // Every prefix of the full state-1 message, from empty up to one byte short, must raise
    // ECommError. None of them may yield a partly filled channel.
    for (uint16_t length = 0; length < full.GetDataLength(); ++length) {
        TChannel received(ctCOUT);
        TIDPMsg shortMsg = TIDPMsg::CreateWithData(cmdChannelFunction, full.Data().first(length));
        EXPECT_THROW(ReadChannelFunctionMsg(received, shortMsg, 1), ECommError) << length;
    }
}

TEST(AdjustablesMsg, EveryAdjustableKindSurvivesARoundTrip)
{
    struct Case { uint8_t kind; uint16_t length; };
    // The data lengths include the 4-byte id. VIN's 8 bytes are the id followed by the words
    // AdjMin and AdjMax. COUT's 84 bytes are the id followed by 40 i16 values, ten for each of
    // four modes.
    for (const Case c : {Case{ctVIN, 8}, Case{ctFIN, 6}, Case{ctFP, 8}, Case{ctSMSIN, 8}, Case{ctCOUT, 84},
                         Case{ctPWM, 84}}) {
        EXPECT_TRUE(HasAdjustables(c.kind));
        TChannel sent(c.kind);
        sent.SetId(MakeChannelId(c.kind, mtHVQ, 0, 5));
        // Values are set away from their defaults and the table entries are distinct, so any field
        // that the layout carries and the reader drops shows up when the received channel is
        // written again.
        sent.AdjMin = -3;
        sent.AdjMax = 4444;
        sent.AdjValue = -123456;
        for (size_t i = 0; i < sent.CurrentTable.size(); ++i)
            sent.CurrentTable[i] = static_cast<int16_t>(-500 + 3 * i);
        const TIDPMsg msg = CreateAdjustablesMsg(sent);
        EXPECT_EQ(msg.GetCommand(), cmdAdjustables);
        EXPECT_EQ(msg.GetDataLength(), c.length) << int(c.kind);
        TChannel received(c.kind);
        received.SetId(sent.GetId());
        ReadAdjustablesMsg(received, msg);
        EXPECT_EQ(Bytes(CreateAdjustablesMsg(received)), Bytes(msg)) << int(c.kind);
        // Truncations from the bare id (4 bytes) up to one byte short must fail. Prefixes shorter
        // than the id are not tried here.
        for (uint16_t length = 4; length < c.length; ++length) {
            TChannel cut(c.kind);
            EXPECT_THROW(ReadAdjustablesMsg(cut, TIDPMsg::CreateWithData(cmdAdjustables, msg.Data().first(length))),
                         ECommError);
        }
    }
    for (uint8_t kind : {ctDIN, ctECNT, ctHCNT})
        EXPECT_FALSE(HasAdjustables(kind));
}

TEST(AdjustablesMsg, CurrentOutputModesInWireOrder)
{
    TChannel cout(ctCOUT);
    for (size_t i = 0; i < cout.CurrentTable.size(); ++i)
        cout.CurrentTable[i] = static_cast<int16_t>(i);
    const TIDPMsg msg = CreateAdjustablesMsg(cout);
    // Mode 1: [41], [45], [57], [61], [73], [49], [53], [65], [69], [77].
    const int16_t mode1[10] = {41, 45, 57, 61, 73, 49, 53, 65, 69, 77};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(msg.GetSmallInt(static_cast<uint16_t>(4 + 20 + 2 * i)), mode1[i]) << i;
    TChannel vin(ctVIN);
    vin.AdjMin = 0x0102;
    vin.AdjMax = 0x0304;
    // AdjMax 0x0304 goes out little-endian as 04 03. The last byte being 0x03 shows that AdjMax is
    // the final field, after AdjMin at offset 4.
    EXPECT_EQ(Bytes(CreateAdjustablesMsg(vin)).back(), 0x03);
    EXPECT_EQ(CreateAdjustablesMsg(vin).GetWord(4), 0x0102);
}
