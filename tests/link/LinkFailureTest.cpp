// The link's own failures: the port, the line, writes, and a second request
// while one waits.

#include "FakeLinkFixture.h"

#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

using namespace vexa;
using namespace vexa::test;

namespace {

using LinkFailureTest = FakeLinkTest;

TEST_F(LinkFailureTest, PortInUseIsToldAndTheLinkStaysOffline)
{
    // The setting "3" reaches the port as /dev/ttyS2, as the name check below shows, and the busy
    // port leaves the link closed with a single error box.
    Make({.ComPort = "3", .OpenResult = TPortOpenResult::Busy});
    EXPECT_FALSE(link->IsOpen());
    EXPECT_FALSE(LinkOnline);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].Text,
              "Serial port 3 is already open. Please close the program that is using the port or use another port.");
    EXPECT_EQ(ui.boxes[0].Kind, mkError);
    EXPECT_EQ(port->PortName(), "/dev/ttyS2");
    // Requests fail at once instead of waiting.
    EXPECT_EQ(link->SendAndWait(TIDPMsg(cmdIdentify), ReplyTimeout, true), nullptr);
}

// A missing port with Silent set stays closed, and no box is shown.
TEST_F(LinkFailureTest, SilentLinkTellsNobody)
{
    Make({.OpenResult = TPortOpenResult::Missing, .Silent = true});
    EXPECT_FALSE(link->IsOpen());
    EXPECT_TRUE(ui.boxes.empty());
}

// Without Silent, the same Missing result shows the port's own text unchanged.
TEST_F(LinkFailureTest, MissingPortShowsItsText)
{
    Make({.OpenResult = TPortOpenResult::Missing});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].Text, "Port is missing");
}

// The handlers are connected before anything changes, so each status text and each open change is
// caught in order.
TEST_F(LinkFailureTest, SettersReportToStatusAndNeverRaise)
{
    Make();
    std::vector<QString> status;
    std::vector<bool> open;
    QObject::connect(link.get(), &TComInterface::OnStatus, [&](const QString& t) { status.push_back(t); });
    QObject::connect(link.get(), &TComInterface::OnOpenChanged, [&](bool o) { open.push_back(o); });
    // Busy is set first because SetComPort tries to open the new name. It reports "Port is busy"
    // through OnStatus and OnOpenChanged(false) and raises nothing.
    port->SetOpenResult(TPortOpenResult::Busy);
    link->SetComPort("/dev/ttyUSB1");
    EXPECT_EQ(port->PortName(), "/dev/ttyUSB1");
    EXPECT_FALSE(link->IsOpen());
    EXPECT_EQ(status, (std::vector<QString>{"Port is busy"}));
    EXPECT_EQ(open, (std::vector<bool>{false}));
    port->SetOpenResult(TPortOpenResult::Opened);
    link->SetOpen(true);
    EXPECT_TRUE(LinkOnline);
    EXPECT_EQ(open, (std::vector<bool>{false, true}));
}

// With writes failing, the request raises "Line error" while the virtual clock stays at its start
// time. The reply time-out is never waited out, and the status first reads "Write error".
TEST_F(LinkFailureTest, FailedWriteEndsTheRequestAtOnce)
{
    Make();
    std::vector<QString> status;
    QObject::connect(link.get(), &TComInterface::OnStatus, [&](const QString& t) { status.push_back(t); });
    port->FailWrites(true);
    int64_t start = clock.NowUs();
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true); }),
              "Line error");
    EXPECT_EQ(clock.NowUs(), start);
    EXPECT_EQ(link->State(), lsFailed);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.front(), "Write error");
}

// NoReply leaves the first try unanswered. The link then announces 9600 for the set-baud frame,
// and that write fails. Only the first request is on record, and both port and link are back at
// 57600 afterwards.
TEST_F(LinkFailureTest, FailedSetBaudWriteEndsTheRequestAtTheConfiguredRate)
{
    Make();
    Master().InjectFault({TFaultKind::NoReply});
    // The line goes bad just as the set-baud frame is to be written at 9600.
    QObject::connect(link.get(), &TComInterface::OnBaudChanged, [&](int32_t baud) {
        if (baud == 9600)
            port->FailWrites(true);
    });
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true); }),
              "Line error");
    EXPECT_EQ(link->State(), lsFailed);
    EXPECT_EQ(port->Writes().size(), 1u);
    EXPECT_EQ(port->BaudRate(), 57600);
    EXPECT_EQ(link->GetBaudRate(), 57600);

    // Once the line is good again the next request goes out at 57600.
    port->FailWrites(false);
    EXPECT_EQ(link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true).GetCommand(),
              cmdIdentifyReply);
    EXPECT_EQ(port->Writes().back().BaudRate, 57600);
}

// The failure names the port: the user sees which line went away.
TEST_F(LinkFailureTest, PortClosingDuringTheWaitIsLostContact)
{
    // The port closes at 50 ms while the master stays silent. The wait ends there, well before 100
    // ms, and the text names the port from the setting.
    Make({.ComPort = QStringLiteral("/dev/ttyUSB1")});
    Master().InjectFault({TFaultKind::NoReply});
    port->InjectClose(50'000);
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true); }),
              "Lost contact (serial port /dev/ttyUSB1)");
    EXPECT_FALSE(LinkOnline);
    EXPECT_LT(clock.NowUs(), 100'000);
}

// The master's 100 ms turnaround puts the line error at 20 ms inside the wait, so it is the error,
// not a reply, that ends the request.
TEST_F(LinkFailureTest, LineErrorFailsWithoutRetry)
{
    Make();
    Master().TurnaroundUs = 100'000;
    port->InjectLineError(20'000);
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, false); }),
              "Line error");
}

// A break 20 ms into the wait ends the request as "Line error" and fires LineBreak exactly once.
TEST_F(LinkFailureTest, BreakIsALineError)
{
    Make();
    Master().TurnaroundUs = 100'000;
    int breaks = 0;
    QObject::connect(port, &TLinkPort::LineBreak, [&] { ++breaks; });
    port->InjectBreak(20'000);
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, false); }),
              "Line error");
    EXPECT_EQ(breaks, 1);
}

TEST_F(LinkFailureTest, PortAnnouncesEveryWriteAndTheDsrLine)
{
    // The DSR announcements expected are {false, true, false}. The two SetDsr calls give the first
    // two, and closing the port gives the third.
    Make();
    std::vector<qint64> written;
    std::vector<bool> dsr;
    QObject::connect(port, &TLinkPort::BytesWritten, [&](qint64 n) { written.push_back(n); });
    QObject::connect(port, &TLinkPort::DsrChanged, [&](bool on) { dsr.push_back(on); });
    ASSERT_NE(link->SendAndWait(TIDPMsg(cmdIdentify), ReplyTimeout, false), nullptr);
    // The request frame: four header bytes and the checksum.
    EXPECT_EQ(written, std::vector<qint64>{5});

    EXPECT_TRUE(port->Dsr());
    port->SetDsr(false);
    EXPECT_FALSE(port->Dsr());
    port->SetDsr(true);
    // Closing the port drops DSR, which is announced as false.
    link->SetOpen(false);
    EXPECT_FALSE(port->Dsr());
    // A line held low is not announced while the port is closed, nor when it opens.
    port->SetDsr(false);
    link->SetOpen(true);
    EXPECT_EQ(dsr, (std::vector<bool>{false, true, false}));
}

// The second request is raised at 50 ms, inside the first one's 100 ms turnaround. It is refused
// with "still running" and never reaches the master, while the first still gets its identify
// reply.
TEST_F(LinkFailureTest, SecondRequestWhileWaitingIsRefused)
{
    Make();
    Master().TurnaroundUs = 100'000;
    std::string refused;
    clock.ScheduleAfter(50'000, [&] {
        refused = RaisedText([&] { link->SendAndWait(TIDPMsg(cmdGetModuleStatus), ReplyTimeout, false); });
    });
    const TIDPMsg* reply = link->SendAndWait(TIDPMsg(cmdIdentify), ReplyTimeout, false);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetCommand(), cmdIdentifyReply);
    EXPECT_NE(refused.find("still running"), std::string::npos) << refused;
    EXPECT_EQ(Master().RequestCount(cmdGetModuleStatus), 0);
}

// A plain TReceiver leaves the no-response error to the link. The box text is prefixed with "VEXA:
// ", and the status text carries no prefix.
TEST_F(LinkFailureTest, BaseReceiverShowsTheErrorToTheUser)
{
    Make();
    std::vector<QString> status;
    QObject::connect(link.get(), &TComInterface::OnStatus, [&](const QString& t) { status.push_back(t); });
    TReceiver receiver;
    Master().InjectFault({TFaultKind::NoReply});
    link->StartRequest(TIDPMsg(cmdIdentify), &receiver, cmdIdentifyReply, ReplyTimeout);
    clock.RunFor(1'000'000);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].Text, "VEXA: No response from VEXA system");
    EXPECT_EQ(status, (std::vector<QString>{"No response from VEXA system"}));
}

// The canned no-response reply is an error frame with two data bytes: one word holding
// peNoResponse.
TEST_F(LinkFailureTest, NoResponseReplyCarriesCodeSix)
{
    const TIDPMsg& reply = NoResponseReply();
    EXPECT_EQ(reply.GetCommand(), cmdError);
    EXPECT_EQ(reply.GetDataLength(), 2);
    EXPECT_EQ(reply.GetWord(0), peNoResponse);
}

// Byte 4 is the rate code: 4 by default at 57600, 5 after 115200. Byte 5 makes all six bytes sum
// to zero mod 256. By default 0x15 + 1 + 4 + 0xE6 = 0x100. At 115200 it is 0 - 0x1B = 0xE5.
TEST_F(LinkFailureTest, SetBaudRateRebuildsTheSetBaudFrame)
{
    Make();
    EXPECT_EQ(link->SetBaudFrame(), (std::array<uint8_t, 6>{0x15, 0x00, 0x01, 0x00, 0x04, 0xE6}));
    link->SetBaudRate(115200);
    EXPECT_EQ(link->SetBaudFrame()[4], 5);
    EXPECT_EQ(link->SetBaudFrame()[5], static_cast<uint8_t>(0 - (0x15 + 1 + 5)));
    EXPECT_EQ(link->GetBaudRate(), 115200);
}

// The expected time-out puts 57600 where the zero modem rate would go: 250 + 60000 / 57600 (1 in
// integer division) + 4500 = 4751.
TEST_F(LinkFailureTest, ModemRateZeroDoesNotDivide)
{
    Make();
    link->SetModemConnection(true, 0);
    Master().SetAnswer(cmdSetClock, TIDPMsg(cmdAck));
    TIDPMsg clockMsg = CreateClockMessage();
    link->SendAndWaitOrRaise(clockMsg, cmdAck, ReplyTimeout, false);
    EXPECT_EQ(link->CurrentTimeout(), 250u + 6 * 10000 / 57600 + 4500);
}

} // namespace

namespace {

// The settings are changed only after the modem connection is up. ModemClosed must therefore take
// 9600 and /dev/ttyUSB3 from the settings passed in, not the 19200 and port from Make, and it
// reopens the port.
TEST_F(LinkFailureTest, ModemEndFallsBackToTheSerialSettings)
{
    Make({.ToolBaud = 19200, .MasterBaud = 19200});
    link->SetModemConnection(true, 28800);
    EXPECT_TRUE(link->IsModem());
    EXPECT_EQ(link->GetBaudRate(), 28800);
    SetSetting("BaudRate", 9600);
    SetSetting("ComPort", "/dev/ttyUSB3");
    link->ModemClosed(*settings);
    EXPECT_FALSE(link->IsModem());
    EXPECT_TRUE(link->IsOpen());
    EXPECT_EQ(link->GetBaudRate(), 9600);
    EXPECT_EQ(port->PortName(), "/dev/ttyUSB3");
    EXPECT_EQ(link->GetComPort(), "/dev/ttyUSB3");
}

// After DisconnectEvents nothing reaches the link: no frame is counted, the state stays at the
// first try, and no box appears. The local receiver is taken off the link before it goes out of
// scope.
TEST_F(LinkFailureTest, DisconnectedLinkHearsNothing)
{
    Make();
    TReceiver receiver;
    link->StartRequest(TIDPMsg(cmdIdentify), &receiver, cmdIdentifyReply, ReplyTimeout);
    link->DisconnectEvents();
    clock.RunFor(1'000'000);
    EXPECT_EQ(link->FrameCount(), 0u);
    EXPECT_EQ(link->State(), lsFirstTry);
    EXPECT_TRUE(ui.boxes.empty());
    link->RemoveReceiver(&receiver);
}

} // namespace

namespace {

// Reads a field beyond what the master sent.
class GreedyReceiver : public TReceiver {
public:
    // Offset 100 lies beyond the identify reply's data, so reading there becomes a peInvalidData
    // error for this receiver.
    void HandleReply(const TIDPMsg& msg) override { value = msg.GetLongInt(100); }
    void HandleError(int errorCode, int) override { errors.push_back(errorCode); }
    int32_t value = 0;
    std::vector<int> errors;
};

// The failed read reaches HandleError as peInvalidData, puts the link in lsFailed and shows
// "Invalid data" as status.
TEST_F(LinkFailureTest, ShortReplyIsInvalidDataForItsReceiver)
{
    Make();
    std::vector<QString> status;
    QObject::connect(link.get(), &TComInterface::OnStatus, [&](const QString& t) { status.push_back(t); });
    GreedyReceiver receiver;
    link->StartRequest(TIDPMsg(cmdIdentify), &receiver, cmdIdentifyReply, ReplyTimeout);
    clock.RunFor(500'000);
    EXPECT_EQ(receiver.errors, (std::vector<int>{peInvalidData}));
    EXPECT_EQ(link->State(), lsFailed);
    EXPECT_EQ(status, (std::vector<QString>{"Invalid data"}));
}

// StopCyclicRequest at 50 ms, with no cyclic request running, does not cut the blocking request
// short: its reply at 100 ms still arrives.
TEST_F(LinkFailureTest, StopOfMeasuringDuringABlockingWaitLeavesTheWait)
{
    Make();
    Master().TurnaroundUs = 100'000;
    clock.ScheduleAfter(50'000, [&] { link->StopCyclicRequest(); });
    const TIDPMsg* reply = link->SendAndWait(TIDPMsg(cmdIdentify), ReplyTimeout, false);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetCommand(), cmdIdentifyReply);
}

} // namespace
