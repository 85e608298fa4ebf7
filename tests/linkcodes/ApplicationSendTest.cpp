// Sending a whole application to the master-module emulator on the fake port:
// the read-back verifies equal, the questions about the application the master
// holds, stored values kept, reset and sent, the master's refusals, a
// read-back that differs, and the user's abort between steps.

#include "link/ApplicationSend.h"

#include "ChannelSamples.h"
#include "CodeLinkFixture.h"
#include "MasterApplicationStore.h"
#include "MasterChannelStore.h"
#include "MasterCodeCheck.h"
#include "MasterIdentities.h"
#include "MasterModuleStore.h"
#include "ScriptedUserInteraction.h"

#include "link/ApplicationCompare.h"
#include "link/ApplicationReceive.h"
#include "link/CommProgress.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"
#include "model/Version.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

// A counter keeps its value as a whole number, a memory channel as 24.8.
constexpr int16_t CounterCount = 0x4321;
// The master keeps both stored values in 24.8 form, so the tests expect the counter's 0x4321
// (17185) on the master as 0x432100 (17185 × 256 = 4399360), while the memory channel's 0x012345
// is stored unchanged.
constexpr int32_t MemoryValue = 0x012345;

// A progress whose user presses abort once a given number of steps is reached.
class AbortingProgress : public THeadlessCommProgress {
public:
    // The base class counts the step first, so the position compared here already includes the
    // step just taken; an abortAt of 0 never aborts.
    void StepProgress(int steps) override
    {
        THeadlessCommProgress::StepProgress(steps);
        if (abortAt > 0 && Position() >= abortAt)
            Abort();
    }
    // Position at or after which Abort is called; 0 keeps the progress from aborting.
    int abortAt = 0;
};

// Builds an HVQ master from the code check and the application, module and channel stores. A
// handler placed ahead of them lets each test refuse commands, lose a reply, tamper with the
// read-back or abort at a chosen request. Tests set the public-like fields below before calling
// Send or the compare.
class ApplicationSendTest : public CodeLinkFixture {
protected:
    // The code check takes its protocol from the same report the identify reply is made of, so
    // both describe one master.
    void SetUp() override
    {
        CodeLinkFixture::SetUp();
        report = MasterOfType(mtHVQ);
        AnswerIdentity();
        check.Protocol = report.Protocol;
        check.CommandsWithCode = {cmdGetApplInfo, cmdGetModuleList, cmdGetChannelList, cmdGetModule,
                                  cmdGetFmiTexts, cmdGetChannel,    cmdGetChannelFunction, cmdGetAdjustables,
                                  cmdSetValue};
        // Requests refused or tampered with by the test come first.
        Master().AddHandler([this](const TIDPMsg& request) -> std::optional<TIDPMsg> {
            // The user aborts while the abortAtRequest-th request is under way.
            if (++requestsSeen == abortAtRequest) {
                // The request and box counts at this moment are the baseline that the abort tests
                // compare with afterwards, to show that nothing more was asked.
                progress.Abort();
                requestsAtAbort = Master().Requests().size();
                boxesAtAbort = user.boxes.size();
            }
            // Any command in refused gets a peInvalidData error instead of the store's reply.
            if (refused.count(request.GetCommand())) {
                TIDPMsg error(cmdError);
                error.SetWord(0, peInvalidData);
                return error;
            }
            // Like refused, but each command carries its own error code, so a test can check the
            // exact error text.
            if (auto code = refusedWith.find(request.GetCommand()); code != refusedWith.end()) {
                TIDPMsg error(cmdError);
                error.SetWord(0, code->second);
                return error;
            }
            // The length test keeps GetLongInt(8), the channel id read from bytes 8 to 11, within
            // the request's data.
            if (request.GetCommand() == cmdGetValue && request.GetDataLength() >= 12 &&
                valueless.count(request.GetLongInt(8))) {
                TIDPMsg error(cmdError);
                error.SetWord(0, peInvalidChannel);
                return error;
            }
            // The request still goes on to the stores, but the injected fault leaves it
            // unanswered; the send then reports peNoResponse (see the last test on stored-value
            // writes).
            if (request.GetCommand() == cmdSetValue && silentOnSetValue)
                Master().InjectFault({TFaultKind::NoReply});
            // A control request whose first word is 1 is the reset; it is refused only while
            // resetRefusal is non-zero.
            if (request.GetCommand() == cmdControl && request.GetDataLength() >= 2 && request.GetWord(0) == 1 &&
                resetRefusal != 0) {
                TIDPMsg error(cmdError);
                error.SetWord(0, resetRefusal);
                return error;
            }
            // The reply alone is changed, with the first description byte set to 'X'; the stored
            // info stays as sent. The read-back therefore differs in Description. An
            // ApplInfoCommand of 0 means nothing has been stored yet, so there is nothing to
            // tamper with.
            if (tamper && request.GetCommand() == cmdGetApplInfo && application.ApplInfoCommand != 0) {
                std::vector<uint8_t> data = application.ApplInfoData;
                data[16] = 'X';
                return TIDPMsg::CreateWithData(application.ApplInfoCommand, data);
            }
            return std::nullopt;
        });
        // The stores are taught after the handler, so the handler sees each request first.
        TeachCodeCheck(Master(), check);
        TeachApplicationCommands(Master(), application);
        // Module replies follow the same protocol version as the identify reply.
        modules.Protocol = report.Protocol;
        TeachModuleCommands(Master(), modules);
        TeachChannelCommands(Master(), channels);
        BuildApplication();
        // current gets the same description and version as appl in BuildApplication, so a compare
        // against it finds no difference unless a test changes it.
        SetCurrentApplInfo(&current);
    }
    void TearDown() override
    {
        // The global pointer is cleared before current goes away. ConnectedIdpVersion goes back to
        // 1.0 because some tests raise it to enable the compare.
        SetCurrentApplInfo(nullptr);
        ConnectedIdpVersion = TVersion(1, 0);
        CodeLinkFixture::TearDown();
    }

    // Tests call this again whenever they change report, so the next identify reply shows the
    // change.
    void AnswerIdentity() { Master().SetAnswer(cmdIdentify, IdentifyReplyOf(report)); }

    // Two modules, the HVQ master and a GJF2 expansion, plus four sample channels. Only the
    // counter and the memory channel keep stored values, so only those two channels cause value
    // requests.
    void BuildApplication()
    {
        TModule* master = appl.AddModule(MakeModuleId(mtHVQ, 0));
        master->Name1 = "Hauptmodul";
        TModule* expansion = appl.AddModule(MakeModuleId(mtGJF2, 1));
        expansion->Name1 = "Motor";
        struct Sample {
            uint8_t Kind;
            uint8_t Number;
        };
        for (Sample s : {Sample{ctVIN, 1}, Sample{ctDOUT, 4}, Sample{ctECNT, 0}, Sample{ctMEM, 2}}) {
            auto channel = std::make_unique<TChannel>(s.Kind);
            FillSampleChannel(*channel, s.Kind, s.Number);
            if (s.Kind == ctECNT || s.Kind == ctMEM)
                channel->StoreValue = true;
            if (s.Kind == ctECNT)
                channel->MeasuredInt = CounterCount;
            if (s.Kind == ctMEM)
                channel->MeasuredValue = MemoryValue;
            appl.AddChannel(std::move(channel));
        }
        appl.Description = "Kran Nord";
        appl.Version = TVersion(3, 1);
        appl.Comment = "Test crane";
        appl.Language1 = 1;
        appl.Language2 = 2;
        appl.DefaultLanguage = 1;
        // Starts unsent, so each test can check whether the send marks it as sent.
        appl.Sent = false;
        current.Description = appl.Description;
        current.Version = appl.Version;
    }

    // The first send, to a master without an application; afterwards the
    // master reports that it holds one.
    void LoadMaster()
    {
        // After this send, the master reports that it holds an application. Controls are cleared
        // so the next assertion sees only the controls of the test's own send. Sent is reset so
        // that send must set it again.
        SendApplicationToMaster(*link, appl, progress, {});
        report.HoldsApplication = true;
        AnswerIdentity();
        application.Controls.clear();
        appl.Sent = false;
    }

    // The master holds an application of that description and version.
    void HoldApplication(const std::string& description, TVersion version)
    {
        // A full 376-byte info must already be stored, by LoadMaster or an earlier send; otherwise
        // the ASSERT ends the helper and fails the test.
        ASSERT_EQ(application.ApplInfoData.size(), 376u);
        // The description takes bytes 16 to 35, zero-filled first, and the major and minor version
        // go to bytes 36 and 37; TVersion(3, 1), for example, becomes 3 and 1.
        std::fill(application.ApplInfoData.begin() + 16, application.ApplInfoData.begin() + 36, 0);
        std::copy(description.begin(), description.end(), application.ApplInfoData.begin() + 16);
        application.ApplInfoData[36] = uint8_t(version.Major());
        application.ApplInfoData[37] = uint8_t(version.Minor());
    }

    // Turns each expected exception into a prefixed message, so tests compare one string. Any
    // other exception leaves this function.
    std::string Failure(const std::function<void()>& fn)
    {
        try {
            fn();
        } catch (const EOperationCancelled& e) {
            return "cancelled: " + e.Message();
        } catch (const EAppCodeError& e) {
            return "code: " + e.Message();
        } catch (const EVerifyError& e) {
            return "verify: " + e.Message();
        } catch (const ECommError& e) {
            return "comm: " + e.Message();
        }
        return "(nothing raised)";
    }

    // Sends appl with the fixture's progress and returns the Failure string.
    std::string Send(TApplicationSendOptions options = {})
    {
        return Failure([&] { SendApplicationToMaster(*link, appl, progress, options); });
    }

    // Returns the first channel of that kind, or nullptr if there is none.
    TChannel* ChannelOfKind(TApplInfo& owner, uint8_t kind)
    {
        for (const auto& channel : owner.Channels())
            if (channel->Kind == kind)
                return channel.get();
        return nullptr;
    }

    TMasterReport report;
    TMasterCodeCheck check;
    TMasterApplicationStore application;
    TMasterModuleStore modules;
    TMasterChannelStore channels;
    std::set<uint16_t> refused;
    // Commands refused with a given protocol error code.
    std::map<uint16_t, uint16_t> refusedWith;
    // Channels whose stored value the master cannot give.
    std::set<int32_t> valueless;
    // The master's acknowledges of stored-value writes get lost.
    bool silentOnSetValue = false;
    // The code a reset of the master is refused with (0: none).
    uint16_t resetRefusal = 0;
    // When set, the read-back of the application info is altered (see the handler).
    bool tamper = false;
    // 1-based number of the request during which the user aborts; 0 disables it.
    int abortAtRequest = 0;
    // Counts every request the handler sees; tests reset it before a measured run.
    int requestsSeen = 0;
    // Snapshot of the master's request count, taken when the abort fires.
    size_t requestsAtAbort = 0;
    // Snapshot of the number of message boxes shown, taken when the abort fires.
    size_t boxesAtAbort = 0;
    // The application that the tests send.
    TApplInfo appl;
    // The current document's info, used by the compare and by the held-application questions.
    TApplInfo current;
    // Used by Send; in the abort tests, the handler also aborts it.
    AbortingProgress progress;
    // Gives scripted answers to questions and records every box shown.
    ScriptedUserInteraction user;
};

} // namespace

// A first send to a master without an application. The exact control sequence, one clock set, the
// full 376-byte info and four channel requests are all checked. Only the counter and memory
// channels cause value requests.
TEST_F(ApplicationSendTest, SentApplicationIsReadBackEqual)
{
    EXPECT_EQ(Send(), "(nothing raised)");
    EXPECT_TRUE(appl.Sent);
    EXPECT_TRUE(user.boxes.empty());
    EXPECT_EQ(application.Controls, (std::vector<uint16_t>{2, 6, 7, 1}));
    EXPECT_EQ(application.ClockSets, 1);
    ASSERT_EQ(application.ApplInfoCommand, cmdApplInfo);
    EXPECT_EQ(application.ApplInfoData.size(), 376u);
    // A master without an application: no import, no stored values read (only
    // the read-back asks for them), the adjustable values sent. The maximum
    // follows the flags as the caller gave them.
    EXPECT_EQ(Master().RequestCount(cmdGetValue), 2);
    EXPECT_EQ(Master().RequestCount(cmdGetChannel), 4);
    EXPECT_GT(channels.AdjustablesReceived, 0);
    // The expected maximum is 4 + 16 + 15 = 35 steps.
    EXPECT_EQ(progress.Max(), 2 * 2 + 4 * 4 + 15);
    EXPECT_EQ(progress.Caption(), "Sending application...");
    EXPECT_EQ(progress.Message(), "Send OK");
    // 0x4321 × 256 = 0x432100, the counter held as 24.8.
    EXPECT_EQ(application.Values[ChannelOfKind(appl, ctECNT)->GetId()], CounterCount * 256);
    EXPECT_EQ(application.Values[ChannelOfKind(appl, ctMEM)->GetId()], MemoryValue);

    // The receive needs a master that reports holding an application, so identify is answered
    // again first.
    report.HoldsApplication = true;
    AnswerIdentity();
    TApplInfo back;
    THeadlessCommProgress receiving;
    ReceiveApplicationFromMaster(*link, back, receiving, false, {});
    EXPECT_TRUE(VerifyApplication(appl, back));
    EXPECT_EQ(back.Description, "Kran Nord");
    EXPECT_EQ(ChannelOfKind(back, ctMEM)->MeasuredValue, MemoryValue);
}

// The master holds "Kran Nord" 3.01. A lower version asks unless NoQuestions is set, a higher
// version asks nothing, and a different description always asks.
TEST_F(ApplicationSendTest, HeldApplicationRaisesTheRightQuestion)
{
    LoadMaster();
    struct Case {
        std::string Description;
        TVersion Version;
        bool NoQuestions;
        std::string Question; // "" for none
    };
    const std::vector<Case> cases = {
        {"Kran Nord", TVersion(3, 0), false,
         "The current application in VEXAdevelop has a lower version, 3.00, than the application loaded in your "
         "VEXA system, 3.01. Do you want to continue?"},
        {"Kran Nord", TVersion(3, 0), true, ""},
        {"Kran Nord", TVersion(3, 2), false, ""},
        {"Bagger", TVersion(3, 1), false,
         "The current application in VEXAdevelop has a different description, \"Bagger\", than the application "
         "loaded in your VEXA system, \"Kran Nord\". Do you want to continue?"},
    };
    // The questions compare the application being sent, also without a
    // current document.
    SetCurrentApplInfo(nullptr);
    // Each case first declines the question and then answers yes to the same question, checking
    // both outcomes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Description + " " + c.Version.GetText());
        // A successful send overwrites the held info, so it is restored before every case.
        HoldApplication("Kran Nord", TVersion(3, 1));
        appl.Description = c.Description;
        appl.Version = c.Version;
        user.boxes.clear();
        application.Controls.clear();
        std::vector<std::string> messages;
        appl.OnMessage = [&](const std::string& text) { messages.push_back(text); };
        TApplicationSendOptions options;
        options.NoQuestions = c.NoQuestions;
        const std::string outcome = Send(options);
        if (c.Question.empty()) {
            EXPECT_EQ(outcome, "(nothing raised)");
            EXPECT_TRUE(user.boxes.empty());
            continue;
        }
        ASSERT_EQ(user.Texts(), std::vector<std::string>{c.Question});
        EXPECT_EQ(user.boxes[0].Kind, mkConfirmation);
        EXPECT_EQ(user.boxes[0].Buttons, unsigned(mbYes | mbNo));
        // With no scripted answer the question counts as declined, and the send is cancelled
        // before any control request.
        EXPECT_EQ(outcome, "cancelled: Transmission aborted");
        EXPECT_EQ(messages, std::vector<std::string>{"Transmission aborted"});
        EXPECT_TRUE(application.Controls.empty());
        user.boxes.clear();
        user.answers = {mrYes};
        // The declined attempt is undone by restoring the held info before the retry with an
        // answer of yes.
        HoldApplication("Kran Nord", TVersion(3, 1));
        EXPECT_EQ(Send(options), "(nothing raised)");
        EXPECT_EQ(user.boxes.size(), 1u);
    }
}

// KeepStoredValues replaces the local 7 and 9 with the values read from the master.
// ResetStoredValues zeroes them both locally and on the master.
TEST_F(ApplicationSendTest, StoredValuesAreKeptOrReset)
{
    LoadMaster();
    TChannel* counter = ChannelOfKind(appl, ctECNT);
    TChannel* memory = ChannelOfKind(appl, ctMEM);
    counter->MeasuredInt = 7;
    memory->MeasuredValue = 9;
    TApplicationSendOptions keep;
    keep.KeepStoredValues = true;
    keep.SkipDefaultsImport = true;
    EXPECT_EQ(Send(keep), "(nothing raised)");
    EXPECT_EQ(counter->MeasuredInt, CounterCount);
    EXPECT_EQ(memory->MeasuredValue, MemoryValue);
    EXPECT_EQ(application.Values[counter->GetId()], CounterCount * 256);
    // Without SendAdjustables the master rewrites its adjustable properties.
    EXPECT_EQ(application.Controls, (std::vector<uint16_t>{2, 6, 12, 7, 1}));
    // Same total as the first send: 4 + 16 + 15 = 35.
    EXPECT_EQ(progress.Max(), 2 * 2 + 4 * 4 + 15);

    TApplicationSendOptions reset;
    reset.ResetStoredValues = true;
    reset.SkipDefaultsImport = true;
    EXPECT_EQ(Send(reset), "(nothing raised)");
    EXPECT_EQ(counter->MeasuredInt, 0);
    EXPECT_EQ(memory->MeasuredValue, 0);
    EXPECT_EQ(application.Values[counter->GetId()], 0);
    EXPECT_EQ(application.Values[memory->GetId()], 0);
}

// The input's limits are narrowed by 11 on each side before the send. The import of the master's
// defaults must bring back the master's own values.
TEST_F(ApplicationSendTest, FactoryDefaultsAreImported)
{
    LoadMaster();
    TChannel* input = ChannelOfKind(appl, ctVIN);
    const int16_t masterMin = input->Min;
    const int16_t masterMax = input->Max;
    input->Min = int16_t(masterMin + 11);
    input->Max = int16_t(masterMax - 11);
    TApplicationSendOptions options;
    options.SendAdjustables = true;
    EXPECT_EQ(Send(options), "(nothing raised)");
    EXPECT_EQ(input->Min, masterMin);
    EXPECT_EQ(input->Max, masterMax);
    // With SendAdjustables set, the expected maximum is 4 + 24 + 14 = 42.
    EXPECT_EQ(progress.Max(), 2 * 2 + 6 * 4 + 14);
}

TEST_F(ApplicationSendTest, RefusalsEndTheSend)
{
    // refused is reassigned for each command, so only one command is refused per round. Each
    // refusal must end as a communication error and leave the application unsent.
    for (uint16_t command : {cmdControl, cmdApplInfo, cmdModule, cmdChannel}) {
        SCOPED_TRACE(command);
        refused = {command};
        EXPECT_EQ(Send().rfind("comm: ", 0), 0u);
        EXPECT_FALSE(appl.Sent);
    }
}

// The tampered read-back fails the verify. The controls stop short of 7 and end with 1, the reset
// the handler recognises.
TEST_F(ApplicationSendTest, ReadBackDifferenceRestartsTheMaster)
{
    tamper = true;
    EXPECT_EQ(Send().rfind("verify: ", 0), 0u);
    EXPECT_EQ(application.Controls, (std::vector<uint16_t>{2, 6, 1}));
    EXPECT_FALSE(appl.Sent);
}

// One send without an abort first counts the steps. Each abort then fires at a chosen step, from
// the first one to the step before the last.
TEST_F(ApplicationSendTest, AbortBetweenStepsStopsTheSend)
{
    THeadlessCommProgress whole;
    SendApplicationToMaster(*link, appl, whole, {});
    appl.Sent = false;
    // The last abort point follows "Reset master", one step before the end.
    const int lastStep = whole.Position() - 1;
    for (int step : {1, 2, 3, 6, 12, 30, lastStep}) {
        SCOPED_TRACE(step);
        application.Controls.clear();
        AbortingProgress aborting;
        aborting.abortAt = step;
        EXPECT_EQ(Failure([&] { SendApplicationToMaster(*link, appl, aborting, {}); }),
                  "cancelled: Transmission aborted");
        EXPECT_FALSE(appl.Sent);
        // Any controls sent before the abort are allowed, provided the last of them is not 7.
        EXPECT_TRUE(application.Controls.empty() || application.Controls.back() != 7);
    }
}

// Every request of a full send is tried in turn as the abort point, and the test checks that the
// run stops right there.
TEST_F(ApplicationSendTest, AbortTakenDuringAnyRequestEndsTheSendThere)
{
    // A send with every phase (the question about the held application, the
    // import of the defaults, the stored values kept, the adjustables, the
    // read-back and verify), its requests in order: an abort taken while one
    // is under way lets it finish, and no further request or question comes.
    TApplicationSendOptions options;
    options.SendAdjustables = true;
    options.KeepStoredValues = true;
    int delivered = 0;
    options.Delivered = [&delivered] { ++delivered; };
    // Each run loads the master with 3.01 and then sends 3.00, so the lower-version question comes
    // up and is answered yes. The progress is restarted both before LoadMaster and after it,
    // because both use it.
    const auto sendLower = [&](int abortAt) {
        appl.Version = TVersion(3, 1);
        progress.Restart();
        LoadMaster();
        appl.Version = TVersion(3, 0);
        user.boxes.clear();
        user.answers = {mrYes};
        delivered = 0;
        requestsSeen = 0;
        abortAtRequest = abortAt;
        progress.Restart();
        const std::string outcome = Send(options);
        abortAtRequest = 0;
        return outcome;
    };
    // Counted by a run without an abort.
    ASSERT_EQ(sendLower(0), "(nothing raised)");
    // The request count of the uninterrupted run sets the range of k.
    const int total = requestsSeen;
    ASSERT_EQ(user.boxes.size(), 1u);
    ASSERT_EQ(delivered, 1);
    // Requires more than 30 requests, so the loop covers many points in every phase.
    ASSERT_GT(total, 30);
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("abort during request " + std::to_string(k) + " of " + std::to_string(total));
        EXPECT_EQ(sendLower(k), "cancelled: Transmission aborted");
        std::string after;
        for (size_t i = requestsAtAbort; i < Master().Requests().size(); ++i)
            after += std::to_string(Master().Requests()[i].GetCommand()) + " ";
        // The command numbers requested after the abort are listed in the failure message to show
        // where the send went on.
        EXPECT_EQ(Master().Requests().size(), requestsAtAbort) << "asked after the abort: " << after;
        EXPECT_EQ(user.boxes.size(), boxesAtAbort);
        EXPECT_FALSE(appl.Sent);
        // Only the last request leaves the master holding the application.
        EXPECT_EQ(delivered, k == total ? 1 : 0);
    }
}

// The master answers the value request with only 12 data bytes, too short to use. The send must
// not end in a verify error, and the counter keeps its local 7 because no value was taken.
TEST_F(ApplicationSendTest, ShortStoredValueReplySkipsTheChannel)
{
    LoadMaster();
    TChannel* counter = ChannelOfKind(appl, ctECNT);
    counter->MeasuredInt = 7;
    // This master answers the value request with too little data.
    TIDPMsg tooShort(cmdGetValue);
    // 12 bytes is the same length as the request data that the handler inspects for a channel id.
    tooShort.SetDataLength(12);
    application.Values.clear();
    Master().SetAnswer(cmdGetValue, tooShort);
    TApplicationSendOptions keep;
    keep.KeepStoredValues = true;
    keep.SkipDefaultsImport = true;
    keep.SendAdjustables = true;
    EXPECT_EQ(Failure([&] {
                  SendApplicationToMaster(*link, appl, progress, keep);
              }).rfind("verify: ", 0),
              std::string::npos);
    EXPECT_EQ(counter->MeasuredInt, 7);
}

TEST_F(ApplicationSendTest, CompareAsksAboutADifferentApplication)
{
    LoadMaster();
    ConnectedIdpVersion = report.Protocol;
    struct Case {
        std::string Description;
        TVersion Version;
        std::string Question; // "" for none
    };
    const std::vector<Case> cases = {
        {"Kran Nord", TVersion(3, 1), ""},
        {"Kran Nord", TVersion(3, 5),
         "The current application in VEXAdevelop has a different version, 3.05, than the application loaded in "
         "your VEXA system, 3.01. Do you want to continue?"},
        {"Bagger", TVersion(3, 1),
         "The current application in VEXAdevelop has a different description, \"Bagger\", than the application "
         "loaded in your VEXA system, \"Kran Nord\". Do you want to continue?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Description + " " + c.Version.GetText());
        current.Description = c.Description;
        current.Version = c.Version;
        user.boxes.clear();
        const std::string outcome = Failure([&] {
            EXPECT_EQ(CompareApplicationWithMaster(*link, current).GetCommand(), cmdApplInfo);
        });
        if (c.Question.empty()) {
            EXPECT_EQ(outcome, "(nothing raised)");
            EXPECT_TRUE(user.boxes.empty());
        } else {
            EXPECT_EQ(outcome, "cancelled: Transmission aborted");
            EXPECT_EQ(user.Texts(), std::vector<std::string>{c.Question});
        }
    }
    // A master below protocol 4.04 is not compared.
    ConnectedIdpVersion = TVersion(4, 3);
    check.Protocol = TVersion(4, 3);
    user.boxes.clear();
    TIDPMsg old(cmdApplInfo);
    old.SetDataLength(338);
    Master().SetAnswer(cmdGetApplInfo, old);
    // A stored command of 0 keeps the tamper branch and the store out of the cmdGetApplInfo reply,
    // so the set answer is used.
    application.ApplInfoCommand = 0;
    EXPECT_EQ(CompareApplicationWithMaster(*link, current).GetDataLength(), 338);
    EXPECT_TRUE(user.boxes.empty());
}

// abortAtRequest of 1 aborts during the compare's first request. No box, no code prompt and no
// further request may follow, whether the master holds another application or refuses the code.
TEST_F(ApplicationSendTest, CompareAbortedDuringItsRequestAsksNothingMore)
{
    // The master holds another application (a question would follow), or
    // refuses the code (further tries and the code question would follow):
    // an abort taken during the first request ends the compare there.
    LoadMaster();
    ConnectedIdpVersion = report.Protocol;
    current.Description = "Bagger";
    for (const bool refusedCode : {false, true}) {
        SCOPED_TRACE(refusedCode ? "code refused" : "another application");
        check.Code = refusedCode ? "GEHEIM" : "";
        codeEntry.askedForAnyCode = 0;
        user.boxes.clear();
        progress.Restart();
        requestsSeen = 0;
        abortAtRequest = 1;
        EXPECT_EQ(Failure([&] { CompareApplicationWithMaster(*link, current, &progress); }),
                  "cancelled: Transmission aborted");
        abortAtRequest = 0;
        EXPECT_EQ(Master().Requests().size(), requestsAtAbort);
        EXPECT_TRUE(user.boxes.empty());
        EXPECT_EQ(codeEntry.askedForAnyCode, 0);
    }
}

// A WYK2 master gets the 120-byte short info instead of the 376-byte one, and no clock set. With
// AllowFunctionTab set, the last byte is 1.
TEST_F(ApplicationSendTest, SmallMasterTakesTheShortInfoAndNoClock)
{
    report = MasterOfType(mtWYK2);
    AnswerIdentity();
    check.Protocol = report.Protocol;
    modules.Protocol = report.Protocol;
    TApplInfo small;
    small.AddModule(MakeModuleId(mtWYK2, 0))->Name1 = "Klein";
    auto output = std::make_unique<TChannel>(ctDOUT);
    FillSampleChannel(*output, ctDOUT, 4);
    // An output of the small master itself: a channel needs its module.
    output->SetId(MakeChannelId(ctDOUT, mtWYK2, 0, 4));
    small.AddChannel(std::move(output));
    small.Description = "Kran Nord";
    small.AllowFunctionTab = true;
    EXPECT_EQ(Failure([&] { SendApplicationToMaster(*link, small, progress, {}); }), "(nothing raised)");
    ASSERT_EQ(application.ApplInfoCommand, cmdApplInfoShort);
    ASSERT_EQ(application.ApplInfoData.size(), 120u);
    EXPECT_EQ(application.ApplInfoData[119], 1);
    EXPECT_EQ(application.ClockSets, 0);
    EXPECT_EQ(application.Controls, (std::vector<uint16_t>{2, 6, 7, 1}));
    EXPECT_TRUE(small.Sent);
}

// The counter kept from the master must read back, through a receive, as the same whole number and
// the same value text.
TEST_F(ApplicationSendTest, CounterKeptBySendIsWhatAGetReads)
{
    LoadMaster();
    TChannel* counter = ChannelOfKind(appl, ctECNT);
    counter->MeasuredInt = 7;
    TApplicationSendOptions keep;
    keep.KeepStoredValues = true;
    keep.SkipDefaultsImport = true;
    EXPECT_EQ(Send(keep), "(nothing raised)");
    EXPECT_EQ(counter->MeasuredInt, CounterCount);
    EXPECT_EQ(application.Values[counter->GetId()], CounterCount * 256);

    TApplInfo back;
    THeadlessCommProgress receiving;
    ReceiveApplicationFromMaster(*link, back, receiving, false, {});
    EXPECT_EQ(ChannelOfKind(back, ctECNT)->MeasuredInt, CounterCount);
    EXPECT_EQ(ChannelOfKind(back, ctECNT)->GetValueText("."), counter->GetValueText("."));
}

// The master answers the counter's value request with peInvalidChannel. The counter is then not
// written again: only LoadMaster's send wrote it. Its local 7 stays, while the memory value is
// read and written back a second time.
TEST_F(ApplicationSendTest, StoredValueTheMasterCannotGiveIsNotWrittenBack)
{
    LoadMaster();
    TChannel* counter = ChannelOfKind(appl, ctECNT);
    TChannel* memory = ChannelOfKind(appl, ctMEM);
    counter->MeasuredInt = 7;
    memory->MeasuredValue = 9;
    valueless = {counter->GetId()};
    TApplicationSendOptions keep;
    keep.KeepStoredValues = true;
    keep.SkipDefaultsImport = true;
    EXPECT_EQ(Send(keep), "(nothing raised)");
    // The counter keeps its value on the master; the memory value read is written back.
    std::vector<int32_t> written;
    // In a value write, the channel id is the long at data offset 16.
    for (const TIDPMsg& request : Master().Requests())
        if (request.GetCommand() == cmdSetValue)
            written.push_back(request.GetLongInt(16));
    EXPECT_EQ(std::count(written.begin(), written.end(), counter->GetId()), 1) << "only by the first send";
    EXPECT_EQ(std::count(written.begin(), written.end(), memory->GetId()), 2);
    EXPECT_EQ(application.Values[counter->GetId()], CounterCount * 256);
    EXPECT_EQ(counter->MeasuredInt, 7);
    EXPECT_EQ(memory->MeasuredValue, MemoryValue);
}

// The write is refused with peSendNotAllowed and then left unanswered. Either way the send fails
// after the controls 2 and 6, and before the rest of the sequence.
TEST_F(ApplicationSendTest, RefusedOrUnansweredStoredValueWriteFailsTheSend)
{
    refusedWith[cmdSetValue] = peSendNotAllowed;
    EXPECT_EQ(Send(), "comm: " + ProtocolErrorText(peSendNotAllowed));
    EXPECT_FALSE(appl.Sent);
    EXPECT_EQ(application.Controls, (std::vector<uint16_t>{2, 6}));
    EXPECT_NE(progress.Message(), "Send OK");

    refusedWith.clear();
    silentOnSetValue = true;
    application.Controls.clear();
    EXPECT_EQ(Send(), "comm: " + ProtocolErrorText(peNoResponse));
    EXPECT_FALSE(appl.Sent);
    EXPECT_EQ(application.Controls, (std::vector<uint16_t>{2, 6}));
}

// A held application protected by a code that the user cannot supply fails before any control
// request. The compare raises the same code error.
TEST_F(ApplicationSendTest, RefusedCodeIsAnInvalidApplicationCode)
{
    LoadMaster();
    check.Code = "GEHEIM";
    EXPECT_EQ(Send(), "code: Invalid application code.");
    EXPECT_TRUE(application.Controls.empty());
    EXPECT_GT(codeEntry.askedForAnyCode, 0);

    ConnectedIdpVersion = report.Protocol;
    EXPECT_EQ(Failure([&] { CompareApplicationWithMaster(*link, appl); }), "code: Invalid application code.");
}

// The texts here are longer than usual or contain a multibyte UTF-8 dash: a 40-character fault
// text, a 300-character comment and a long channel name. The send and its verify must still
// succeed without changing the application's texts.
TEST_F(ApplicationSendTest, TextsBeyondTheirSlotsOrCodePageSendAndVerify)
{
    TModule* master = appl.FindModule(MakeModuleId(mtHVQ, 0));
    TModule* expansion = appl.FindModule(MakeModuleId(mtGJF2, 1));
    ASSERT_NE(master, nullptr);
    ASSERT_NE(expansion, nullptr);
    master->Name1 = "Hauptmodul Kran Nord";
    expansion->FmiTexts[3][0] = std::string(40, 'F');
    expansion->FmiTexts[7][1] = "Druck \xE2\x80\x93 zu hoch";
    appl.Description = "Kran \xE2\x80\x93 Nord, Halle 3";
    appl.Comment = std::string(300, 'c');
    ChannelOfKind(appl, ctVIN)->Name1 = "Hydraulikdruck Pumpe links vorne";
    EXPECT_EQ(Send(), "(nothing raised)");
    EXPECT_TRUE(appl.Sent);
    // The send leaves the application's own texts as they were.
    EXPECT_EQ(expansion->FmiTexts[3][0], std::string(40, 'F'));

    // The master now holds the same application: no question.
    LoadMaster();
    // After LoadMaster, the held info matches what is sent, so no question appears.
    EXPECT_EQ(Send(), "(nothing raised)");
    EXPECT_TRUE(user.boxes.empty());
}

// 400 objects in one list are too many for one message. The send must fail before any request, the
// identify included.
TEST_F(ApplicationSendTest, OversizeObjectListStopsTheSendBeforeAnythingIsWritten)
{
    struct Case {
        uint8_t Kind;
        int State;
        uint8_t List;
    };
    // Lists inside the channel message, and a function message of state 3.
    for (const Case& c : {Case{ctECNT, 0, oltActivating}, Case{ctDOUT, 2, oltBlocking}}) {
        SCOPED_TRACE(ChannelKindAbbrevs[c.Kind]);
        TApplInfo big;
        big.AddModule(MakeModuleId(mtHVQ, 0));
        auto channel = std::make_unique<TChannel>(c.Kind);
        FillSampleChannel(*channel, c.Kind, 5);
        for (int n = 0; n < 400; ++n)
            AddSampleObject(channel->List(c.State, c.List), c.List, n);
        // The expected text is built while channel still owns the channel; after the move below,
        // channel is null.
        const std::string expected = "comm: The object lists of channel \"" + channel->GetDisplayName() + "\" (" +
                                     channel->GetLocationText() +
                                     ") do not fit in one message. Please remove objects from the channel.";
        big.AddChannel(std::move(channel));
        const size_t before = Master().Requests().size();
        EXPECT_EQ(Failure([&] { SendApplicationToMaster(*link, big, progress, {}); }), expected);
        EXPECT_EQ(Master().Requests().size(), before);
        EXPECT_TRUE(application.Controls.empty());
        EXPECT_FALSE(big.Sent);
    }
}

// With a verify difference and a refused reset, the message joins both: the differing field, a
// newline, then the reset's protocol error.
TEST_F(ApplicationSendTest, FailedResetAfterAVerifyDifferenceKeepsTheDifference)
{
    tamper = true;
    resetRefusal = peFailedToProgramFlash;
    EXPECT_EQ(Send(), "verify: Verify error, application: Description\nReset master: " +
                          ProtocolErrorText(peFailedToProgramFlash));
    EXPECT_FALSE(appl.Sent);
}

// The VIN diff must fit in 24 signed bits, -8388608 to 8388607. 0x800000 (8388608) and -0x800001
// (-8388609) are refused before any control request, while 0x7FFFFF and -0x800000 are sent.
TEST_F(ApplicationSendTest, VinDiffBeyondTwentyFourBitsIsRefusedBeforeSending)
{
    report = MasterOfType(mtWYK2);
    AnswerIdentity();
    check.Protocol = report.Protocol;
    modules.Protocol = report.Protocol;
    TApplInfo small;
    TModule* console = small.AddModule(MakeModuleId(mtWYK2, 0));
    console->Name1 = "Klein";
    console->VinDiffEnabled = true;
    auto output = std::make_unique<TChannel>(ctDOUT);
    FillSampleChannel(*output, ctDOUT, 4);
    // An output of the small master itself: a channel needs its module.
    output->SetId(MakeChannelId(ctDOUT, mtWYK2, 0, 4));
    small.AddChannel(std::move(output));
    struct Case {
        int32_t VinDiff;
        bool Sends;
    };
    for (const Case& c : {Case{0x800000, false}, Case{-0x800001, false}, Case{0x7FFFFF, true},
                          Case{-0x800000, true}}) {
        SCOPED_TRACE(c.VinDiff);
        console->VinDiff = c.VinDiff;
        application.Controls.clear();
        const std::string outcome = Failure([&] { SendApplicationToMaster(*link, small, progress, {}); });
        if (c.Sends) {
            EXPECT_EQ(outcome, "(nothing raised)");
            continue;
        }
        EXPECT_EQ(outcome, "comm: The VIN diff of module " + console->GetCaption() +
                               " is out of range: it must lie between -8388608 and 8388607.");
        EXPECT_TRUE(application.Controls.empty());
    }
}
