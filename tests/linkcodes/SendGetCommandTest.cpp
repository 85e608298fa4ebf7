// The transfers of the Send and Get commands against the master-module
// emulator on the fake port: the master check and the system-software gates at
// their edges, the flags the send dialog's choices stand for, the operator's
// confirmation over a modem, and what a failed send or get leaves behind.

#include "link/SendGetCommands.h"

#include "ChannelSamples.h"
#include "CodeLinkFixture.h"
#include "MasterWholeApplication.h"

#include "link/ApplicationReceive.h"
#include "link/CommProgress.h"
#include "link/SendGates.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr const char* Passes = "";
// The gate texts are compared whole against SystemSoftwareGateText, so any change to their wording
// must be made in both places.
constexpr const char* HvqPid = "Please upgrade your version of omKT-HVQ. It has to be version 3.59 or higher.";
constexpr const char* HvqMdgn = "Please upgrade your version of omKT-HVQ. It has to be version 3.64 or higher. Or, "
                                "you can remove channel MDGN-F and/or higher.";
constexpr const char* Wyk8Mdgn = "Please upgrade your version of omKT-WYK8. It has to be version 3.56 or higher. Or, "
                                 "you can remove channel MDGN-H and/or higher.";
constexpr const char* HvqAllowAnswer =
    "Please upgrade your version of omKT-HVQ. It has to be version 3.64 or higher. Or, you can uncheck \"Allow "
    "answer without user confirmation\" in HVQ properties.";
constexpr const char* Wyk8J1939 = "Please upgrade your version of omKT-WYK8. It has to be version 3.62 or higher. "
                                  "Or, you can remove all J1939 channels.";
constexpr const char* HvqJ1939Format =
    "Please upgrade your version of omKT-HVQ. It has to be version 3.66 or higher. Or, use only J1939 standard "
    "formatting on your JAIN/JAOUT channels.";

// The channel id combines kind, module type and number through MakeChannelId. Only callers that
// pass false for stdFormat reach the J1939 own-format gate. The application takes ownership of the
// channel.
void AddChannel(TApplInfo& appl, uint8_t kind, uint8_t moduleType, uint8_t number, bool stdFormat = true)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->SetId(MakeChannelId(kind, moduleType, 0, number));
    channel->J1939StdFormat = stdFormat;
    appl.AddChannel(std::move(channel));
}

// One row of the gate table. MasterType and Software go straight to SystemSoftwareGateText,
// written as in the row names (358 beside "3.58"). Fill shapes the application, and Text is the
// exact expected result.
struct GateCase {
    const char* Name;
    uint8_t MasterType;
    int Software;
    std::function<void(TApplInfo&)> Fill;
    const char* Text;
};

// The send dialog's choices: the message parameters and the flags they become.
struct ChoiceCase {
    // The first three fields are the dialog choices given to SendMessageParams. The four flags are
    // what SendOptionsFromMessage must decode from the resulting message.
    int Factory, Adjustable, Stored;
    bool SendAdjustables, SkipDefaultsImport, KeepStoredValues, ResetStoredValues;
};

} // namespace

// Rows come in pairs around one version step. For example, PID 4 is refused on 358 but passes on
// 359, while PID 3 passes on 358, so the gate depends on the channel number as well as the
// version.
TEST(SendGates, HoldAtTheirEdgesInTableOrder)
{
    const std::vector<GateCase> cases = {
        {"PID 4 on 3.58", mtHVQ, 358, [](TApplInfo& a) { AddChannel(a, ctPID, mtHVQ, 4); }, HvqPid},
        {"PID 4 on 3.59", mtHVQ, 359, [](TApplInfo& a) { AddChannel(a, ctPID, mtHVQ, 4); }, Passes},
        {"PID 3 on 3.58", mtHVQ, 358, [](TApplInfo& a) { AddChannel(a, ctPID, mtHVQ, 3); }, Passes},
        {"ILC 4 on 3.58", mtHVQ, 358, [](TApplInfo& a) { AddChannel(a, ctILC, mtHVQ, 4); }, HvqPid},
        {"HVQ MDGN 9 on 3.63", mtHVQ, 363, [](TApplInfo& a) { AddChannel(a, ctMDGN, mtHVQ, 9); }, HvqMdgn},
        {"HVQ MDGN 9 on 3.64", mtHVQ, 364, [](TApplInfo& a) { AddChannel(a, ctMDGN, mtHVQ, 9); }, Passes},
        {"HVQ MDGN 8 on 3.63", mtHVQ, 363, [](TApplInfo& a) { AddChannel(a, ctMDGN, mtHVQ, 8); }, Passes},
        {"WYK8 MDGN 9 on 3.55", mtWYK8, 355, [](TApplInfo& a) { AddChannel(a, ctMDGN, mtWYK8, 9); }, Wyk8Mdgn},
        {"WYK8 MDGN 9 on 3.56", mtWYK8, 356, [](TApplInfo& a) { AddChannel(a, ctMDGN, mtWYK8, 9); }, Passes},
        {"allow answer on 3.63", mtHVQ, 363, [](TApplInfo& a) { a.GetMasterModule()->AllowAnswer = true; },
         HvqAllowAnswer},
        {"allow answer on 3.64", mtHVQ, 364, [](TApplInfo& a) { a.GetMasterModule()->AllowAnswer = true; }, Passes},
        {"WYK8 JDIN on 3.61", mtWYK8, 361, [](TApplInfo& a) { AddChannel(a, ctJDIN, mtWYK8, 1); }, Wyk8J1939},
        {"WYK8 JDIN on 3.62", mtWYK8, 362, [](TApplInfo& a) { AddChannel(a, ctJDIN, mtWYK8, 1); }, Passes},
        {"HVQ JAIN own format on 3.65", mtHVQ, 365, [](TApplInfo& a) { AddChannel(a, ctJAIN, mtHVQ, 1, false); },
         HvqJ1939Format},
        {"HVQ JAIN standard format on 3.65", mtHVQ, 365, [](TApplInfo& a) { AddChannel(a, ctJAIN, mtHVQ, 1); },
         Passes},
        {"HVQ JAOUT own format on 3.66", mtHVQ, 366, [](TApplInfo& a) { AddChannel(a, ctJAOUT, mtHVQ, 1, false); },
         Passes},
        {"first gate of the table wins", mtHVQ, 300,
         [](TApplInfo& a) {
             // Three channels that each trip a different gate at 300. The expected PID text,
             // though that channel is added last, shows the table's order decides, not the order
             // the channels were added.
             AddChannel(a, ctJAIN, mtHVQ, 1, false);
             AddChannel(a, ctMDGN, mtHVQ, 9);
             AddChannel(a, ctPID, mtHVQ, 4);
         },
         HvqPid},
        {"HVB never gated", mtHVB, 100,
         [](TApplInfo& a) {
             // An HVB master with channels that would trip HVQ or WYK8 gates still passes even at
             // version 100.
             AddChannel(a, ctPID, mtHVB, 4);
             AddChannel(a, ctJDIN, mtHVB, 1);
         },
         Passes},
        {"HZ2 never gated", mtHZ2, 100, [](TApplInfo& a) { AddChannel(a, ctMDGN, mtHZ2, 9); }, Passes},
    };
    // Each row starts from a new application holding only its master, so channels from one row
    // cannot affect another.
    for (const GateCase& c : cases) {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(c.MasterType, 0));
        c.Fill(appl);
        EXPECT_EQ(SystemSoftwareGateText(appl, c.MasterType, c.Software), c.Text) << c.Name;
    }
}

// Each row checks both directions. WParam is Factory + 2 × Adjustable and LParam is Stored, so
// {1,1,2} gives WParam 3 and LParam 2. That must decode to sending adjustables, skipping the
// defaults import and resetting stored values instead of keeping them.
TEST(SendChoices, BecomeTheSendFlags)
{
    const std::vector<ChoiceCase> cases = {
        // The dialog's defaults, which a "/send" command line also takes.
        {1, 0, 0, false, true, true, false},
        {0, 0, 0, false, false, true, false},
        {0, 1, 1, true, false, false, false},
        {1, 1, 2, true, true, false, true},
    };
    for (const ChoiceCase& c : cases) {
        const TSendMessageParams params = SendMessageParams(c.Factory, c.Adjustable, c.Stored);
        EXPECT_EQ(params.WParam, c.Factory + 2 * c.Adjustable);
        EXPECT_EQ(params.LParam, c.Stored);
        const TApplicationSendOptions options = SendOptionsFromMessage(params.WParam, params.LParam);
        EXPECT_EQ(options.SendAdjustables, c.SendAdjustables);
        EXPECT_EQ(options.SkipDefaultsImport, c.SkipDefaultsImport);
        EXPECT_EQ(options.KeepStoredValues, c.KeepStoredValues);
        EXPECT_EQ(options.ResetStoredValues, c.ResetStoredValues);
        EXPECT_TRUE(options.Caption.empty());
        EXPECT_FALSE(options.NoQuestions);
    }
    // The command line's "/send" parameters must match the dialog defaults (1,0,0), which are the
    // first row.
    EXPECT_EQ(CommandLineSendParams.WParam, SendMessageParams(1, 0, 0).WParam);
    EXPECT_EQ(CommandLineSendParams.LParam, SendMessageParams(1, 0, 0).LParam);
}

TEST(DownloadConfirmation, AsksTheOperatorForTwentySeconds)
{
    const TIDPMsg msg = OperatorConfirmationMessage(DownloadConfirmation);
    EXPECT_EQ(msg.GetCommand(), cmdDisplayMessage);
    // The display message's layout is fixed at 92 data bytes: strings at offsets 0, 30, 60 and 70,
    // a zero byte at 80, and the word 20 at 90, which the test name reads as twenty seconds.
    ASSERT_EQ(msg.GetDataLength(), 92);
    EXPECT_EQ(msg.GetString(0), "Stop the machine and");
    EXPECT_EQ(msg.GetString(30), "confirm application download!");
    EXPECT_EQ(msg.GetString(60), "START");
    EXPECT_EQ(msg.GetString(70), "CANCEL");
    EXPECT_EQ(msg.GetByte(80), 0);
    EXPECT_EQ(msg.GetWord(90), 20);

    // Approval needs both a cmdDisplayAnswer command and word 6 at offset 0. An error reply
    // carrying 6, or an answer carrying 5, is not approved.
    TIDPMsg f1(cmdDisplayAnswer);
    f1.SetWord(0, 6);
    EXPECT_TRUE(ApprovedByDisplayAnswer(f1));
    TIDPMsg noResponse(cmdError);
    noResponse.SetWord(0, 6);
    EXPECT_FALSE(ApprovedByDisplayAnswer(noResponse));
    TIDPMsg f2(cmdDisplayAnswer);
    f2.SetWord(0, 5);
    EXPECT_FALSE(ApprovedByDisplayAnswer(f2));
}

namespace {

class SendGetCommandTest : public CodeLinkFixture {
protected:
    void SetUp() override
    {
        // A handler returning nullopt passes the request on to the handlers TeachWholeApplication
        // installs next.
        CodeLinkFixture::SetUp();
        // Commands the test has the master refuse, before the master's own answers.
        Master().AddHandler([this](const TIDPMsg& request) -> std::optional<TIDPMsg> {
            // The user aborts while the abortAtRequest-th request is under way.
            if (++requestsSeen == abortAtRequest) {
                // The abort is raised inside the emulator while a request is being handled. The
                // request and box counts recorded here are what the abort test later expects to
                // stay unchanged.
                progress.Abort();
                requestsAtAbort = Master().Requests().size();
                boxesAtAbort = user.boxes.size();
            }
            if (!refused.count(request.GetCommand()))
                return std::nullopt;
            // A refused command gets an error reply with peInvalidChannel in word 0.
            TIDPMsg error(cmdError);
            error.SetWord(0, peInvalidChannel);
            return error;
        });
        TeachWholeApplication(Master(), whole);
        hooks.started = [this] { ++started; };
        hooks.finished = [this] { ++finished; };
        hooks.linkStatus = [this](const std::string& text) { statuses.push_back(text); };
        // The master is an HVQ. The WYK8 refusal and the HVQ gates in later tests depend on this.
        TModule* master = current.AddModule(MakeModuleId(mtHVQ, 0));
        master->Name1 = "Crane";
        current.AddModule(MakeModuleId(mtGJF2, 1))->Name1 = "Motor";
        for (auto [kind, number] : {std::pair<uint8_t, uint8_t>{ctVIN, 1}, {ctDOUT, 4}, {ctECNT, 0}}) {
            auto channel = std::make_unique<TChannel>(kind);
            FillSampleChannel(*channel, kind, number);
            current.AddChannel(std::move(channel));
        }
        current.Description = "Crane north";
        // Both flags start false, so a test can see a good send set Sent and leave Saved alone.
        current.Saved = false;
        current.Sent = false;
        SetCurrentApplInfo(&current);
    }
    void TearDown() override
    {
        // The current application and ConnectedIdpVersion are globals that a send uses or changes,
        // so they are reset before the next test.
        SetCurrentApplInfo(nullptr);
        ConnectedIdpVersion = TVersion(1, 0);
        CodeLinkFixture::TearDown();
    }

    // Folds the outcome into one string: "sent", "cancelled: " followed by the message, or a comm
    // error's message. Other exceptions propagate. The default options decode the message pair
    // (1,0), the dialog defaults.
    std::string Send(TApplicationSendOptions options = SendOptionsFromMessage(1, 0))
    {
        try {
            SendApplicationCommand(*link, current, progress, options, hooks);
        } catch (const EOperationCancelled& e) {
            return "cancelled: " + e.Message();
        } catch (const ECommError& e) {
            return e.Message();
        }
        return "sent";
    }

    // Over a modem whose master shows the confirmation.
    void ViaModem(TDisplayReply reply, uint16_t key = 6, uint16_t code = 2)
    {
        // A modem connection at 57600 makes the send ask the operator first. The display emulator
        // then replies with the given key or error code.
        link->SetModemConnection(true, 57600);
        whole.Display.Reply = reply;
        whole.Display.Key = key;
        whole.Display.ErrorCode = code;
    }

    TWholeMaster whole;
    TApplInfo current;
    THeadlessCommProgress progress;
    TSendGetHooks hooks;
    int started = 0;
    int finished = 0;
    std::vector<std::string> statuses;
    std::set<uint16_t> refused;
    int abortAtRequest = 0;
    int requestsSeen = 0;
    size_t requestsAtAbort = 0;
    size_t boxesAtAbort = 0;
};

} // namespace

TEST_F(SendGetCommandTest, SerialSendNeedsNoConfirmationAndMarksTheApplicationSent)
{
    EXPECT_EQ(Send(), "sent");
    EXPECT_TRUE(current.Sent);
    EXPECT_FALSE(current.Saved);
    EXPECT_EQ(whole.Display.Messages, 0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    // The master now holds both modules and all three sample channels of the current application.
    EXPECT_EQ(whole.Application.ModuleIds.size(), 2u);
    EXPECT_EQ(whole.Application.ChannelIds.size(), 3u);
    EXPECT_TRUE(user.boxes.empty());
}

TEST_F(SendGetCommandTest, ApplicationWithoutMasterOrOfAnotherTypeIsRefused)
{
    TApplInfo expansionOnly;
    expansionOnly.AddModule(MakeModuleId(mtGJF2, 1));
    expansionOnly.Sent = false;
    // With no master module the send fails before any identification is requested.
    EXPECT_EQ(RaisedText([&] { SendApplicationCommand(*link, expansionOnly, progress, {}, hooks); }),
              NoMasterModuleText);
    EXPECT_EQ(Master().RequestCount(cmdIdentify), 0);

    TApplInfo wyk8;
    wyk8.AddModule(MakeModuleId(mtWYK8, 0));
    wyk8.Sent = false;
    // The exact identification already refuses a master of another type.
    std::string refusal;
    try {
        SendApplicationCommand(*link, wyk8, progress, {}, hooks);
    } catch (const EIdError& e) {
        refusal = e.Message();
    }
    EXPECT_EQ(refusal, "Invalid OS id: " + std::to_string(ModuleTypeOsIds[mtHVQ]) +
                           "\rWas expecting: " + std::to_string(ModuleTypeOsIds[mtWYK8]));
    // The identification failure leaves Sent false, and no cmdControl request is made.
    EXPECT_FALSE(wyk8.Sent);
    EXPECT_EQ(Master().RequestCount(cmdControl), 0);
}

TEST_F(SendGetCommandTest, GateStopsTheSendBeforeAnythingIsWritten)
{
    AddChannel(current, ctPID, mtHVQ, 4);
    whole.Report.Software = TVersion(3, 58);
    // The gate's text comes back through Send's catch with no cmdControl request made, so the gate
    // runs before anything is written.
    EXPECT_EQ(Send(), HvqPid);
    EXPECT_EQ(Master().RequestCount(cmdControl), 0);
    EXPECT_FALSE(current.Sent);

    whole.Report.Software = TVersion(3, 59);
    EXPECT_EQ(Send(), "sent");
}

TEST_F(SendGetCommandTest, OperatorConfirmsOverAModem)
{
    // Key 6 approves, while 5, 0 (display time-out) and error 6 do not. Error 2 shows
    // NotSupportedText and leaves the choice to the user's box answer: OK goes on, and Cancel adds
    // NotApprovedText.
    struct Case {
        const char* Name;
        TDisplayReply Reply;
        uint16_t Key;
        uint16_t Code;
        int BoxAnswer;
        bool Sent;
        std::vector<std::string> Boxes;
    };
    const std::vector<Case> cases = {
        {"F1", TDisplayReply::Key, 6, 0, 0, true, {}},
        {"F2", TDisplayReply::Key, 5, 0, 0, false, {NotApprovedText}},
        {"time-out of the display", TDisplayReply::Key, 0, 0, 0, false, {NotApprovedText}},
        {"no response error code 6", TDisplayReply::Error, 0, 6, 0, false, {NotApprovedText}},
        {"unknown command, OK", TDisplayReply::Error, 0, 2, mrOk, true, {DownloadConfirmation.NotSupportedText}},
        {"unknown command, Cancel", TDisplayReply::Error, 0, 2, mrCancel, false,
         {DownloadConfirmation.NotSupportedText, NotApprovedText}},
    };
    for (const Case& c : cases) {
        ViaModem(c.Reply, c.Key, c.Code);
        user.boxes.clear();
        statuses.clear();
        // A zero BoxAnswer means the case expects no box needing an answer, so nothing is queued.
        if (c.BoxAnswer)
            user.answers.push_back(c.BoxAnswer);
        current.Sent = false;
        // The emulator keeps every request across cases, so counts taken before the send let each
        // case compare only its own.
        const int controls = Master().RequestCount(cmdControl);
        const int identifications = Master().RequestCount(cmdIdentify);
        const std::string result = Send();
        EXPECT_EQ(result, c.Sent ? "sent" : "cancelled: Transmission aborted") << c.Name;
        EXPECT_EQ(current.Sent, c.Sent) << c.Name;
        EXPECT_EQ(user.Texts(), c.Boxes) << c.Name;
        EXPECT_EQ(Master().RequestCount(cmdControl) > controls, c.Sent) << c.Name;
        // The identification, once more before the display message, then the send's own.
        EXPECT_GE(Master().RequestCount(cmdIdentify) - identifications, 2) << c.Name;
        EXPECT_EQ(progress.Message().empty(), false) << c.Name;
        if (!c.Sent) {
            EXPECT_EQ(statuses, std::vector<std::string>{TransmissionAbortedText}) << c.Name;
        }
    }
    // The last display message the emulator received is the confirmation built by
    // OperatorConfirmationMessage.
    ASSERT_EQ(whole.Display.LastMessage.GetCommand(), cmdDisplayMessage);
    EXPECT_EQ(whole.Display.LastMessage.GetString(30), "confirm application download!");
}

TEST_F(SendGetCommandTest, AbortTakenDuringAnyRequestOfAModemSendEndsItThere)
{
    // Over a modem whose master cannot show the confirmation: the
    // identification, the confirmation and its question, then the send. An
    // abort taken during any request asks for nothing more and no question.
    ViaModem(TDisplayReply::Error, 0, 2);
    user.answers = {mrOk};
    requestsSeen = 0;
    // A first run without abort counts the requests a full modem send makes. Each rerun then
    // aborts at request k, and no later request or box may follow.
    ASSERT_EQ(Send(), "sent");
    ASSERT_EQ(user.Texts(), std::vector<std::string>{DownloadConfirmation.NotSupportedText});
    const int total = requestsSeen;
    ASSERT_GT(total, 10);
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("abort during request " + std::to_string(k) + " of " + std::to_string(total));
        // Restart clears the previous run's abort, and requestsSeen is reset so the handler counts
        // from 1 again.
        progress.Restart();
        user.boxes.clear();
        user.answers = {mrOk};
        current.Sent = false;
        requestsSeen = 0;
        abortAtRequest = k;
        EXPECT_EQ(Send(), "cancelled: Transmission aborted");
        // Zero disables the abort, because the pre-incremented requestsSeen never equals 0.
        abortAtRequest = 0;
        EXPECT_EQ(Master().Requests().size(), requestsAtAbort);
        EXPECT_EQ(user.boxes.size(), boxesAtAbort);
        EXPECT_FALSE(current.Sent);
    }
}

TEST_F(SendGetCommandTest, SilentDisplayEndsWithNoResponse)
{
    ViaModem(TDisplayReply::Silence);
    // With a silent display, the send reports no response only after at least 20000 ms, and it
    // never sends cmdControl.
    const int64_t before = NowMs();
    EXPECT_EQ(Send(), "No response from VEXA system");
    // The master had the display's time-out on top of the usual reply time.
    EXPECT_GE(NowMs() - before, 20000);
    EXPECT_FALSE(current.Sent);
    EXPECT_EQ(Master().RequestCount(cmdControl), 0);
}

TEST_F(SendGetCommandTest, FailedSendLeavesTheApplicationAsItWas)
{
    // Refusing every cmdChannel request makes the send fail partway through. The channel count,
    // description and flags must stay as they were, and the finished hook must not fire.
    refused = {cmdChannel};
    const size_t channels = current.GetChannelCount();
    const std::string description = current.Description;
    EXPECT_NE(Send(), "sent");
    EXPECT_FALSE(current.Sent);
    EXPECT_FALSE(current.Saved);
    EXPECT_EQ(current.GetChannelCount(), channels);
    EXPECT_EQ(current.Description, description);
    EXPECT_EQ(finished, 0);
}

TEST_F(SendGetCommandTest, GetReadsWhatWasSentAndAFailedGetLeavesItEmpty)
{
    ASSERT_EQ(Send(), "sent");
    TApplInfo got;
    THeadlessCommProgress receiving;
    // The get must read back what the send wrote. The finished hook has now fired twice, once for
    // the send and once for the get.
    GetApplicationCommand(*link, got, receiving, hooks);
    EXPECT_TRUE(VerifyApplication(current, got));
    EXPECT_EQ(finished, 2);

    // Thirty no-reply faults make the second get fail. It must leave got empty rather than partly
    // filled, and it must not fire finished.
    Master().InjectFault({TFaultKind::NoReply}, 30);
    EXPECT_NE(RaisedText([&] { GetApplicationCommand(*link, got, receiving, hooks); }), "(nothing raised)");
    EXPECT_TRUE(got.IsEmpty());
    EXPECT_EQ(finished, 2);
}

TEST_F(SendGetCommandTest, EmulatorAnswersStoredValueRequestsAsAMasterDoes)
{
    // Checks both stored-value request forms. The new form puts the id at offset 8 in 12 bytes and
    // is answered at 12. The old form puts it at 6 in 10 bytes and is answered at 10.
    whole.Application.Values[42] = 0x1234 * 256;
    TIDPMsg request(cmdGetValue);
    request.SetDataLength(12);
    request.SetLongInt(8, 42);
    const TIDPMsg& reply = link->SendAndWaitOrRaise(request, -1, 0, false);
    EXPECT_EQ(reply.GetCommand(), cmdMeasValues);
    EXPECT_EQ(reply.GetInt24(12), 0x1234 * 256);

    TIDPMsg old(cmdGetValueOld);
    old.SetDataLength(10);
    old.SetLongInt(6, 42);
    const TIDPMsg& oldReply = link->SendAndWaitOrRaise(old, -1, 0, false);
    EXPECT_EQ(oldReply.GetCommand(), cmdValueOld);
    EXPECT_EQ(oldReply.GetInt24(10), 0x1234 * 256);
}
