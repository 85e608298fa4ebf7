// Requests through the link against the master-module emulator on the fake port.

#include "FakeLinkFixture.h"

#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

#include <ostream>

using namespace vexa;
using namespace vexa::test;

namespace {

using Bytes = std::vector<uint8_t>;

// The frame the link writes at 9600 between tries when it runs at 57600; tests compare writes with
// it byte for byte.
const Bytes SetBaudFrame57600{0x15, 0x00, 0x01, 0x00, 0x04, 0xE6};

using RequestTest = FakeLinkTest;

TEST_F(RequestTest, IdentificationRoundTrip)
{
    Make();
    // The emulator's identity values come back in the reply as bytes 0 and 1 and the word at 2,
    // which the checks below read.
    Master().Identity.ProtocolMajor = 5;
    Master().Identity.ProtocolMinor = 20;
    Master().Identity.OsId = 10027;
    // The last argument allows further tries, but the first try succeeds, so the retry count stays
    // 0 and one received frame is counted.
    const TIDPMsg& reply = link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true);
    EXPECT_EQ(reply.GetCommand(), cmdIdentifyReply);
    EXPECT_EQ(reply.GetByte(0), 5);
    EXPECT_EQ(reply.GetByte(1), 20);
    EXPECT_EQ(reply.GetWord(2), 10027);
    EXPECT_EQ(link->State(), lsIdle);
    EXPECT_EQ(link->RetryCount(), 0u);
    EXPECT_EQ(link->FrameCount(), 1u);
    ASSERT_EQ(port->Writes().size(), 1u);
    EXPECT_EQ(port->Writes()[0].Bytes, (Bytes{0x01, 0x00, 0x00, 0x00, 0xFF}));
    EXPECT_EQ(port->Writes()[0].BaudRate, 57600);
}

TEST_F(RequestTest, SplitReplyRestartsTheTimeOutAtEachPart)
{
    Make();
    // 250 ms is armed as 4 ticks (223 ms); three parts 200 ms apart take 400 ms in all.
    Master().InjectFault({TFaultKind::SplitFrame, 200'000, 3, 0});
    int64_t start = NowMs();
    const TIDPMsg* reply = link->SendAndWait(StatusRequest(), ReplyTimeout, false);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetCommand(), cmdModuleStatus);
    EXPECT_EQ(reply->GetLongInt(2), 0x00C0FFEE);
    // Taking at least 400 ms shows the reply was not taken before its last part came in.
    EXPECT_GE(NowMs() - start, 400);
    EXPECT_EQ(link->RetryCount(), 0u);
}

TEST_F(RequestTest, SplitReplyWithALongerGapTimesOut)
{
    Make();
    // Two parts 300 ms apart: the gap outlasts the 223 ms time-out, and with no retry allowed the
    // request fails at its first try.
    Master().InjectFault({TFaultKind::SplitFrame, 300'000, 2, 0});
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(StatusRequest(), cmdModuleStatus, ReplyTimeout, false); }),
              "No response from VEXA system");
}

TEST_F(RequestTest, LongestFrameIsAccepted)
{
    Make();
    TIDPMsg big(cmdChannel);
    // Each data byte is i * 31 cut to eight bits, so neighbours differ and a shifted or lost byte
    // fails the comparison.
    for (uint16_t i = 0; i < MaxDataLength; ++i)
        big.SetByte(i, static_cast<uint8_t>(i * 31));
    Master().SetAnswer(cmdGetChannel, big);
    const TIDPMsg& reply = link->SendAndWaitOrRaise(TIDPMsg(cmdGetChannel), cmdChannel, ReplyTimeout, false);
    EXPECT_EQ(reply.GetDataLength(), MaxDataLength);
    EXPECT_TRUE(std::equal(reply.Data().begin(), reply.Data().end(), big.Data().begin()));
}

// One row of the fault table: the test's name, the fault injected into the master, and the text
// the failed request raises.
struct FaultCase {
    const char* name;
    TFault fault;
    std::string text;
};

// The row's name is what the test listing shows as its parameter, so the
// test's name stays the same from build to build.
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class SingleFault : public FakeLinkTest, public ::testing::WithParamInterface<FaultCase> {};

// Without retries one fault is enough: the master sees the request once and the link ends in
// lsFailed.
TEST_P(SingleFault, FailsAtOnceWithoutRetry)
{
    Make();
    Master().InjectFault(GetParam().fault);
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(StatusRequest(), cmdModuleStatus, ReplyTimeout, false); }),
              GetParam().text);
    EXPECT_EQ(Master().RequestCount(cmdGetModuleStatus), 1);
    EXPECT_EQ(link->State(), lsFailed);
}

// Both sides run at 9600, so the second try goes out without a set-baud resync; the fault was
// injected once, so the second answer is clean.
TEST_P(SingleFault, IsOvercomeBySecondTry)
{
    Make({.ToolBaud = 9600, .MasterBaud = 9600});
    Master().InjectFault(GetParam().fault);
    const TIDPMsg& reply = link->SendAndWaitOrRaise(StatusRequest(), cmdModuleStatus, ReplyTimeout, true);
    EXPECT_EQ(reply.GetCommand(), cmdModuleStatus);
    EXPECT_EQ(Master().RequestCount(cmdGetModuleStatus), 2);
    EXPECT_EQ(link->RetryCount(), 1u);
}

// "Late" delays the answer by 400 ms, past the 223 ms time-out, so it fails with the same text as
// no reply at all.
INSTANTIATE_TEST_SUITE_P(
    RequestTest, SingleFault,
    ::testing::Values(FaultCase{"NoReply", {TFaultKind::NoReply}, "No response from VEXA system"},
                      FaultCase{"BadChecksum", {TFaultKind::BadChecksum}, "Checksum error"},
                      FaultCase{"CommandZero", {TFaultKind::CommandZero}, "Invalid form"},
                      FaultCase{"Oversize", {TFaultKind::OversizeLength}, "Invalid message length"},
                      FaultCase{"WrongCommand", {TFaultKind::WrongCommand, 0, 2, 33}, "Invalid data"},
                      FaultCase{"Late", {TFaultKind::Delay, 400'000}, "No response from VEXA system"},
                      FaultCase{"ErrorReply", {TFaultKind::ErrorReply, 0, 2, peInvalidChannel}, "Invalid channel"}),
    [](const auto& info) { return std::string(info.param.name); });

// SendAndWait names no expected command, so the error reply is itself the answer; it is returned
// with no second try although retries are allowed.
TEST_F(RequestTest, ErrorReplyIsAReplyForSendAndWait)
{
    Make();
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, peInvalidApplicationCode});
    const TIDPMsg* reply = link->SendAndWait(TIDPMsg(cmdGetApplInfo), ReplyTimeout, true);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetCommand(), cmdError);
    EXPECT_EQ(reply->GetWord(0), peInvalidApplicationCode);
    EXPECT_EQ(link->RetryCount(), 0u);
}

// The error reply is injected for three answers; SendAndWaitOrRaise, expecting cmdApplInfo, makes
// three tries and then raises the text for the master's code.
TEST_F(RequestTest, ErrorReplyIsRaisedAfterTheTries)
{
    Make({.ToolBaud = 9600, .MasterBaud = 9600});
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, peInvalidApplicationCode}, 3);
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(TIDPMsg(cmdGetApplInfo), cmdApplInfo, ReplyTimeout, true); }),
              "Invalid application code");
    EXPECT_EQ(Master().RequestCount(cmdGetApplInfo), 3);
}

// Error codes 256 and 0, whose low byte is zero, still fail the request; both raise "Invalid
// data", the same text as a reply with the wrong command.
TEST_F(RequestTest, ErrorCodeWithLowByteZeroIsStillAnError)
{
    Make();
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, 256});
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(TIDPMsg(cmdGetApplInfo), cmdApplInfo, ReplyTimeout, false); }),
              "Invalid data");
    // The same link takes a new request after the first one failed, without a new Make.
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, 0});
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(TIDPMsg(cmdGetApplInfo), cmdApplInfo, ReplyTimeout, false); }),
              "Invalid data");
}

TEST_F(RequestTest, ResyncBeforeSecondTryWhenNotAt9600)
{
    Make();
    std::vector<int32_t> bauds;
    std::vector<uint32_t> retries;
    // OnBaudChanged reports each rate switch: down to 9600 for the set-baud frame, then back to
    // 57600; OnRetry fires once, with 1.
    QObject::connect(link.get(), &TComInterface::OnBaudChanged, [&](int32_t b) { bauds.push_back(b); });
    QObject::connect(link.get(), &TComInterface::OnRetry, [&](uint32_t n) { retries.push_back(n); });
    Master().InjectFault({TFaultKind::NoReply});
    const TIDPMsg& reply = link->SendAndWaitOrRaise(StatusRequest(), cmdModuleStatus, ReplyTimeout, true);
    EXPECT_EQ(reply.GetCommand(), cmdModuleStatus);

    const auto& writes = port->Writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].BaudRate, 57600);
    EXPECT_EQ(writes[1].Bytes, SetBaudFrame57600);
    EXPECT_EQ(writes[1].BaudRate, 9600);
    EXPECT_EQ(writes[2].Bytes, writes[0].Bytes);
    EXPECT_EQ(writes[2].BaudRate, 57600);
    // First time-out after 223 ms (4 ticks), then the baud wait of 500 ms (9 ticks).
    EXPECT_GE(writes[1].TimeUs - writes[0].TimeUs, 223'000);
    EXPECT_GE(writes[2].TimeUs - writes[1].TimeUs, 500'000);
    EXPECT_EQ(bauds, (std::vector<int32_t>{9600, 57600}));
    EXPECT_EQ(retries, (std::vector<uint32_t>{1}));
}

TEST_F(RequestTest, ResyncBringsBackAMasterAtAnotherRate)
{
    // A master restarted at 9600 does not understand the first try; the set-baud
    // frame at 9600 moves it to 57600 and the second try gets through.
    Make({.ToolBaud = 57600, .MasterBaud = 9600});
    const TIDPMsg& reply = link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true);
    EXPECT_EQ(reply.GetCommand(), cmdIdentifyReply);
    // The master counts one set-baud and one identify, because the first try, sent at 57600, never
    // reached it as a request.
    EXPECT_EQ(Master().BaudRate(), 57600);
    EXPECT_EQ(Master().RequestCount(cmdSetBaud), 1);
    EXPECT_EQ(Master().RequestCount(cmdIdentify), 1);
}

TEST_F(RequestTest, NoResyncAt9600)
{
    Make({.ToolBaud = 9600, .MasterBaud = 9600});
    Master().InjectFault({TFaultKind::NoReply}, 3);
    int64_t start = NowMs();
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(StatusRequest(), cmdModuleStatus, ReplyTimeout, true); }),
              "No response from VEXA system");
    EXPECT_EQ(Master().RequestCount(cmdGetModuleStatus), 3);
    EXPECT_EQ(Master().RequestCount(cmdSetBaud), 0);
    EXPECT_EQ(port->Writes().size(), 3u);
    EXPECT_TRUE(port->BaudChanges().size() <= 2u); // only the rates set at construction
    // The retry count leaves out the first try, so three tries give 2.
    EXPECT_EQ(link->RetryCount(), 2u);
    // Three time-outs, the line left silent for 260 ms before each try again.
    EXPECT_GE(NowMs() - start, 3 * 223 + 2 * 260);
    // 3 * 223 + 2 * 260 comes to 1189 ms; the 100 ms margin leaves no room for a 500 ms baud wait.
    EXPECT_LT(NowMs() - start, 3 * 223 + 2 * 260 + 100);
}

TEST_F(RequestTest, ThreeTriesAtMostWithOneResync)
{
    Make();
    Master().InjectFault({TFaultKind::NoReply}, 3);
    // When every try goes unanswered, SendAndWait returns null instead of raising.
    EXPECT_EQ(link->SendAndWait(StatusRequest(), ReplyTimeout, true), nullptr);
    EXPECT_EQ(Master().RequestCount(cmdGetModuleStatus), 3);
    // The set-baud frame went out once, at 9600 (a master at 57600 cannot read it).
    EXPECT_EQ(std::count_if(port->Writes().begin(), port->Writes().end(),
                            [](const auto& w) { return w.Bytes == SetBaudFrame57600 && w.BaudRate == 9600; }),
              1);
    EXPECT_EQ(Master().RequestCount(cmdSetBaud), 0);
    EXPECT_EQ(link->State(), lsFailed);
}

TEST_F(RequestTest, LateFrameIsIgnored)
{
    Make();
    Master().InjectFault({TFaultKind::Delay, 400'000});
    // The 400 ms delay outlasts the time-out and no retry is allowed, so the request fails before
    // the answer arrives.
    EXPECT_EQ(link->SendAndWait(StatusRequest(), ReplyTimeout, false), nullptr);
    // The reply arrives after the failure: counted, but nobody gets it.
    clock.RunFor(1'000'000);
    // Only the late answer arrived as a frame, so FrameCount is 1 and the state stays lsFailed.
    EXPECT_EQ(link->FrameCount(), 1u);
    EXPECT_EQ(link->State(), lsFailed);
    // The next request is not confused by it.
    const TIDPMsg* reply = link->SendAndWait(TIDPMsg(cmdIdentify), ReplyTimeout, false);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetCommand(), cmdIdentifyReply);
}

TEST_F(RequestTest, LongTimeOutsDoNotWrap)
{
    Make();
    // A 66 s delay against a 70000 ms time-out, both above 65535, the largest 16-bit value; the
    // reply must still be taken within the time-out.
    Master().InjectFault({TFaultKind::Delay, 66'000'000});
    const TIDPMsg* reply = link->SendAndWait(TIDPMsg(cmdIdentify), 70000, false);
    ASSERT_NE(reply, nullptr);
    EXPECT_GE(NowMs(), 66000);
}

TEST_F(RequestTest, ReplyTimeGrowsWithRequestLength)
{
    Make({.ToolBaud = 9600, .MasterBaud = 9600});
    TIDPMsg big(cmdChannel);
    // Setting the last data byte makes the request as long as the longest frame.
    big.SetByte(MaxDataLength - 1, 0);
    // The master answers the channel frame with an ack, so the request completes and its time-out
    // can be read.
    Master().SetAnswer(cmdChannel, TIDPMsg(cmdAck));
    link->SendAndWaitOrRaise(big, cmdAck, ReplyTimeout, false);
    // The time-out is the 250 ms asked for plus 1557 ms for sending the longer request at 9600.
    EXPECT_EQ(link->CurrentTimeout(), 250u + 1557u);
}

} // namespace
