// Setting the master's clock and restarting it, against the master-module
// emulator on the fake port: the clock message as the master receives it, the
// master without a clock, the restart on a serial line and over a modem with
// the operator's answers.

#include "link/ClockAndRestart.h"

#include "CodeLinkFixture.h"
#include "MasterWholeApplication.h"

#include "link/CommProgress.h"
#include "link/OperatorConfirmation.h"
#include "model/DateTime.h"
#include "model/IDPCommands.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"

#include <optional>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

// Runs the clock and restart commands against the emulated master, which has been taught the whole
// application; an extra handler can refuse the clock message, and a status callback records each
// text.
class ClockAndRestartTest : public CodeLinkFixture {
protected:
    void SetUp() override
    {
        CodeLinkFixture::SetUp();
        // A clock refused with the code the test sets (0: the master's own answer).
        Master().AddHandler([this](const TIDPMsg& request) -> std::optional<TIDPMsg> {
            if (request.GetCommand() != cmdSetClock || clockRefusal == 0)
                return std::nullopt;
            // The refusal is an error reply whose first data word is the protocol error code, such
            // as peInvalidForm for a master without a clock.
            TIDPMsg error(cmdError);
            error.SetWord(0, clockRefusal);
            return error;
        });
        TeachWholeApplication(Master(), whole);
    }
    void TearDown() override
    {
        // Puts the global ConnectedIdpVersion back to 1.0 before the base teardown, so no test
        // inherits a version from the one before.
        ConnectedIdpVersion = TVersion(1, 0);
        CodeLinkFixture::TearDown();
    }

    // Turns the command's outcome into one string: "done" on return, "cancelled: " plus the
    // message on EOperationCancelled, and the bare message on ECommError; any other exception
    // reaches the test. The cancellation is caught first, so it keeps its prefix even if it is
    // also an ECommError.
    std::string Run(const std::function<void()>& command)
    {
        try {
            command();
        } catch (const EOperationCancelled& e) {
            return "cancelled: " + e.Message();
        } catch (const ECommError& e) {
            return e.Message();
        }
        return "done";
    }
    std::string SetClock()
    {
        return Run([this] { SetClockCommand(*link, progress); });
    }
    std::string Restart()
    {
        return Run([this] { RestartMasterCommand(*link, mtHVQ, progress, status); });
    }

    TWholeMaster whole;
    THeadlessCommProgress progress;
    std::vector<std::string> statuses;
    std::function<void(const std::string&)> status = [this](const std::string& text) { statuses.push_back(text); };
    // 0 leaves the clock message to the master; any other value is sent back as the refusal code.
    uint16_t clockRefusal = 0;
};

} // namespace

TEST_F(ClockAndRestartTest, ClockMessageCarriesThePcsDateAndTime)
{
    // Built from Now() just before and just after the command, so the message the master got
    // equals one of them even when a second ticks over during the send.
    const TIDPMsg before = CreateClockMessage(DecodeDateTime(Now()));
    EXPECT_EQ(SetClock(), "done");
    const TIDPMsg after = CreateClockMessage(DecodeDateTime(Now()));
    EXPECT_EQ(whole.Application.ClockSets, 1);
    EXPECT_EQ(progress.Message(), "Send OK");

    // Keeps the last cmdSetClock request the master saw.
    const TIDPMsg* sent = nullptr;
    for (const TIDPMsg& request : Master().Requests())
        if (request.GetCommand() == cmdSetClock)
            sent = &request;
    ASSERT_NE(sent, nullptr);
    ASSERT_EQ(sent->GetDataLength(), 6);
    const std::vector<uint8_t> bytes(sent->Data().begin(), sent->Data().end());
    const std::vector<uint8_t> first(before.Data().begin(), before.Data().end());
    const std::vector<uint8_t> last(after.Data().begin(), after.Data().end());
    EXPECT_TRUE(bytes == first || bytes == last);
}

TEST_F(ClockAndRestartTest, MasterWithoutClockAndOtherFailuresKeepTheirTexts)
{
    clockRefusal = peInvalidForm;
    // Without a clock, the command ends with its own text and progress stays at SyncingClockText
    // instead of "Send OK".
    EXPECT_EQ(SetClock(), ClockNotSupportedText);
    EXPECT_EQ(progress.Message(), SyncingClockText);

    clockRefusal = peInvalidData;
    EXPECT_EQ(SetClock(), ProtocolErrorText(peInvalidData));

    clockRefusal = 0;
    // With no refusal set, the master stays silent and the link's no-response text comes through.
    Master().InjectFault({TFaultKind::NoReply}, 30);
    EXPECT_EQ(SetClock(), ProtocolErrorText(peNoResponse));
    EXPECT_EQ(progress.Message(), SyncingClockText);
}

TEST_F(ClockAndRestartTest, SerialLineRestartsWithoutConfirmation)
{
    EXPECT_EQ(Restart(), "done");
    EXPECT_EQ(whole.Display.Messages, 0);
    // A serial line restarts at once: no question on the display, one ResetMasterControl, no box
    // and no status.
    EXPECT_EQ(whole.Application.Controls, std::vector<uint16_t>{ResetMasterControl});
    EXPECT_EQ(progress.Message(), "Send OK");
    EXPECT_TRUE(user.boxes.empty());
    EXPECT_TRUE(statuses.empty());
}

TEST_F(ClockAndRestartTest, OperatorDecidesOverAModem)
{
    struct Case {
        const char* Name;
        TDisplayReply Reply;
        uint16_t Key;
        uint16_t Code;
        int BoxAnswer;
        bool Restarted;
        std::vector<std::string> Boxes;
    };
    // Only F1 or an OK in the box restarts. A declined restart adds RestartNotApprovedText and the
    // status TransmissionAbortedText, and an error reply other than peInvalidForm counts as
    // declined rather than as a missing display.
    const std::vector<Case> cases = {
        {"F1", TDisplayReply::Key, 6, 0, 0, true, {}},
        {"F2", TDisplayReply::Key, 5, 0, 0, false, {RestartNotApprovedText}},
        {"time-out of the display", TDisplayReply::Key, 0, 0, 0, false, {RestartNotApprovedText}},
        {"error reply with code 6", TDisplayReply::Error, 0, peNoResponse, 0, false, {RestartNotApprovedText}},
        {"no display, OK", TDisplayReply::Error, 0, peInvalidForm, mrOk, true, {RestartConfirmation.NotSupportedText}},
        {"no display, Cancel", TDisplayReply::Error, 0, peInvalidForm, mrCancel, false,
         {RestartConfirmation.NotSupportedText, RestartNotApprovedText}},
    };
    // Over a modem, the restart first asks the operator at the display.
    link->SetModemConnection(true, 57600);
    for (const Case& c : cases) {
        whole.Display.Reply = c.Reply;
        whole.Display.Key = c.Key;
        whole.Display.ErrorCode = c.Code;
        user.boxes.clear();
        statuses.clear();
        // A zero answer queues nothing, since those cases never show a box.
        if (c.BoxAnswer)
            user.answers.push_back(c.BoxAnswer);
        const size_t restarts = whole.Application.Controls.size();
        const int identifications = Master().RequestCount(cmdIdentify);
        EXPECT_EQ(Restart(), c.Restarted ? "done" : "cancelled: Transmission aborted") << c.Name;
        EXPECT_EQ(whole.Application.Controls.size() - restarts, c.Restarted ? 1u : 0u) << c.Name;
        EXPECT_EQ(user.Texts(), c.Boxes) << c.Name;
        // Each restart over the modem identifies the master exactly once.
        EXPECT_EQ(Master().RequestCount(cmdIdentify) - identifications, 1) << c.Name;
        EXPECT_EQ(statuses, c.Restarted ? std::vector<std::string>{} : std::vector<std::string>{TransmissionAbortedText})
            << c.Name;
    }
    // The question as the display last received it: rows at 0 and 30, the three captions at 60, 70
    // and 80, and a time-out of 20 seconds in the word at 90.
    const TIDPMsg& asked = whole.Display.LastMessage;
    ASSERT_EQ(asked.GetDataLength(), 92);
    EXPECT_EQ(asked.GetString(0), "Stop the machine and");
    EXPECT_EQ(asked.GetString(30), "confirm master restart!");
    EXPECT_EQ(asked.GetString(60), "RESTART");
    EXPECT_EQ(asked.GetString(70), "CANCEL");
    EXPECT_EQ(asked.GetString(80), "");
    EXPECT_EQ(asked.GetWord(90), 20);
}

TEST_F(ClockAndRestartTest, SilentDisplayFailsAsATransfer)
{
    link->SetModemConnection(true, 57600);
    whole.Display.Reply = TDisplayReply::Silence;
    // A silent display is a transfer failure, not a declined restart: the no-response text, no
    // restart and no box.
    EXPECT_EQ(Restart(), ProtocolErrorText(peNoResponse));
    EXPECT_TRUE(whole.Application.Controls.empty());
    EXPECT_TRUE(user.boxes.empty());
}
