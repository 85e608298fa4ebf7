// Cyclic block requests (measuring): acknowledge, then a stream until the stop frame.

#include "FakeLinkFixture.h"
#include "StreamReceiver.h"

#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

#include <stdexcept>

using namespace vexa;
using namespace vexa::test;

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes StopFrame{0x5D, 0x00, 0x00, 0x00, 0xA3};

class CyclicRequestTest : public FakeLinkTest {
protected:
    void StartMeasuring(StreamReceiver& receiver)
    {
        link->StartCyclicRequest(TIDPMsg(cmdGetMeasValues), &receiver, cmdAck, cmdMeasValues, ReplyTimeout);
    }
    size_t StopFramesWritten() const
    {
        return static_cast<size_t>(std::count_if(port->Writes().begin(), port->Writes().end(),
                                                 [](const auto& w) { return w.Bytes == StopFrame; }));
    }
};

TEST_F(CyclicRequestTest, AcknowledgeThenStreamUntilStop)
{
    Make();
    StreamReceiver receiver;
    StartMeasuring(receiver);
    EXPECT_EQ(link->State(), lsCyclicFirstTry);
    clock.RunFor(5'000);
    EXPECT_EQ(link->State(), lsCyclicRunning);
    EXPECT_TRUE(receiver.commands.empty()); // the acknowledge is not handed on
    clock.RunFor(1'000'000);
    ASSERT_GE(receiver.counts.size(), 40u);
    for (size_t i = 0; i < receiver.counts.size(); ++i)
        EXPECT_EQ(receiver.counts[i], int32_t(i));
    EXPECT_TRUE(receiver.errors.empty());

    const int64_t stoppedUs = clock.NowUs();
    const size_t received = receiver.counts.size();
    link->StopCyclicRequest();
    // The stop waits for nothing: its caller goes on at once (its question,
    // its next request), and the line falls quiet as the link's own state.
    EXPECT_EQ(clock.NowUs(), stoppedUs);
    EXPECT_EQ(link->State(), lsIdle);
    EXPECT_TRUE(link->FallingQuiet());
    EXPECT_FALSE(link->RunsNestedWait());
    EXPECT_EQ(StopFramesWritten(), 1u);
    clock.RunFor(1'000'000);
    EXPECT_FALSE(link->FallingQuiet());
    EXPECT_FALSE(Master().Streaming());
    EXPECT_EQ(receiver.counts.size(), received);
    EXPECT_EQ(port->BytesAvailable(), 0u);
    // The line is quiet: the next request goes out at once, with no stop
    // frame of its own.
    StreamReceiver other;
    link->StartRequest(TIDPMsg(cmdIdentify), &other, cmdIdentifyReply, ReplyTimeout);
    EXPECT_EQ(link->State(), lsFirstTry);
    clock.RunFor(500'000);
    EXPECT_EQ(StopFramesWritten(), 1u);
    ASSERT_EQ(other.messages.size(), 1u);
    EXPECT_EQ(other.messages.front().GetCommand(), cmdIdentifyReply);
}

TEST_F(CyclicRequestTest, AnErrorInTheWaitAfterAStopFrameLeavesTheLinkFree)
{
    // A frame of another command stops the stream and waits before it asks
    // again; a handler fails inside that wait.
    struct HandlerFailed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    Make();
    StreamReceiver receiver;
    StartMeasuring(receiver);
    clock.RunFor(200'000);
    ASSERT_EQ(link->State(), lsCyclicRunning);
    bool scheduled = false;
    QObject::connect(port, &TLinkPort::BytesWritten, port, [&] {
        if (scheduled || port->Writes().back().Bytes != StopFrame)
            return;
        scheduled = true;
        clock.ScheduleAfter(100'000, [] { throw HandlerFailed("a handler failed"); });
    });
    Master().InjectFault({TFaultKind::WrongCommand, 0, 2, cmdModuleStatus});
    bool raised = false;
    try {
        clock.RunFor(1'000'000);
    } catch (const HandlerFailed&) {
        raised = true;
    }
    ASSERT_TRUE(raised);
    // The wait is over: the program is free for other requests again, and
    // the link takes what comes in.
    EXPECT_FALSE(link->RunsNestedWait());
    link->StopCyclicRequest();
    clock.RunFor(1'000'000);
    const TIDPMsg& reply = link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true);
    EXPECT_EQ(reply.GetCommand(), cmdIdentifyReply);
    EXPECT_FALSE(Master().Streaming());
}

TEST_F(CyclicRequestTest, LostAcknowledgeIsRequestedOnce)
{
    Make();
    StreamReceiver receiver;
    Master().InjectFault({TFaultKind::IgnoreRequest});
    StartMeasuring(receiver);
    // The time-out (223 ms), the line's quiet time (260 ms), the second try.
    clock.RunFor(500'000);
    EXPECT_EQ(Master().RequestCount(cmdGetMeasValues), 2);
    clock.RunFor(500'000);
    EXPECT_EQ(link->State(), lsCyclicRunning);
    EXPECT_EQ(Master().RequestCount(cmdGetMeasValues), 2);
    EXPECT_EQ(Master().RequestCount(cmdSetBaud), 0); // no resync for cyclic requests
    EXPECT_FALSE(receiver.counts.empty());
    link->StopCyclicRequest();
}

TEST_F(CyclicRequestTest, TwoLostAcknowledgesFail)
{
    Make();
    StreamReceiver receiver;
    Master().InjectFault({TFaultKind::IgnoreRequest}, 2);
    StartMeasuring(receiver);
    clock.RunFor(1'000'000);
    EXPECT_EQ(link->State(), lsFailed);
    EXPECT_EQ(receiver.errors, (std::vector<int>{peNoResponse}));
    EXPECT_EQ(Master().RequestCount(cmdGetMeasValues), 2);
}

TEST_F(CyclicRequestTest, MissingBlockRestartsTheStream)
{
    Make();
    StreamReceiver receiver;
    StartMeasuring(receiver);
    clock.RunFor(100'000);
    size_t before = receiver.counts.size();
    ASSERT_GT(before, 0u);
    // The master goes quiet: the link stops it, asks again and the stream goes on.
    Master().PauseStream(300'000);
    clock.RunFor(2'000'000);
    EXPECT_EQ(StopFramesWritten(), 1u);
    EXPECT_EQ(Master().RequestCount(cmdGetMeasValues), 2);
    EXPECT_EQ(link->RetryCount(), 1u);
    EXPECT_EQ(link->State(), lsCyclicRunning);
    EXPECT_GT(receiver.counts.size(), before);
    EXPECT_TRUE(receiver.errors.empty());
    link->StopCyclicRequest();
}

TEST_F(CyclicRequestTest, ForeignFrameRestartsWithoutCountingARetry)
{
    Make();
    StreamReceiver receiver;
    StartMeasuring(receiver);
    clock.RunFor(100'000);
    Master().InjectFault({TFaultKind::WrongCommand, 0, 2, cmdModuleStatus});
    clock.RunFor(1'000'000);
    EXPECT_EQ(StopFramesWritten(), 1u);
    EXPECT_EQ(Master().RequestCount(cmdGetMeasValues), 2);
    EXPECT_EQ(link->RetryCount(), 0u);
    EXPECT_EQ(link->State(), lsCyclicRunning);
    for (uint16_t command : receiver.commands)
        EXPECT_EQ(command, cmdMeasValues);
    link->StopCyclicRequest();
}

TEST_F(CyclicRequestTest, RemovedReceiverGetsNothingMore)
{
    Make();
    auto receiver = std::make_unique<StreamReceiver>();
    StartMeasuring(*receiver);
    clock.RunFor(200'000);
    receiver.reset(); // takes itself off the link
    clock.RunFor(200'000);
    EXPECT_EQ(link->State(), lsCyclicRunning);
    link->StopCyclicRequest();
}

// Each way a running cyclic request is stopped: by its user (measuring ends),
// after a missing block, after a frame of another command.
enum class TStopCause { User, MissingBlock, ForeignFrame };

class RequestDuringTheStop : public CyclicRequestTest, public ::testing::WithParamInterface<TStopCause> {};

TEST_P(RequestDuringTheStop, TakesOverAndGetsItsReplyWhole)
{
    // After the stop frame the link waits while what the master still sends
    // is thrown away; another request starts 10 ms into that wait: its reply
    // is its own, taken before its time-out, and the stream is not asked again.
    Make();
    StreamReceiver measuring;
    StreamReceiver other;
    StartMeasuring(measuring);
    clock.RunFor(200'000);
    ASSERT_EQ(link->State(), lsCyclicRunning);
    bool stopped = false;
    QObject::connect(port, &TLinkPort::BytesWritten, port, [&] {
        if (stopped || port->Writes().back().Bytes != StopFrame)
            return;
        stopped = true;
        clock.ScheduleAfter(10'000, [&] {
            link->StartRequest(TIDPMsg(cmdIdentify), &other, cmdIdentifyReply, ReplyTimeout);
        });
    });
    switch (GetParam()) {
    case TStopCause::User:
        clock.ScheduleAfter(1'000, [this] { link->StopCyclicRequest(); });
        break;
    case TStopCause::MissingBlock:
        Master().PauseStream(1'000'000);
        break;
    case TStopCause::ForeignFrame:
        Master().InjectFault({TFaultKind::WrongCommand, 0, 2, cmdModuleStatus});
        break;
    }
    clock.RunFor(3'000'000);
    ASSERT_TRUE(stopped);
    ExpectIdentifyTookOver(other);
    EXPECT_TRUE(measuring.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(CyclicRequestTest, RequestDuringTheStop,
                         ::testing::Values(TStopCause::User, TStopCause::MissingBlock, TStopCause::ForeignFrame),
                         [](const auto& info) {
                             switch (info.param) {
                             case TStopCause::User: return std::string("ByItsUser");
                             case TStopCause::MissingBlock: return std::string("AfterAMissingBlock");
                             case TStopCause::ForeignFrame: return std::string("AfterAForeignFrame");
                             }
                             return std::string();
                         });

} // namespace
