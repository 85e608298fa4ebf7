// Channel transfers against the master-module emulator on the fake port:
// channels of every kind sent, read back and verified; the function messages
// per state; adjustable values; what masters of each protocol version are
// asked; the master's refusals and short replies; a modem's extra attempts; the
// user's abort between steps.

#include "link/ChannelTransfer.h"

#include "ChannelSamples.h"
#include "MasterChannelStore.h"
#include "MasterCodeCheck.h"
#include "TransferFixture.h"

#include "model/AppCodeList.h"
#include "model/Channel.h"
#include "model/ChannelFunctionMsg.h"
#include "model/ChannelMsgLayouts.h"
#include "model/ChannelOwner.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ProtocolErrors.h"
#include "model/Version.h"

#include <functional>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

// The one module the J1939 channels of these tests sit on.
class OneModuleOwner : public TChannelOwner {
public:
    explicit OneModuleOwner(TModuleId id) : module(id) {}
    // Channel lookup always yields nothing. These tests use the owner only to reach the module.
    TChannel* FindChannel(TChannelId) const override { return nullptr; }
    TModule* FindModule(TModuleId id) const override
    {
        // The interface returns a mutable module from a const method. The J1939 test checks that
        // this member gets the source address after a receive.
        return id == module.GetId() ? const_cast<TModule*>(&module) : nullptr;
    }
    uint8_t GetDefaultLanguage() const override { return 0; }
    TModule module;
};

// store, master, link and progress come from the fixture. Requests(command) counts the master's
// recorded requests with that command.
class ChannelTransferTest : public TransferFixture<TMasterChannelStore> {
protected:
    // Must run before any traffic. The refusal and abort tests register their own handler before
    // calling it.
    void TeachStore() { TeachChannelCommands(Master(), store); }
    // Copies are kept in the order the master recorded them, so back() is the latest request with
    // that command.
    std::vector<TIDPMsg> RequestsOf(uint16_t command) const
    {
        std::vector<TIDPMsg> found;
        for (const TIDPMsg& request : master->Emulator().Requests())
            if (request.GetCommand() == command)
                found.push_back(request);
        return found;
    }
    // Builds the expected failure text exactly, with the location in quotes. For example, what =
    // "channel " gives: get: An error occured when receiving channel "<location>".
    std::string GetError(const char* what, const TChannel& channel) const
    {
        return std::string("get: An error occured when receiving ") + what + "\"" + channel.GetLocationText() +
               "\".";
    }
};

} // namespace

TEST_F(ChannelTransferTest, ChannelsOfEveryKindReadBackAndVerifyEqual)
{
    TeachStore();
    int functions = 0;
    for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
        // These two kinds are not sent, which is why the channel count below is two short of
        // ChannelKindCount.
        if (kind == ctDFIN || kind == ctPCNT)
            continue;
        TChannel sent;
        FillSampleChannel(sent, kind);
        SendChannelToMaster(*link, sent, progress);
        SendChannelAdjustables(*link, sent, progress);
        // Running total of function messages, compared with both the store's count and the
        // get-function requests.
        functions += FunctionStateCount(sent);
        // Only the kind and the id are given, so everything else must come from the master.
        TChannel read(kind);
        read.SetId(sent.GetId());
        ReceiveChannelFromMaster(*link, read, progress);
        // Passing true also compares adjustable values, as the COUT test shows, where false passes
        // and true throws.
        EXPECT_NO_THROW(sent.Verify(read, true)) << ChannelKindAbbrevs[kind];
    }
    EXPECT_EQ(store.ChannelsReceived, int(ChannelKindCount) - 2);
    EXPECT_EQ(store.FunctionsReceived, functions);
    EXPECT_EQ(Requests(cmdGetChannelFunction), functions);
    // VIN, FIN, COUT, FP, PWM and SMSIN are asked for their adjustable values.
    EXPECT_EQ(Requests(cmdGetAdjustables), 6);
}

TEST_F(ChannelTransferTest, MultiStateOutputKeepsItsStatesAndStateChannel)
{
    TeachStore();
    TChannel sent;
    FillSampleChannel(sent, ctDOUT, 6, SampleLists::StateZeroOnly);
    sent.MultiState = true;
    // The reference to a state channel must survive the round trip.
    sent.ChannelRef2 = MakeChannelId(ctSSC, mtHVQ, 0, 1);
    // Functions in states 1, 3 and 8 only.
    for (int state : {2, 7}) {
        AddSampleObject(sent.List(state, oltActivating), oltActivating, state);
        AddSampleObject(sent.List(state, oltLocking), oltLocking, state);
    }
    SendChannelToMaster(*link, sent, progress);
    // Every state gets a function message, empty or not.
    EXPECT_EQ(store.FunctionsReceived, ChannelStateCount);

    TChannel read(ctDOUT);
    read.SetId(sent.GetId());
    ReceiveChannelFromMaster(*link, read, progress);
    EXPECT_TRUE(read.MultiState);
    EXPECT_EQ(read.ChannelRef2, sent.ChannelRef2);
    EXPECT_EQ(read.List(7, oltLocking).Objects.size(), 1u);
    // State 4 had no objects added and must stay empty.
    EXPECT_TRUE(read.List(4, oltActivating).Objects.empty());
    EXPECT_NO_THROW(sent.Verify(read, true));
    // A state the read-back lost is a difference.
    read.List(2, oltActivating).Objects.clear();
    EXPECT_THROW(sent.Verify(read, true), EVerifyError);
}

TEST_F(ChannelTransferTest, FunctionMessagesPerState)
{
    TeachStore();
    struct Case {
        uint8_t Kind;
        bool MultiState;
        // Number of function messages expected after the single channel message.
        int States;
    };
    // A single-state DOUT sends one function and a multistate DOUT sends eight. SSC sends eight
    // even without MultiState, MSC sends four, DIN none and EGAS one.
    for (const Case& c : {Case{ctDOUT, false, 1}, Case{ctDOUT, true, 8}, Case{ctSSC, false, 8},
                          Case{ctMSC, true, 4}, Case{ctDIN, true, 0}, Case{ctEGAS, false, 1}}) {
        // Only the requests made for this case are counted from here on.
        const size_t before = master->Emulator().Requests().size();
        TChannel sent;
        FillSampleChannel(sent, c.Kind);
        sent.MultiState = c.MultiState;
        SendChannelToMaster(*link, sent, progress);
        const auto& requests = master->Emulator().Requests();
        ASSERT_EQ(requests.size() - before, size_t(1 + c.States)) << ChannelKindAbbrevs[c.Kind];
        EXPECT_EQ(requests[before].GetCommand(), cmdChannel);
        for (int s = 0; s < c.States; ++s) {
            const TIDPMsg& function = requests[before + 1 + s];
            EXPECT_EQ(function.GetCommand(), cmdChannelFunction);
            EXPECT_EQ(function.GetLongInt(0), sent.GetId());
            // The 32-bit channel id sits at offset 0 and the 1-based state number is at word
            // offset 4.
            EXPECT_EQ(function.GetWord(4), s + 1);
        }
    }
}

TEST_F(ChannelTransferTest, AdjustablesGoOnlyWhenAdjustableButAreAlwaysAsked)
{
    TeachStore();
    TChannel cout;
    FillSampleChannel(cout, ctCOUT);
    // All four flags are cleared, so there is nothing adjustable to send.
    cout.Adjustable = {false, false, false, false};
    SendChannelToMaster(*link, cout, progress);
    EXPECT_FALSE(SendChannelAdjustables(*link, cout, progress));
    EXPECT_EQ(Requests(cmdAdjustables), 0);
    TChannel read(ctCOUT);
    read.SetId(cout.GetId());
    ReceiveChannelFromMaster(*link, read, progress);
    // Reading asks for the adjustable values even though none were sent.
    EXPECT_EQ(Requests(cmdGetAdjustables), 1);
    EXPECT_NO_THROW(cout.Verify(read, false));
    EXPECT_ANY_THROW(cout.Verify(read, true));   // the master had none: zeros

    TChannel vin;
    FillSampleChannel(vin, ctVIN);
    SendChannelToMaster(*link, vin, progress);
    EXPECT_TRUE(SendChannelAdjustables(*link, vin, progress));
    const TIDPMsg sent = RequestsOf(cmdAdjustables).back();
    // The channel id comes first, then the minimum at offset 4 and the maximum at offset 6. 200
    // and 3900 are the sample VIN values.
    EXPECT_EQ(sent.GetDataLength(), 8);
    EXPECT_EQ(sent.GetWord(4), 200);
    EXPECT_EQ(sent.GetWord(6), 3900);
    TChannel readVin(ctVIN);
    readVin.SetId(vin.GetId());
    ReceiveChannelFromMaster(*link, readVin, progress);
    EXPECT_EQ(readVin.AdjMin, 200);
    EXPECT_EQ(readVin.AdjMax, 3900);

    // A DIN channel is one exchange either way.
    TChannel din;
    FillSampleChannel(din, ctDIN);
    // A DIN channel sends no adjustables.
    EXPECT_FALSE(SendChannelAdjustables(*link, din, progress));
    // Clearing the first flag is enough to make VIN send nothing.
    vin.Adjustable[0] = false;
    EXPECT_FALSE(SendChannelAdjustables(*link, vin, progress));
}

TEST_F(ChannelTransferTest, J1939OutputsTakeTheSourceAddressOfTheirModule)
{
    TeachStore();
    TChannel sent;
    FillSampleChannel(sent, ctJAOUT);
    OneModuleOwner owner(sent.GetModuleId());
    owner.module.SenderAddress = 0x42;
    sent.SetApplInfo(&owner);
    // Sending takes the J1939 source address from the module the owner finds.
    SendChannelToMaster(*link, sent, progress);
    EXPECT_EQ(sent.GetJ1939SourceAddress(), 0x42);
    // J1939Id travels as a 32-bit value at offset 56 of the channel message.
    EXPECT_EQ(RequestsOf(cmdChannel).back().GetLongInt(56), static_cast<int32_t>(sent.J1939Id));

    // What the master sends back gives its module the address.
    owner.module.SenderAddress = 0;
    TChannel read(ctJAOUT);
    read.SetId(sent.GetId());
    read.SetApplInfo(&owner);
    ReceiveChannelFromMaster(*link, read, progress);
    EXPECT_EQ(owner.module.SenderAddress, 0x42);
    EXPECT_NO_THROW(sent.Verify(read, true));
}

TEST_F(ChannelTransferTest, RequestsCarryTheCodeAndTheChannelIdAt16)
{
    TMasterCodeCheck check;
    check.Code = "Beta";
    check.CommandsWithCode = {cmdGetChannel, cmdGetChannelFunction, cmdGetAdjustables};
    // The master accepts the listed commands only when they carry the code "Beta", and Refused
    // counts the requests it turns away.
    TeachCodeCheck(Master(), check);
    TeachStore();
    TAppCodeList codes;
    codes.Add("Alpha");
    codes.Add("Beta");
    // Alpha is in the table too, and the test expects at least one refusal.
    AppCodeTable.FillFromCodes(codes);
    TChannel sent;
    FillSampleChannel(sent, ctPWM);
    SendChannelToMaster(*link, sent, progress);
    SendChannelAdjustables(*link, sent, progress);
    TChannel read(ctPWM);
    read.SetId(sent.GetId());
    ReceiveChannelFromMaster(*link, read, progress);
    EXPECT_NO_THROW(sent.Verify(read, true));
    EXPECT_GT(check.Refused, 0);
    // The sum of all code-entry prompts must be zero, because the table supplies the codes.
    EXPECT_EQ(codeEntry.askedForAnyCode + int(codeEntry.askedForCodes.size() + codeEntry.askedForTransforms.size()), 0);   // never asked
    for (uint16_t command : {cmdGetChannel, cmdGetAdjustables})
        for (const TIDPMsg& request : RequestsOf(command)) {
            // Get requests are 20 bytes with the channel id at 16. Function requests are 22 bytes
            // with the state at 20.
            EXPECT_EQ(request.GetDataLength(), 20);
            EXPECT_EQ(request.GetLongInt(16), sent.GetId());
        }
    int state = 1;
    for (const TIDPMsg& request : RequestsOf(cmdGetChannelFunction)) {
        EXPECT_EQ(request.GetDataLength(), 22);
        // Refused requests are skipped. The accepted ones must name states 1 to 8 in order, so
        // state ends at 9.
        if (check.Accepts(request)) {
            EXPECT_EQ(request.GetWord(20), state++);
        }
    }
    EXPECT_EQ(state, 9);
}

TEST_F(ChannelTransferTest, BelowProtocol602TheIacFunctionComesInsideTheChannel)
{
    TeachStore();
    TChannel sent;
    FillSampleChannel(sent, ctIAC);
    // The master keeps the older layout, with the lists of state 0 inside.
    TIDPMsg old(cmdChannel);
    old.SetLongInt(0, sent.GetId());
    // Builds the channel message as protocol 601 would, with only the header and kind fields, and
    // stores it so the master returns that layout.
    TChannelMsgWriter writer(sent, old, 601);
    channel_layouts::Header(writer, sent);
    channel_layouts::KindFields(writer, sent);
    store.Channels[sent.GetId()].ChannelData.assign(old.Data().begin(), old.Data().end());
    // Both 6.0 and 6.1 count as older than 6.02.
    for (TVersion protocol : {TVersion(6, 0), TVersion(6, 1)}) {
        ConnectedIdpVersion = protocol;
        TChannel read(ctIAC);
        read.SetId(sent.GetId());
        // Set beforehand so the test shows that the receive clears it.
        read.MultiState = true;
        ReceiveChannelFromMaster(*link, read, progress);
        EXPECT_FALSE(read.MultiState);
        // Compared as single-state, then restored so the 6.02 send below goes out multistate.
        sent.MultiState = false;
        EXPECT_NO_THROW(sent.Verify(read, true));
        sent.MultiState = true;
    }
    EXPECT_EQ(Requests(cmdGetChannelFunction), 0);

    // From 6.02 the function is asked per state.
    ConnectedIdpVersion = TVersion(6, 2);
    SendChannelToMaster(*link, sent, progress);
    TChannel read(ctIAC);
    read.SetId(sent.GetId());
    ReceiveChannelFromMaster(*link, read, progress);
    // From 6.02, a multistate IAC channel asks for eight state functions.
    EXPECT_EQ(Requests(cmdGetChannelFunction), 8);
    EXPECT_NO_THROW(sent.Verify(read, true));
}

TEST_F(ChannelTransferTest, RefusalsOfTheMaster)
{
    bool refuseAdjustables = false;
    // Answers with peGetNotAllowed only for get-adjustables once refuseAdjustables is set, and
    // returns nothing for every other request.
    Master().AddHandler([&](const TIDPMsg& request) -> std::optional<TIDPMsg> {
        if (!refuseAdjustables || request.GetCommand() != cmdGetAdjustables)
            return std::nullopt;
        TIDPMsg error(cmdError);
        error.SetWord(0, peGetNotAllowed);
        return error;
    });
    TeachStore();
    TChannel sent;
    FillSampleChannel(sent, ctCOUT);
    TChannel read(ctCOUT);
    read.SetId(sent.GetId());

    // Unknown channel.
    EXPECT_EQ(Failure([&] { ReceiveChannelFromMaster(*link, read, progress); }), GetError("channel ", read));

    // The channel known, but not the function of its states.
    store.Channels[sent.GetId()].ChannelData.clear();
    SendChannelToMaster(*link, sent, progress);
    // The channel stays stored, but the function of state 3 is missing.
    store.Channels[sent.GetId()].FunctionData.erase(3);
    EXPECT_EQ(Failure([&] { ReceiveChannelFromMaster(*link, read, progress); }),
              GetError("function for channel ", read));
    EXPECT_EQ(read.Dither, sent.Dither);   // what was read before stays

    // The adjustable values refused.
    SendChannelToMaster(*link, sent, progress);
    // Refusals start only now, after the channel and its functions were stored again.
    refuseAdjustables = true;
    TChannel again(ctCOUT);
    again.SetId(sent.GetId());
    EXPECT_EQ(Failure([&] { ReceiveChannelFromMaster(*link, again, progress); }),
              GetError("adjustables for channel ", again));
    // Comparing without adjustables passes: the channel and functions were read before the
    // refusal.
    EXPECT_NO_THROW(sent.Verify(again, false));

    // The master refuses to take the channel: three tries, then its text.
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, peSendNotAllowed}, 3);
    EXPECT_EQ(Failure([&] { SendChannelToMaster(*link, sent, progress); }),
              "comm: " + ProtocolErrorText(peSendNotAllowed));
    // A function of an unknown channel.
    store.Channels.clear();
    // One delay fault, then three error replies.
    Master().InjectFault({TFaultKind::Delay, 0}, 1);
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, peInvalidChannel}, 3);
    EXPECT_EQ(Failure([&] { SendChannelToMaster(*link, sent, progress); }),
              "comm: " + ProtocolErrorText(peInvalidChannel));
}

TEST_F(ChannelTransferTest, RepliesForAnotherChannelOrCutShort)
{
    TeachStore();
    TChannel sent;
    FillSampleChannel(sent, ctFP);
    SendChannelToMaster(*link, sent, progress);
    SendChannelAdjustables(*link, sent, progress);
    TStoredChannel& stored = store.Channels[sent.GetId()];
    const std::vector<uint8_t> good = stored.ChannelData;
    const std::vector<uint8_t> goodAdjustables = stored.AdjustablesData;
    TChannel read(ctFP);
    read.SetId(sent.GetId());

    // Another channel's id.
    stored.ChannelData[0] ^= 1;
    EXPECT_EQ(Failure([&] { ReceiveChannelFromMaster(*link, read, progress); }),
              "comm: Invalid channel id " + std::to_string(sent.GetId() ^ 1) + " for channel \"" +
                  read.GetLocationText() + "\".");
    // Cut in the kind's fields.
    stored.ChannelData = good;
    // 80 bytes reach past the header but cut into the kind's fields.
    stored.ChannelData.resize(80);
    EXPECT_EQ(Failure([&] { ReceiveChannelFromMaster(*link, read, progress); }), "comm: Invalid data");
    // Cut before the id.
    stored.ChannelData.resize(2);
    EXPECT_EQ(Failure([&] { ReceiveChannelFromMaster(*link, read, progress); }), "comm: Invalid data");
    // Adjustables with the id only.
    stored.ChannelData = good;
    // Four bytes hold the channel id and nothing more.
    stored.AdjustablesData.resize(4);
    EXPECT_EQ(Failure([&] { ReceiveChannelFromMaster(*link, read, progress); }), "comm: Invalid data");
    stored.AdjustablesData = goodAdjustables;
    // Flipping byte 1 changes the id in the adjustables reply. Only the start of the message text
    // is checked.
    stored.AdjustablesData[1] ^= 1;
    EXPECT_EQ(Failure([&] { ReceiveChannelFromMaster(*link, read, progress); }).rfind("comm: Invalid channel id ", 0),
              0u);

    // A function cut inside its lists.
    TChannel dout;
    FillSampleChannel(dout, ctDOUT);
    dout.MultiState = false;
    SendChannelToMaster(*link, dout, progress);
    // The function of state 1 is cut to 9 bytes.
    store.Channels[dout.GetId()].FunctionData[1].resize(9);
    TChannel readDout(ctDOUT);
    readDout.SetId(dout.GetId());
    EXPECT_EQ(Failure([&] { ReceiveChannelFromMaster(*link, readDout, progress); }), "comm: Invalid data");

    // The function of another state than the one asked for.
    TChannel ssc;
    FillSampleChannel(ssc, ctSSC);
    SendChannelToMaster(*link, ssc, progress);
    // Byte 4 starts the state number in the function layout, so the reply for state 3 now names
    // state 5.
    store.Channels[ssc.GetId()].FunctionData[3][4] = 5;
    TChannel readSsc(ctSSC);
    readSsc.SetId(ssc.GetId());
    EXPECT_EQ(Failure([&] { ReceiveChannelFromMaster(*link, readSsc, progress); }), "comm: Invalid data");
    EXPECT_EQ(readSsc.List(1, oltLocking).Objects.size(), 1u);   // states before it are in
    EXPECT_TRUE(readSsc.List(2, oltLocking).Objects.empty());
}

TEST_F(ChannelTransferTest, AModemGivesTheChannelMessageThreeAttempts)
{
    TeachStore();
    // Marks the link as a modem connection at 28800.
    link->SetModemConnection(true, 28800);
    TChannel sent;
    FillSampleChannel(sent, ctDOUT);
    sent.MultiState = false;
    // Two attempts of three tries each fail, the third attempt gets through.
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, peSendNotAllowed}, 6);
    const int64_t start = NowMs();
    SendChannelToMaster(*link, sent, progress);
    // The failed attempts must take at least 6000 ms in all.
    EXPECT_GE(NowMs() - start, 6000);
    // Six refused tries plus the one that got through make seven.
    EXPECT_EQ(Requests(cmdChannel), 7);
    EXPECT_EQ(store.FunctionsReceived, 1);

    // Three failed attempts: the last failure propagates.
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, peSendNotAllowed}, 9);
    EXPECT_EQ(Failure([&] { SendChannelToMaster(*link, sent, progress); }), "comm: " + ProtocolErrorText(peSendNotAllowed));
    // Nine more tries, all refused: 7 + 9 = 16.
    EXPECT_EQ(Requests(cmdChannel), 16);

    // The function messages get no extra attempts.
    Master().InjectFault({TFaultKind::Delay, 0}, 1);
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, peSendNotAllowed}, 3);
    EXPECT_EQ(Failure([&] { SendChannelToMaster(*link, sent, progress); }), "comm: " + ProtocolErrorText(peSendNotAllowed));
    // The channel message sent in the step above plus three failed tries of the first function.
    EXPECT_EQ(Requests(cmdChannelFunction), 1 + 3);

    // Without a modem one attempt only.
    link->SetModemConnection(false, 0);
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, peSendNotAllowed}, 3);
    EXPECT_EQ(Failure([&] { SendChannelToMaster(*link, sent, progress); }), "comm: " + ProtocolErrorText(peSendNotAllowed));
    // The channel message from the step before, plus three tries now.
    EXPECT_EQ(Requests(cmdChannel), 16 + 1 + 3);
}

TEST_F(ChannelTransferTest, AbortBetweenSteps)
{
    bool abortOnChannel = false;
    // Aborts while a channel or get-channel request is being handled, and still lets the request
    // be answered.
    Master().AddHandler([&](const TIDPMsg& request) -> std::optional<TIDPMsg> {
        if (abortOnChannel && (request.GetCommand() == cmdChannel || request.GetCommand() == cmdGetChannel))
            progress.Abort();
        return std::nullopt;
    });
    TeachStore();
    TChannel sent;
    FillSampleChannel(sent, ctSSC);

    // Aborted before the first step, so nothing reaches the master.
    progress.Abort();
    EXPECT_EQ(Failure([&] { SendChannelToMaster(*link, sent, progress); }), "cancelled: Transmission aborted");
    // The adjustables step fails without raising anything; "(nothing raised)" is the text Failure
    // gives in that case.
    EXPECT_EQ(Failure([&] { SendChannelAdjustables(*link, sent, progress); }), "(nothing raised)");
    EXPECT_TRUE(Master().Requests().empty());
    // Clears the abort so the next transfer can start.
    progress.Restart();

    // Aborted while the channel message is on its way: it is taken, the functions do not go.
    abortOnChannel = true;
    EXPECT_EQ(Failure([&] { SendChannelToMaster(*link, sent, progress); }), "cancelled: Transmission aborted");
    // The master stored the channel before the abort took effect.
    EXPECT_EQ(store.ChannelsReceived, 1);
    EXPECT_EQ(Requests(cmdChannelFunction), 0);

    // The same on the way back.
    progress.Restart();
    TChannel read(ctSSC);
    read.SetId(sent.GetId());
    EXPECT_EQ(Failure([&] { ReceiveChannelFromMaster(*link, read, progress); }), "cancelled: Transmission aborted");
    // The state names from the channel reply are kept even though no functions were asked for.
    EXPECT_EQ(read.StateNames, sent.StateNames);
    EXPECT_EQ(Requests(cmdGetChannelFunction), 0);
}
