// Reading a whole application from the master-module emulator on the fake port
// and verifying it against the one the master was loaded with: the equal
// read-back, each field that makes two applications differ, the master's
// refusals and short replies, channels of kinds that cannot be read, the
// received date's repair, and the user's abort between steps.

#include "link/ApplicationReceive.h"

#include "ChannelSamples.h"
#include "CodeLinkFixture.h"
#include "MasterChannelStore.h"
#include "MasterCodeCheck.h"
#include "MasterIdentities.h"
#include "MasterModuleStore.h"

#include "link/ChannelTransfer.h"
#include "link/CommProgress.h"
#include "link/ModuleTransfer.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ChannelMsg.h"
#include "model/CodeTransform.h"
#include "model/DateTime.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"
#include "model/Version.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

// A 24-bit value that LoadMaster writes as bytes 0x45, 0x23, 0x01 at offsets 12 to 14 of the value
// reply.
constexpr int32_t StoredValue = 0x012345;

class ApplicationReceiveTest : public CodeLinkFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so Master() and link exist before any handler or answer is
        // taught.
        CodeLinkFixture::SetUp();
        // Sees each request before the master answers it; the user aborts
        // while the abortAtRequest-th is under way.
        Master().AddHandler([this](const TIDPMsg&) -> std::optional<TIDPMsg> {
            // The increment happens before the compare, so abortAtRequest = 0 never matches and no
            // abort happens.
            if (++requestsSeen == abortAtRequest) {
                progress.Abort();
                // The request count at the moment of the abort, which later lets the test check
                // that nothing more was asked.
                requestsAtAbort = Master().Requests().size();
            }
            // Returning no reply leaves the request to be answered as usual. This handler only
            // watches.
            return std::nullopt;
        });
        report = MasterOfType(mtHVQ);
        report.HoldsApplication = true;
        Master().SetAnswer(cmdIdentify, IdentifyReplyOf(report));
        check.Protocol = report.Protocol;
        // These are the requests the emulated master expects to carry the application code.
        check.CommandsWithCode = {cmdGetApplInfo, cmdGetModuleList, cmdGetChannelList, cmdGetModule,
                                  cmdGetFmiTexts,  cmdGetChannel,    cmdGetChannelFunction, cmdGetAdjustables};
        TeachCodeCheck(Master(), check);
        // OldMasterReceiveTest clears this in its constructor, before SetUp runs, so the stores
        // here stay empty for it.
        if (!loadStores)
            return;
        modules.Protocol = report.Protocol;
        TeachModuleCommands(Master(), modules);
        TeachChannelCommands(Master(), channels);
        BuildOriginal();
        LoadMaster();
    }
    void TearDown() override
    {
        // ConnectedIdpVersion is global, so it is put back to 1.0 for whatever runs next.
        ConnectedIdpVersion = TVersion(1, 0);
        CodeLinkFixture::TearDown();
    }

    void BuildOriginal()
    {
        // Cleared because several tests call TearDown and SetUp again inside a loop.
        original.Clear();
        // Two modules (the master as number 0, an expansion as number 1) and six channels. The
        // progress counts in the first test are built from these numbers.
        TModule* master = original.AddModule(MakeModuleId(mtHVQ, 0));
        master->Name1 = "Hauptmodul";
        master->CycleTime = 25;
        TModule* expansion = original.AddModule(MakeModuleId(mtGJF2, 1));
        expansion->Name1 = "Motor";
        expansion->PwmFrequency = 350;
        expansion->FmiTexts[0][0] = "Über Bereich";
        struct Sample {
            uint8_t Kind;
            uint8_t Number;
        };
        for (Sample s : {Sample{ctVIN, 1}, Sample{ctVIN, 2}, Sample{ctDOUT, 4}, Sample{ctECNT, 0}, Sample{ctMEM, 2},
                         Sample{ctSSC, 0}}) {
            auto channel = std::make_unique<TChannel>(s.Kind);
            FillSampleChannel(*channel, s.Kind, s.Number);
            original.AddChannel(std::move(channel));
        }
        original.Description = "Kran Süd";
        original.Version = TVersion(2, 7);
        original.Comment = "Second crane";
        original.Language1 = 1;
        original.Language2 = 3;
        original.DefaultLanguage = 1;
        original.AllowFunctionTab = false;
        original.LatestChangeKeyId = "KEY-0042";
        original.LatestChangeKeyLabel = "Service";
    }

    // Sends the original's modules and channels into the emulator's stores and
    // teaches it the lists, the application info and the stored values.
    void LoadMaster()
    {
        // While the original is being sent, the global protocol is the master's, so the messages
        // use its layout. It is put back to 1.0 at the end.
        ConnectedIdpVersion = report.Protocol;
        THeadlessCommProgress sending;
        std::vector<uint8_t> moduleList;
        for (const auto& module : original.Modules()) {
            SendModuleToMaster(*link, *module, sending);
            // Each module id becomes two bytes in the list, low byte first.
            moduleList.push_back(uint8_t(module->GetId()));
            moduleList.push_back(uint8_t(module->GetId() >> 8));
        }
        std::vector<uint8_t> channelList;
        for (const auto& channel : original.Channels()) {
            SendChannelToMaster(*link, *channel, sending);
            SendChannelAdjustables(*link, *channel, sending);
            // Each channel id becomes four bytes, low byte first, for shifts 0, 8, 16 and 24.
            for (int shift = 0; shift < 32; shift += 8)
                channelList.push_back(uint8_t(uint32_t(channel->GetId()) >> shift));
        }
        Master().SetAnswer(cmdGetModuleList, TIDPMsg::CreateWithData(cmdModuleList, moduleList));
        Master().SetAnswer(cmdGetChannelList, TIDPMsg::CreateWithData(cmdChannelList, channelList));
        // These raw date bytes read back as 2021-06-15 09:30:05.
        Master().SetAnswer(cmdGetApplInfo, ApplInfoReply(original, 21, 6, 15, 9, 30, 5));
        TIDPMsg value(cmdGetValue);
        value.SetDataLength(15);
        // The value reply holds a 16-bit whole count at offset 10 and the three-byte stored value
        // at offset 12, 15 bytes in all.
        value.SetSmallInt(10, 0x2345);
        value.SetByte(12, uint8_t(StoredValue));
        value.SetByte(13, uint8_t(StoredValue >> 8));
        value.SetByte(14, uint8_t(StoredValue >> 16));
        Master().SetAnswer(cmdGetValue, value);
        ConnectedIdpVersion = TVersion(1, 0);
    }

    // The application info as the master answers it (cmdApplInfo), with the
    // date of the latest change as raw bytes.
    static TIDPMsg ApplInfoReply(const TApplInfo& appl, uint8_t year, uint8_t month, uint8_t day, uint8_t hour,
                                 uint8_t minute, uint8_t second)
    {
        // Layout of the 376 bytes: transform 0–15, description at 16, version at 36/37, comment at
        // 38, key id at 294, key label at 334, date 366–371, then both languages, the default
        // language and the function-tab flag at 372–375.
        TIDPMsg reply(cmdApplInfo);
        reply.SetDataLength(376);
        for (uint16_t i = 0; i < 16; ++i)
            reply.SetByte(i, appl.CodeTransform[i]);
        reply.SetOemString(16, appl.Description);
        reply.SetByte(36, uint8_t(appl.Version.Major()));
        reply.SetByte(37, uint8_t(appl.Version.Minor()));
        reply.SetOemString(38, appl.Comment);
        reply.SetOemString(294, appl.LatestChangeKeyId);
        reply.SetOemString(334, appl.LatestChangeKeyLabel);
        const uint8_t date[] = {year, month, day, hour, minute, second};
        for (uint16_t i = 0; i < 6; ++i)
            reply.SetByte(366 + i, date[i]);
        reply.SetByte(372, appl.Language1);
        reply.SetByte(373, appl.Language2);
        reply.SetByte(374, appl.DefaultLanguage);
        reply.SetByte(375, appl.AllowFunctionTab ? 1 : 0);
        return reply;
    }

    static TIDPMsg Refusal(uint16_t code)
    {
        // An error reply that carries the protocol error code as a word at offset 0.
        TIDPMsg refusal(cmdError);
        refusal.SetWord(0, code);
        return refusal;
    }

    void Receive(bool verifyMode = false, const std::string& caption = {})
    {
        // Reads the whole application from the master through link into `received`, reporting to
        // the fixture's progress.
        ReceiveApplicationFromMaster(*link, received, progress, verifyMode, caption);
    }

    int Requests(uint16_t command) { return Master().RequestCount(command); }

    // The stores of a master from protocol 6.00 hold the original application.
    bool loadStores = true;
    TMasterReport report;
    TMasterCodeCheck check;
    TMasterModuleStore modules;
    TMasterChannelStore channels;
    TApplInfo original;
    TApplInfo received;
    THeadlessCommProgress progress;
    int abortAtRequest = 0;
    int requestsSeen = 0;
    size_t requestsAtAbort = 0;
};

std::vector<uint8_t> ChannelList(const std::vector<TChannelId>& ids)
{
    // Encodes channel ids as LoadMaster does: four bytes each, low byte first.
    std::vector<uint8_t> list;
    for (TChannelId id : ids)
        for (int shift = 0; shift < 32; shift += 8)
            list.push_back(uint8_t(uint32_t(id) >> shift));
    return list;
}

std::string Failure(const std::function<void()>& fn)
{
    // The first catch that matches decides the prefix, so the order of these catches sets the
    // label an exception gets. Exceptions of other types are not caught here.
    try {
        fn();
    } catch (const EOperationCancelled& e) {
        return "cancelled: " + e.Message();
    } catch (const EAppCodeError& e) {
        return "code: " + e.Message();
    } catch (const EVerifyError& e) {
        return "verify: " + e.Message();
    } catch (const EGetError& e) {
        return "get: " + e.Message();
    } catch (const ECommError& e) {
        return "comm: " + e.Message();
    }
    return "(nothing raised)";
}

} // namespace

TEST_F(ApplicationReceiveTest, WholeApplicationIsReadAndVerifiesEqual)
{
    // The leftover description and the false flags show that a read overwrites the first and sets
    // both flags.
    received.Description = "left over";
    received.Saved = received.Sent = false;
    Receive();
    ASSERT_EQ(received.GetModuleCount(), 2u);
    ASSERT_EQ(received.GetChannelCount(), 6u);
    EXPECT_TRUE(VerifyApplication(original, received));
    EXPECT_EQ(received.Description, "Kran Süd");
    EXPECT_EQ(received.Comment, "Second crane");
    EXPECT_EQ(received.LatestChangeKeyId, "KEY-0042");
    EXPECT_EQ(received.LatestChangeKeyLabel, "Service");
    EXPECT_EQ(received.GetModule(1)->FmiTexts[0][0], "Über Bereich");
    EXPECT_TRUE(received.Saved);
    EXPECT_TRUE(received.Sent);
    EXPECT_EQ(DecodeDateTime(received.LatestChangeDate), (TDateTimeParts{2021, 6, 15, 9, 30, 5, 0}));
    // Only the counting and memory channels ask for their stored value.
    EXPECT_EQ(Requests(cmdGetValue), 2);
    // Both parts of the stored value: the whole count (a counter's value) and
    // the 24.8 value.
    for (const auto& channel : received.Channels()) {
        // Only ECNT and MEM channels are expected to carry the stored value and the whole count.
        // Every other kind must stay at 0.
        const bool stores = channel->Kind == ctECNT || channel->Kind == ctMEM;
        EXPECT_EQ(channel->MeasuredValue, stores ? StoredValue : 0) << ChannelKindAbbrevs[channel->Kind];
        EXPECT_EQ(channel->MeasuredInt, stores ? 0x2345 : 0) << ChannelKindAbbrevs[channel->Kind];
    }
    // Channels twice, modules once, then the four fixed steps: all reached.
    EXPECT_EQ(progress.Max(), 6 * 2 + 2 + 4);
    EXPECT_EQ(progress.Position(), 6 * 2 + 2 + 2);
    EXPECT_EQ(progress.Caption(), "Receiving stored values...");
    EXPECT_FALSE(progress.Sending());
}

TEST_F(ApplicationReceiveTest, GivenCaptionStandsForEveryPhase)
{
    progress.SetProgressMax(99);
    progress.StepProgress(5);
    // In verify mode the read starts with position 5 and maximum 99 already set by the caller.
    Receive(true, "Verifying...");
    EXPECT_EQ(progress.Caption(), "Verifying...");
    // In verify mode the send's progress goes on: no reset, no new maximum.
    EXPECT_EQ(progress.Max(), 99);
    // The read adds its steps on top of the caller's 5, ending at 24, still under the maximum of
    // 99.
    EXPECT_EQ(progress.Position(), 5 + 3 + 2 + 1 + 6 + 1 + 6);
}

TEST_F(ApplicationReceiveTest, EachDifferenceIsNamed)
{
    Receive();
    struct Case {
        std::function<void(TApplInfo&)> Change;
        std::string Text;
    };
    const std::vector<Case> cases = {
        {[](TApplInfo& a) { a.CodeTransform[3] ^= 1; }, "Verify error, application: Application code"},
        {[](TApplInfo& a) { a.Description = "Kran Nord"; }, "Verify error, application: Description"},
        {[](TApplInfo& a) { a.Version = TVersion(2, 8); }, "Verify error, application: Version"},
        {[](TApplInfo& a) { a.Comment.clear(); }, "Verify error, application: Comment"},
        {[](TApplInfo& a) { a.Language1 = 0; }, "Verify error, application: Language 1"},
        {[](TApplInfo& a) { a.Language2 = 0; }, "Verify error, application: Language 2"},
        {[](TApplInfo& a) { a.DefaultLanguage = 0; }, "Verify error, application: Default language"},
        {[](TApplInfo& a) { a.AllowFunctionTab = true; }, "Verify error, application: Allow func tab"},
        {[](TApplInfo& a) { a.RemoveModule(a.GetModule(1)); }, "Verify error, application: Module count"},
        {[](TApplInfo& a) { a.RemoveChannel(a.GetChannel(0)); }, "Verify error, application: Channel count"},
    };
    // Each case reads a fresh copy and changes exactly one field, so the error must name that
    // field.
    for (const Case& c : cases) {
        ASSERT_NO_THROW(Receive());
        c.Change(received);
        EXPECT_EQ(Failure([&] { VerifyApplication(original, received); }), "verify: " + c.Text);
    }
    // Module and channel differences are reported by the module and channel.
    Receive();
    received.GetModule(0)->CycleTime = 26;
    // rfind with position 0 checks for a prefix: only the start of the message is fixed, and the
    // rest names the module.
    EXPECT_EQ(Failure([&] { VerifyApplication(original, received); }).rfind("verify: Verify error, module ", 0), 0u);
    Receive();
    received.GetChannel(2)->Name1 = "Other";
    EXPECT_EQ(Failure([&] { VerifyApplication(original, received); }).rfind("verify: Verify error, channel", 0), 0u);
}

TEST_F(ApplicationReceiveTest, LatestChangeIsNotCompared)
{
    Receive();
    received.LatestChangeKeyLabel = "Someone else";
    received.LatestChangeKeyId = "KEY-9999";
    // The date is shifted as well, so all three latest-change fields differ and verification still
    // passes.
    received.LatestChangeDate += 3;
    EXPECT_TRUE(VerifyApplication(original, received));
}

TEST_F(ApplicationReceiveTest, MasterWithoutApplicationIsRefusedOutsideVerifyMode)
{
    report.HoldsApplication = false;
    Master().SetAnswer(cmdIdentify, IdentifyReplyOf(report));
    // Without an application, a normal read stops before asking for the channel list.
    EXPECT_EQ(Failure([&] { Receive(); }),
              "get: Invalid application. Please send a valid application to the VEXA system and try again.");
    EXPECT_EQ(Requests(cmdGetChannelList), 0);
    // In verify mode the same master is read in full, and all six channels arrive.
    EXPECT_NO_THROW(Receive(true, "Verifying..."));
    EXPECT_EQ(received.GetChannelCount(), 6u);
}

TEST_F(ApplicationReceiveTest, RefusalsAndShortRepliesLeaveTheApplicationCleared)
{
    TIDPMsg shortInfo = ApplInfoReply(original, 21, 6, 15, 9, 30, 5);
    // Cut to 300 bytes, the reply ends before the key label (334) and the date (366). This is
    // reported as a comm error with the protocol text, not as a get error.
    shortInfo.SetDataLength(300);
    struct Case {
        uint16_t Request;
        TIDPMsg Reply;
        std::string Text;
    };
    const std::vector<Case> cases = {
        {cmdGetChannelList, Refusal(peInvalidData), "get: An error occured when receiving channels."},
        {cmdGetModuleList, Refusal(peInvalidData), "get: An error occured when receiving modules."},
        {cmdGetModuleList, TIDPMsg(cmdChannelList), "get: An error occured when receiving modules."},
        {cmdGetApplInfo, Refusal(peInvalidData), "get: An error occured when receiving application info."},
        {cmdGetApplInfo, shortInfo, "comm: " + ProtocolErrorText(peInvalidData)},
    };
    for (const Case& c : cases) {
        // TearDown and SetUp give each case a freshly taught master and an empty `received`.
        TearDown();
        SetUp();
        Master().SetAnswer(c.Request, c.Reply);
        EXPECT_EQ(Failure([&] { Receive(); }), c.Text) << c.Request;
        EXPECT_TRUE(received.IsEmpty());
        EXPECT_EQ(received.Description, "");
    }
}

TEST_F(ApplicationReceiveTest, WrongCodeOnTheChannelListIsAnApplicationCodeError)
{
    // With a code the read does not send, the master refuses the coded requests. The channel list
    // is refused first, so the module list is never asked for.
    check.Code = "GEHEIM";
    EXPECT_EQ(Failure([&] { Receive(); }), "code: Invalid application code.");
    EXPECT_GT(check.Refused, 0);
    EXPECT_EQ(Requests(cmdGetModuleList), 0);
    EXPECT_TRUE(received.IsEmpty());
}

TEST_F(ApplicationReceiveTest, UnreadableChannelKindsAreRefused)
{
    struct Case {
        uint8_t Kind;
        std::string Text;
    };
    for (const Case& c :
         {Case{ctDFIN, "get: Application contains at least one channel of type 'Directional frequency input' which "
                       "is not supported. Please use VEXAdevelop 2.04."},
          Case{ctPCNT, "get: Application contains at least one channel of type 'Pulse counter' which is not "
                       "supported. Please use VEXAdevelop 2.04."}}) {
        // The list holds only this one channel, of a kind the read refuses to handle.
        const TChannelId id = MakeChannelId(c.Kind, mtHVQ, 0, 1);
        std::vector<uint8_t> list;
        for (int shift = 0; shift < 32; shift += 8)
            list.push_back(uint8_t(uint32_t(id) >> shift));
        Master().SetAnswer(cmdGetChannelList, TIDPMsg::CreateWithData(cmdChannelList, list));
        EXPECT_EQ(Failure([&] { Receive(); }), c.Text);
        EXPECT_TRUE(received.IsEmpty());
    }
}

TEST_F(ApplicationReceiveTest, ReceivedDateIsRepaired)
{
    struct Case {
        uint8_t Year, Month, Day, Hour, Minute, Second;
        TDateTimeParts Expected;
    };
    // Repair examples: year 95 becomes 1995 and 91 becomes 1991, but 90 becomes 2090 and 5 becomes
    // 2005. Month 13 or 0 becomes 1. Day 0, 32 or Feb 31 becomes 1. Hour 24, minute 60 and second
    // 60 become 0. A real Feb 29, 2000 is kept.
    for (const Case& c : {Case{95, 13, 0, 24, 60, 60, {1995, 1, 1, 0, 0, 0, 0}},
                          Case{5, 0, 32, 23, 59, 59, {2005, 1, 1, 23, 59, 59, 0}},
                          Case{90, 12, 31, 12, 0, 1, {2090, 12, 31, 12, 0, 1, 0}},
                          Case{91, 2, 31, 8, 15, 0, {1991, 2, 1, 8, 15, 0, 0}},
                          Case{0, 2, 29, 0, 0, 0, {2000, 2, 29, 0, 0, 0, 0}}}) {
        Master().SetAnswer(cmdGetApplInfo, ApplInfoReply(original, c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second));
        Receive();
        EXPECT_EQ(DecodeDateTime(received.LatestChangeDate), c.Expected) << int(c.Year);
    }
}

TEST_F(ApplicationReceiveTest, AbortBetweenStepsStopsAndClears)
{
    struct Case {
        std::string AbortAt;
        uint16_t NotAsked;
    };
    // The abort is looked at before the next request; the identification and
    // the stored values run to their end.
    const std::string firstChannel = original.GetChannel(0)->GetDisplayName();
    // Each case aborts when the progress shows the given text, and then expects the next step's
    // request never to be sent.
    for (const Case& c : {Case{"Checking compatibility...", cmdGetChannelList}, Case{"Channels", cmdGetModuleList},
                          Case{"Modules", cmdGetModule}, Case{original.GetModule(0)->GetFullCaption(), cmdGetChannel},
                          Case{firstChannel, cmdGetApplInfo}}) {
        TearDown();
        SetUp();
        // Restart clears the aborted state left by the previous case.
        progress.Restart();
        progress.OnMessage = [&](const std::string& text) {
            if (text == c.AbortAt)
                progress.Abort();
        };
        EXPECT_EQ(Failure([&] { Receive(); }), "cancelled: Transmission aborted") << c.AbortAt;
        EXPECT_EQ(Requests(c.NotAsked), 0) << c.AbortAt;
        EXPECT_TRUE(received.IsEmpty());
    }
}

TEST_F(ApplicationReceiveTest, AbortTakenDuringAnyRequestEndsTheReadThere)
{
    // Every request of a read, the stored values and the last one included:
    // an abort taken while one is under way asks for nothing more and leaves
    // no application, however far the read had come.
    requestsSeen = 0;
    // A first full read counts the requests of a whole application, giving the range for k.
    Receive();
    const int total = requestsSeen;
    // More than ten requests means the loop reaches into several phases of the read, not only the
    // first.
    ASSERT_GT(total, 10);
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("abort during request " + std::to_string(k) + " of " + std::to_string(total));
        progress.Restart();
        requestsSeen = 0;
        abortAtRequest = k;
        EXPECT_EQ(Failure([&] { Receive(); }), "cancelled: Transmission aborted");
        abortAtRequest = 0;
        // The master's request log is not cleared between reads, so comparing it with the size
        // recorded at the abort shows that not one request followed.
        EXPECT_EQ(Master().Requests().size(), requestsAtAbort);
        EXPECT_TRUE(received.IsEmpty());
    }
}

TEST_F(ApplicationReceiveTest, BrokenChannelListIsRefused)
{
    const TChannelId vin = MakeChannelId(ctVIN, mtHVQ, 0, 1);
    // Cases: a duplicated id, a module number (7) the list does not hold, module type 40, an
    // unknown kind (39), and module type 11.
    for (const std::vector<TChannelId>& ids :
         {std::vector<TChannelId>{vin, vin}, std::vector<TChannelId>{MakeChannelId(ctVIN, mtHVQ, 7, 1)},
          std::vector<TChannelId>{MakeChannelId(ctVIN, 40, 0, 1)},
          // A kind or a module type this program does not know.
          std::vector<TChannelId>{MakeChannelId(39, mtHVQ, 0, 1)},
          std::vector<TChannelId>{MakeChannelId(ctVIN, 11, 0, 1)}}) {
        Master().SetAnswer(cmdGetChannelList, TIDPMsg::CreateWithData(cmdChannelList, ChannelList(ids)));
        EXPECT_EQ(Failure([&] { Receive(); }), "get: An error occured when receiving channels.");
        EXPECT_TRUE(received.IsEmpty());
    }
}

TEST_F(ApplicationReceiveTest, ChannelOfAModuleTheModuleListLacksIsRefused)
{
    // The master answers for each channel, but one of a module its module list
    // does not hold (of another type, or another number of a listed type)
    // would make the application a file that no one can open.
    const TChannelId vin = MakeChannelId(ctVIN, mtHVQ, 0, 1);
    // A GJA channel, whose type is not listed at all, and a GJF2 channel on number 2 while only
    // number 1 is listed.
    for (const TChannelId stray : {MakeChannelId(ctDOUT, mtGJA, 0, 2), MakeChannelId(ctDOUT, mtGJF2, 2, 4)}) {
        TChannel channel(ctDOUT);
        FillSampleChannel(channel, ctDOUT);
        channel.SetId(stray);
        // The stray channel is stored in the emulator under the master's protocol, so the master
        // can answer for it.
        ConnectedIdpVersion = report.Protocol;
        THeadlessCommProgress sending;
        SendChannelToMaster(*link, channel, sending);
        SendChannelAdjustables(*link, channel, sending);
        ConnectedIdpVersion = TVersion(1, 0);
        Master().SetAnswer(cmdGetChannelList, TIDPMsg::CreateWithData(cmdChannelList, ChannelList({vin, stray})));
        EXPECT_EQ(Failure([&] { Receive(); }), "get: An error occured when receiving channels.");
        EXPECT_TRUE(received.IsEmpty());
    }
}

TEST_F(ApplicationReceiveTest, ModuleListedTwiceOrOfAnUnknownTypeIsRefused)
{
    // Each entry is two bytes, low byte first, as LoadMaster writes them. The first list names the
    // master twice.
    const std::vector<std::vector<uint8_t>> lists = {
        {0, uint8_t(mtHVQ), 0, uint8_t(mtHVQ)},
        // Type 11 follows the last known type, WYK2 (10).
        {0, uint8_t(mtHVQ), 0, 11},
    };
    for (const std::vector<uint8_t>& list : lists) {
        Master().SetAnswer(cmdGetModuleList, TIDPMsg::CreateWithData(cmdModuleList, list));
        EXPECT_EQ(Failure([&] { Receive(); }), "get: An error occured when receiving modules.");
        // The list is rejected before any module info is requested.
        EXPECT_EQ(Requests(cmdGetModuleInfo), 0);
        EXPECT_TRUE(received.IsEmpty());
    }
}

// A master below protocol 6.00: requests without a code, the channels as
// per-kind forms, the older application info with its scrambled code, the
// languages asked for apart, the stored value at 10.
class OldMasterReceiveTest : public ApplicationReceiveTest {
protected:
    // Set in the constructor so that it holds before the base SetUp checks it.
    OldMasterReceiveTest() { loadStores = false; }

    void SetUp() override
    {
        ApplicationReceiveTest::SetUp();
        // The base SetUp taught identification for the newer protocol, so it is taught again here
        // at 5.00.
        report.Protocol = TVersion(5, 0);
        Master().SetAnswer(cmdIdentify, IdentifyReplyOf(report));
        check.Protocol = report.Protocol;
        vin.Kind = ctVIN;
        FillSampleChannel(vin, ctVIN, 1);
        FillSampleChannel(mem, ctMEM, 0);
        // The master lists itself, the module of both channels; its form holds
        // only the id and empty names.
        const auto masterId = uint16_t(MakeModuleId(mtHVQ, 0));
        modules.Protocol = report.Protocol;
        // The master's module form is 34 zero bytes.
        modules.Modules[masterId].ModuleData.assign(34, 0);
        TeachModuleCommands(Master(), modules);
        const uint8_t moduleList[] = {uint8_t(masterId), uint8_t(masterId >> 8)};
        Master().SetAnswer(cmdGetModuleList, TIDPMsg::CreateWithData(cmdModuleList, moduleList, 2));
        Master().SetAnswer(cmdGetChannelList,
                           TIDPMsg::CreateWithData(cmdChannelList, ChannelList({vin.GetId(), mem.GetId()})));
        Master().AddHandler([this](const TIDPMsg& request) -> std::optional<TIDPMsg> {
            if (request.GetCommand() != cmdGetChannel)
                return std::nullopt;
            // Any id other than vin's is answered with the memory channel.
            const TChannel& asked = request.GetLongInt(0) == vin.GetId() ? vin : mem;
            TIDPMsg form = CreateChannelMsg(asked);
            // The reply carries the per-kind form command instead of the usual channel message.
            form.SetCommand(ChannelKindFormIds[asked.Kind]);
            // The memory channel's form ends behind its names and limits.
            if (asked.Kind == ctMEM)
                form.SetDataLength(56);
            return form;
        });
        TIDPMsg info(cmdApplInfo);
        info.SetDataLength(338);
        // "ABC123" padded with zeros to 15 bytes and scrambled. The read must yield both the plain
        // text and its transform.
        std::vector<uint8_t> code = {'A', 'B', 'C', '1', '2', '3'};
        code.resize(15, 0);
        const std::vector<uint8_t> scrambled = ScrambleBytes(code);
        for (uint16_t i = 0; i < 15; ++i)
            info.SetByte(i, scrambled[i]);
        // Longer than the field, so the read keeps only "Alte Anlage mit lan", which is 19
        // characters.
        info.SetOemString(16, "Alte Anlage mit langem Namen");
        info.SetByte(36, 1);
        info.SetByte(37, 4);
        info.SetOemString(38, "Old comment");
        // Six raw key bytes that read back as the hex text "0A1B2C3D4E5F".
        const uint8_t key[] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
        for (uint16_t i = 0; i < 6; ++i)
            info.SetByte(294 + i, key[i]);
        info.SetOemString(300, "Werkstatt");
        // Year 99 reads as 1999, giving 1999-12-24 18:05:00.
        const uint8_t date[] = {99, 12, 24, 18, 5, 0};
        for (uint16_t i = 0; i < 6; ++i)
            info.SetByte(332 + i, date[i]);
        Master().SetAnswer(cmdGetApplInfo, info);
        // This master answers the languages in a request of their own.
        const uint8_t languages[] = {2, 4};
        Master().SetAnswer(cmdGetLanguages, TIDPMsg::CreateWithData(cmdLanguages, languages, 2));
        TIDPMsg value(cmdGetValueOld);
        value.SetDataLength(13);
        // Bytes 0x21, 0x43, 0xF5 at offset 10 give the whole count 0x4321 and the value
        // 0xFFF54321. The high bit of 0xF5 carries into the upper byte.
        value.SetByte(10, 0x21);
        value.SetByte(11, 0x43);
        value.SetByte(12, 0xF5);
        Master().SetAnswer(cmdGetValueOld, value);
    }

    TChannel vin;
    TChannel mem;
};

TEST_F(OldMasterReceiveTest, OlderLayoutsAreRead)
{
    Receive();
    EXPECT_EQ(received.OldCodeText, "ABC123");
    EXPECT_EQ(received.CodeTransform, MakeCodeTransform("ABC123"));
    EXPECT_EQ(received.Description, "Alte Anlage mit lan");
    EXPECT_EQ(received.Version.GetNumber(), TVersion(1, 4).GetNumber());
    EXPECT_EQ(received.Comment, "Old comment");
    EXPECT_EQ(received.LatestChangeKeyId, "0A1B2C3D4E5F");
    EXPECT_EQ(received.LatestChangeKeyLabel, "Werkstatt");
    EXPECT_EQ(DecodeDateTime(received.LatestChangeDate), (TDateTimeParts{1999, 12, 24, 18, 5, 0, 0}));
    EXPECT_EQ(received.Language1, 2);
    EXPECT_EQ(received.Language2, 4);
    ASSERT_EQ(received.GetChannelCount(), 2u);
    const TChannel* readVin = received.FindChannel(vin.GetId());
    ASSERT_NE(readVin, nullptr);
    EXPECT_NO_THROW(vin.Verify(*readVin, false));
    EXPECT_EQ(received.FindChannel(mem.GetId())->MeasuredValue, int32_t(0xFFF54321));
    EXPECT_EQ(received.FindChannel(mem.GetId())->MeasuredInt, 0x4321);
    EXPECT_EQ(readVin->MeasuredValue, 0);
    // Nothing carried a code.
    for (const TIDPMsg& request : Master().Requests())
        if (request.GetCommand() == cmdGetChannelList || request.GetCommand() == cmdGetApplInfo) {
            EXPECT_EQ(request.GetDataLength(), 0);
        }
    EXPECT_EQ(Requests(cmdGetValueOld), 1);
    EXPECT_EQ(Requests(cmdGetValue), 0);
    // A step per channel twice, one for the module; languages is a step of its own.
    EXPECT_EQ(progress.Position(), 2 * 2 + 1 + 3);
}

TEST_F(OldMasterReceiveTest, EgasIsRefused)
{
    // A single E-Gas channel, which an old master's application may not hold.
    Master().SetAnswer(cmdGetChannelList,
                       TIDPMsg::CreateWithData(cmdChannelList, ChannelList({MakeChannelId(ctEGAS, mtHVQ, 0, 0)})));
    EXPECT_EQ(Failure([&] { Receive(); }), "get: Cannot get old applications with E-Gas.");
    EXPECT_TRUE(received.IsEmpty());
}

TEST_F(ApplicationReceiveTest, ShortApplicationInfoHasNoComment)
{
    // The short form of a WYK2 master: no comment, the latest change at 38.
    const TIDPMsg full = ApplInfoReply(original, 21, 6, 15, 9, 30, 5);
    TIDPMsg reply(cmdApplInfoShort);
    reply.SetDataLength(120);
    // The first 38 bytes (transform, description, version) are copied as they are. The 82 bytes
    // from 294 to the end (key, label, date, languages, flag) then follow at 38.
    for (uint16_t i = 0; i < 38; ++i)
        reply.SetByte(i, full.GetByte(i));
    for (uint16_t i = 0; i < 82; ++i)
        reply.SetByte(38 + i, full.GetByte(294 + i));
    Master().SetAnswer(cmdGetApplInfo, reply);
    Receive();
    EXPECT_EQ(received.Comment, "");
    EXPECT_EQ(received.Description, original.Description);
    EXPECT_EQ(received.LatestChangeKeyLabel, "Service");
    EXPECT_EQ(DecodeDateTime(received.LatestChangeDate), (TDateTimeParts{2021, 6, 15, 9, 30, 5, 0}));
    EXPECT_EQ(received.AllowFunctionTab, original.AllowFunctionTab);
    // The original still has its comment, so verifying against the short form fails on it until
    // the comment is cleared.
    EXPECT_EQ(Failure([&] { VerifyApplication(original, received); }), "verify: Verify error, application: Comment");
    original.Comment.clear();
    EXPECT_TRUE(VerifyApplication(original, received));
}

TEST_F(ApplicationReceiveTest, MeasuredListOfTheCurrentApplicationIsRebuiltEvenOnFailure)
{
    TApplInfo shown;
    auto channel = std::make_unique<TChannel>(ctVIN);
    channel->SetId(MakeChannelId(ctVIN, mtHVQ, 0, 1));
    channel->Selected = true;
    shown.AddChannel(std::move(channel));
    // The current application is a global pointer to a local here, so it is reset to null at the
    // end.
    SetCurrentApplInfo(&shown);
    Receive();
    EXPECT_EQ(shown.MeasuredChannels().size(), 1u);
    // Emptying the list unselects the channel; selected again, it is not yet listed.
    shown.ClearMeasuredChannels();
    shown.GetChannel(0)->Selected = true;
    Master().SetAnswer(cmdGetApplInfo, Refusal(peInvalidData));
    EXPECT_NE(Failure([&] { Receive(); }), "(nothing raised)");
    EXPECT_EQ(shown.MeasuredChannels().size(), 1u);
    SetCurrentApplInfo(nullptr);
}
