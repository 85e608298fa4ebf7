// Cyclic block requests (measuring): acknowledge, then a stream until the stop frame.

#include "FakeLinkFixture.h"
#include "StreamReceiver.h"

#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

#include <ostream>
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


// How the stop frame of measuring's end fared: it reached the master, it was
// garbled on its way (the master answers a bad checksum and goes on
// streaming), or it could not be written (the port still open).
enum class TStopFrame { Heard, Garbled, NotWritten };

struct TRequestAfterStop {
    TStopFrame Stop;
    // When the request starts after the stop.
    int64_t DelayUs;
    // A stop frame of the request's own goes out as it starts (the line has
    // talked since the stop frame, or that could not be written), rather than
    // once the line talks.
    bool OwnStopAtOnce = false;
};

void PrintTo(const TRequestAfterStop& row, std::ostream* os)
{
    static const char* const fates[] = {"heard", "garbled", "not written"};
    *os << "stop frame " << fates[int(row.Stop)] << ", request " << row.DelayUs / 1000 << " ms after it";
}

class RequestWhileTheLineFallsQuiet : public CyclicRequestTest,
                                      public ::testing::WithParamInterface<TRequestAfterStop> {};

TEST_P(RequestWhileTheLineFallsQuiet, StopsAMasterThatMayNotHaveHeardTheStop)
{
    // A stream frame every 20 ms; the master thinks 30 ms before it answers
    // a request, so that a stream that still runs sends a frame first.
    // Measuring ends 1 ms after a frame came in; a request that takes any
    // reply starts soon after.
    const TRequestAfterStop param = GetParam();
    Make();
    Master().TurnaroundUs = 30'000;
    StreamReceiver measuring;
    StreamReceiver other;
    StartMeasuring(measuring);
    port->WaitUntil([&] { return measuring.counts.size() >= 2; });
    clock.RunFor(1'000);
    ASSERT_EQ(link->State(), lsCyclicRunning);
    if (param.Stop == TStopFrame::Garbled)
        port->GarbleNextWrite();
    port->FailWrites(param.Stop == TStopFrame::NotWritten);
    const int64_t stoppedUs = clock.NowUs();
    link->StopCyclicRequest();
    port->FailWrites(false);
    ASSERT_TRUE(link->IsOpen());
    ASSERT_TRUE(link->FallingQuiet());
    clock.RunFor(param.DelayUs);
    const size_t before = port->Writes().size();
    const int64_t startedUs = clock.NowUs();
    link->StartRequest(TIDPMsg(cmdIdentify), &other, -1, ReplyTimeout);
    clock.RunFor(3'000'000);

    // What went out since the request started, and when its frame did.
    std::vector<uint16_t> written;
    int64_t requestUs = -1;
    for (size_t i = before; i < port->Writes().size(); ++i) {
        const TFakeLinkPort::TWrite& write = port->Writes()[i];
        ASSERT_GE(write.Bytes.size(), 2u);
        written.push_back(static_cast<uint16_t>(write.Bytes[0] | write.Bytes[1] << 8));
        if (written.back() == cmdIdentify && requestUs < 0)
            requestUs = write.TimeUs;
    }
    constexpr int64_t QuietTimeUs = 260'000;
    if (param.Stop == TStopFrame::Heard) {
        // Nothing came after the stop frame: the request goes out when the
        // line has been quiet for the quiet time since it, with no stop frame
        // of its own (the link counts whole milliseconds).
        EXPECT_EQ(written, std::vector<uint16_t>{cmdIdentify});
        EXPECT_NEAR(double(requestUs), double(stoppedUs + QuietTimeUs), 1'000.0);
    } else {
        // The master may still be streaming: it is told to stop before the
        // request goes out.
        EXPECT_EQ(written, (std::vector<uint16_t>{cmdStop, cmdIdentify}));
        EXPECT_GE(requestUs, startedUs + QuietTimeUs);
        if (param.OwnStopAtOnce && written.size() == 2) {
            EXPECT_EQ(port->Writes()[before].TimeUs, startedUs);
        }
    }
    EXPECT_FALSE(Master().Streaming());
    EXPECT_EQ(other.errors, std::vector<int>{});
    ASSERT_EQ(other.messages.size(), 1u);
    EXPECT_EQ(other.messages.front().GetCommand(), cmdIdentifyReply);
    EXPECT_EQ(link->State(), lsIdle);
}

INSTANTIATE_TEST_SUITE_P(CyclicRequestTest, RequestWhileTheLineFallsQuiet,
                         ::testing::Values(TRequestAfterStop{TStopFrame::Heard, 10'000},
                                           TRequestAfterStop{TStopFrame::Heard, 100'000},
                                           // Before the master's next frame, and after it.
                                           TRequestAfterStop{TStopFrame::Garbled, 10'000},
                                           TRequestAfterStop{TStopFrame::Garbled, 100'000, true},
                                           TRequestAfterStop{TStopFrame::NotWritten, 10'000, true}),
                         [](const auto& info) {
                             std::string name;
                             switch (info.param.Stop) {
                             case TStopFrame::Heard: name = "AfterAStopFrameHeard"; break;
                             case TStopFrame::Garbled: name = "AfterAStopFrameGarbled"; break;
                             case TStopFrame::NotWritten: name = "AfterAStopFrameNotWritten"; break;
                             }
                             return name + "By" + std::to_string(info.param.DelayUs / 1000) + "ms";
                         });

// Bytes of the master that came in after measuring's stop frame and are still
// unread when a request starts: the stream went on past a garbled stop frame,
// or the last part of the frame the master was sending when the stop reached
// it. The request starts from a handler of the port's notice that runs before
// the link's own, so the link has not looked at them yet; the link then misses
// that notice, as it does when the serial port's queued notice comes after the
// request has flushed the input, and hears only of what the line brings later.
struct TUnreadAfterStop {
    TStopFrame Stop;
    uint16_t StreamFrameLength;
};

void PrintTo(const TUnreadAfterStop& row, std::ostream* os)
{
    *os << (row.Stop == TStopFrame::Heard ? "stop frame heard" : "stop frame garbled") << ", stream frames of "
        << row.StreamFrameLength << " data bytes";
}

class RequestWhileInputWaitsUnread : public CyclicRequestTest,
                                     public ::testing::WithParamInterface<TUnreadAfterStop> {};

TEST_P(RequestWhileInputWaitsUnread, WritesAStopFrameOfItsOwnAndWaitsTheWholeQuietTime)
{
    const TUnreadAfterStop param = GetParam();
    // The port hands the bytes on in blocks of this size.
    constexpr size_t PortBlock = 64;
    Make();
    Master().TurnaroundUs = 30'000;
    Master().StreamFrameLength = param.StreamFrameLength;
    Master().StreamPeriodUs = 50'000;
    StreamReceiver measuring;
    StreamReceiver other;
    StartMeasuring(measuring);
    port->WaitUntil([&] { return measuring.counts.size() >= 2; });
    ASSERT_EQ(link->State(), lsCyclicRunning);

    // A handler of the port's notice ahead of the link's.
    bool stopPlaced = false;
    int64_t stoppedUs = -1;
    int64_t startedUs = -1;
    size_t before = 0;
    size_t unreadAtStart = 0;
    const auto stop = [&] {
        if (param.Stop == TStopFrame::Garbled)
            port->GarbleNextWrite();
        stoppedUs = clock.NowUs();
        link->StopCyclicRequest();
    };
    link->DisconnectEvents();
    QObject::connect(port, &TLinkPort::DataAvailable, port, [&] {
        if (stoppedUs < 0) {
            // Heard: the stop goes out once the first block of a frame is
            // in, so that the rest of that frame follows it.
            if (param.Stop == TStopFrame::Heard && !stopPlaced && port->BytesAvailable() == PortBlock) {
                stopPlaced = true;
                clock.ScheduleAfter(1, stop);
            }
            return;
        }
        if (startedUs >= 0 || !link->FallingQuiet())
            return;
        unreadAtStart = port->BytesAvailable();
        before = port->Writes().size();
        startedUs = clock.NowUs();
        link->StartRequest(TIDPMsg(cmdIdentify), &other, -1, ReplyTimeout);
        QObject::disconnect(port, &TLinkPort::DataAvailable, link.get(), nullptr);
        clock.ScheduleAfter(1, [&] { link->ReconnectEvents(); });
    });
    link->ReconnectEvents();
    if (param.Stop == TStopFrame::Garbled) {
        // Between two whole frames.
        clock.RunFor(1'000);
        stop();
    }
    clock.RunFor(3'000'000);

    ASSERT_GE(stoppedUs, 0);
    ASSERT_GE(startedUs, 0) << "nothing came in after the stop frame";
    ASSERT_GT(unreadAtStart, 0u);
    std::vector<uint16_t> written;
    std::vector<int64_t> times;
    for (size_t i = before; i < port->Writes().size(); ++i) {
        const TFakeLinkPort::TWrite& write = port->Writes()[i];
        ASSERT_GE(write.Bytes.size(), 2u);
        written.push_back(static_cast<uint16_t>(write.Bytes[0] | write.Bytes[1] << 8));
        times.push_back(write.TimeUs);
    }
    // The line talked after the stop frame: the request tells the master to
    // stop as it starts, then waits a whole quiet time of its own.
    constexpr int64_t QuietTimeUs = 260'000;
    ASSERT_EQ(written, (std::vector<uint16_t>{cmdStop, cmdIdentify}));
    EXPECT_EQ(times[0], startedUs);
    EXPECT_GE(times[1], startedUs + QuietTimeUs);
    // What came before its frame is never its reply.
    EXPECT_FALSE(Master().Streaming());
    EXPECT_EQ(other.errors, std::vector<int>{});
    ASSERT_EQ(other.messages.size(), 1u);
    EXPECT_EQ(other.messages.front().GetCommand(), cmdIdentifyReply);
    EXPECT_EQ(link->State(), lsIdle);
}

INSTANTIATE_TEST_SUITE_P(CyclicRequestTest, RequestWhileInputWaitsUnread,
                         ::testing::Values(TUnreadAfterStop{TStopFrame::Garbled, 8},
                                           // 105 bytes: a block of 64, then the rest.
                                           TUnreadAfterStop{TStopFrame::Heard, 100}),
                         [](const auto& info) {
                             return std::string(info.param.Stop == TStopFrame::Heard
                                                    ? "RestOfAFrameAfterAStopFrameHeard"
                                                    : "StreamAfterAStopFrameGarbled");
                         });
} // namespace
