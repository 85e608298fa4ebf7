// A master left measuring: the tool that asked for the values ended without a
// word (killed, crashed, its power gone), so the master streams messages 222
// until a stop frame comes, whichever link opens the line next. The link of the
// tool started again finds it so and stops the stream before its command goes
// on: a get, a send and a measuring start each succeed at the first command.
// On the fake port's virtual clock (with real bytes against the emulator
// program: PtyEmulatorProgramTest).

#include "FakeLinkFixture.h"
#include "MasterHeldMeasuring.h"
#include "MasterWholeApplication.h"
#include "StreamReceiver.h"

#include "link/ApplicationReceive.h"
#include "link/ApplicationSend.h"
#include "link/CommProgress.h"
#include "model/ApplInfo.h"
#include "model/ChannelKinds.h"
#include "model/IDPCommands.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"

#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

// The message of what fn raised, or "(nothing raised)".
std::string Raised(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nothing raised)";
}

// The ids of a request 221: the held channels and, for longer frames, channels
// the master does not hold (each one more record of 10 bytes).
std::vector<int32_t> MeasuredIds(const std::vector<int32_t>& held, int notHeld)
{
    std::vector<int32_t> ids = held;
    for (int n = 1; n <= notHeld; ++n)
        ids.push_back(MakeChannelId(ctMEM, mtHVQ, 0, static_cast<uint8_t>(10 + n)));
    return ids;
}

// How the stream left running looks on the line.
struct LeftStream {
    const char* name;
    uint16_t cycleMs;
    // Records beyond the held channels: 0 gives frames of 49 bytes, 20 frames
    // of 249 bytes, longer than a cycle at 57600 baud (a stream without a gap,
    // which a new link meets in the middle of a frame).
    int notHeld;
};

constexpr LeftStream LeftStreams[] = {
    {"FramesWithGaps", 100, 0},
    {"FramesWithoutGaps", 20, 20},
};

// What the restarted tool does first.
enum class TFirstCommand { Get, Send, Measure };

struct RestartCase {
    LeftStream stream;
    TFirstCommand command;
    // The command comes at once when the link has opened, or after the stream
    // has run into the new link for a while (a user who presses a key later).
    bool atOnce;
};

std::vector<RestartCase> RestartCases()
{
    std::vector<RestartCase> cases;
    for (const LeftStream& stream : LeftStreams)
        for (TFirstCommand command : {TFirstCommand::Get, TFirstCommand::Send, TFirstCommand::Measure})
            for (bool atOnce : {true, false})
                cases.push_back({stream, command, atOnce});
    return cases;
}

std::string CaseName(const RestartCase& c)
{
    const char* command = c.command == TFirstCommand::Get ? "Get" : c.command == TFirstCommand::Send ? "Send" : "Measure";
    return std::string(command) + (c.atOnce ? "AtOnce" : "Later") + "On" + c.stream.name;
}

// The row's name is what the test listing shows as its parameter, so the
// test's name stays the same from build to build.
void PrintTo(const RestartCase& c, std::ostream* os)
{
    *os << CaseName(c);
}

// The frame of a request as the master got it.
std::vector<uint8_t> FrameBytes(const TIDPMsg& msg)
{
    const auto data = msg.Data();
    return std::vector<uint8_t>(data.begin(), data.begin() + msg.GetDataLength());
}

// What the first tool leaves behind: the master holding its application.
struct TLeftBehind {
    TWholeMaster whole;
    THeldMeasuring held;
    TApplInfo sent;
    std::vector<int32_t> heldIds;
    THeadlessCommProgress progress;
    MeasuredValuesReceiver leftReceiver;
};

// The first tool sends an application and measures; it ends while the
// master streams, and the tool starts again on the same line.
void LeaveMasterMeasuring(TFakeLink& fake, TLeftBehind& left, const LeftStream& stream)
{
    fake.Make();
    TeachWholeApplication(fake.Master(), left.whole);
    TeachHeldMeasuring(fake.Master(), left.whole, left.held);
    left.heldIds = FillMeasuredApplication(left.sent, stream.cycleMs);
    SendApplicationToMaster(*fake.link, left.sent, left.progress, {});
    fake.link->StartCyclicRequest(MeasValuesRequest(MeasuredIds(left.heldIds, stream.notHeld)), &left.leftReceiver,
                                  cmdAck, cmdMeasValues, ReplyTimeout);
    fake.clock.RunFor(1'000'000);
    ASSERT_GE(left.leftReceiver.frames.size(), 5u);
    fake.MakeLinkOfARestartedTool();
}

// A line a master was left streaming on, made afresh for each moment a test
// tries: the stream has run into the restarted tool's link for a while (so
// that its first request settles the line first).
struct TLeftLine : TFakeLink, TLeftBehind {
    explicit TLeftLine(const LeftStream& stream)
    {
        LeaveMasterMeasuring(*this, *this, stream);
        clock.RunFor(500'000);
    }
};

class MasterLeftMeasuringTest : public FakeLinkTest, public TLeftBehind {
protected:
    void LeaveMasterMeasuring(const LeftStream& stream) { ::LeaveMasterMeasuring(*this, *this, stream); }

    // What the master got from the restarted tool, from index on: the stop
    // frame first, then the command, once (the stream that had run into the
    // link was stopped before the command, not after the command met it).
    void ExpectStoppedBeforeTheCommand(size_t index)
    {
        const std::vector<TIDPMsg>& got = Master().Requests();
        ASSERT_GE(got.size(), index + 2);
        EXPECT_EQ(got[index].GetCommand(), cmdStop);
        EXPECT_NE(got[index + 1].GetCommand(), cmdStop);
        if (got.size() > index + 2) {
            EXPECT_FALSE(got[index + 2].GetCommand() == got[index + 1].GetCommand() &&
                         FrameBytes(got[index + 2]) == FrameBytes(got[index + 1]))
                << "command " << got[index + 1].GetCommand() << " sent again";
        }
        EXPECT_EQ(link->RetryCount(), 0u);
    }
    // A command given at once, before anything of the stream came in, may
    // meet the stream (the first command, or one soon after): the stream is
    // then stopped and that command sent once more. (A new channel-value
    // request takes the stream's place at the master without a stop.)
    void ExpectNothingLostAtOnce(size_t index)
    {
        const std::vector<TIDPMsg>& got = Master().Requests();
        size_t stop = index;
        while (stop < got.size() && got[stop].GetCommand() != cmdStop)
            ++stop;
        ASSERT_GT(stop, index) << "the stop frame came first";
        if (stop + 1 >= got.size()) {
            EXPECT_EQ(link->RetryCount(), 0u);
            return;
        }
        EXPECT_EQ(got[stop + 1].GetCommand(), got[stop - 1].GetCommand());
        EXPECT_EQ(FrameBytes(got[stop + 1]), FrameBytes(got[stop - 1]));
        EXPECT_EQ(link->RetryCount(), 1u);
    }
};

class MasterLeftMeasuring : public MasterLeftMeasuringTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(MasterLeftMeasuring, FirstCommandOfTheRestartedToolSucceeds)
{
    const RestartCase& c = GetParam();
    LeaveMasterMeasuring(c.stream);
    // The master goes on streaming into the new link, as a master does until
    // it gets the stop frame.
    const size_t framesBefore = size_t(Master().StreamFramesSent());
    const size_t requestsBefore = Master().Requests().size();
    ASSERT_TRUE(Master().Streaming());
    if (!c.atOnce) {
        clock.RunFor(2'000'000);
        EXPECT_GE(size_t(Master().StreamFramesSent()), framesBefore + 15);
        EXPECT_FALSE(port->ArrivalTimes().empty());
    }
    switch (c.command) {
    case TFirstCommand::Get: {
        TApplInfo got;
        EXPECT_EQ(Raised([&] { ReceiveApplicationFromMaster(*link, got, progress, false, ""); }),
                  "(nothing raised)");
        EXPECT_EQ(got.GetChannelCount(), sent.GetChannelCount());
        EXPECT_FALSE(Master().Streaming());
        break;
    }
    case TFirstCommand::Send: {
        TApplInfo again;
        FillMeasuredApplication(again, c.stream.cycleMs);
        EXPECT_EQ(Raised([&] { SendApplicationToMaster(*link, again, progress, {}); }), "(nothing raised)");
        EXPECT_FALSE(Master().Streaming());
        break;
    }
    case TFirstCommand::Measure: {
        // The new tool measures the first channel only: the frames it gets
        // are those of its own request.
        MeasuredValuesReceiver receiver;
        link->StartCyclicRequest(MeasValuesRequest({heldIds.front()}), &receiver, cmdAck, cmdMeasValues,
                                 ReplyTimeout);
        clock.RunFor(2'000'000);
        EXPECT_EQ(receiver.errors, std::vector<int>{});
        ASSERT_GE(receiver.frames.size(), 5u);
        for (const auto& frame : receiver.frames) {
            ASSERT_EQ(frame.Records.size(), 1u);
            EXPECT_EQ(frame.Records.front().Id, heldIds.front());
            EXPECT_EQ(frame.Records.front().Status, 64);
        }
        EXPECT_EQ(link->State(), lsCyclicRunning);
        link->StopCyclicRequest();
        link->Port().WaitUntil([&] { return !link->FallingQuiet(); });
        EXPECT_FALSE(Master().Streaming());
        break;
    }
    }
    if (c.atOnce)
        ExpectNothingLostAtOnce(requestsBefore);
    else
        ExpectStoppedBeforeTheCommand(requestsBefore);
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().Text;
}

INSTANTIATE_TEST_SUITE_P(MasterLeftMeasuringTest, MasterLeftMeasuring, ::testing::ValuesIn(RestartCases()),
                         [](const auto& info) { return CaseName(info.param); });

// Measuring stopped on a port that was lost meanwhile: the stop frame never
// reached the master, which streams on. When the port is back, the next
// command stops the stream first.
TEST_F(MasterLeftMeasuringTest, PortLostWhileMeasuringAndOpenedAgain)
{
    Make();
    TeachWholeApplication(Master(), whole);
    TeachHeldMeasuring(Master(), whole, held);
    heldIds = FillMeasuredApplication(sent, 20);
    SendApplicationToMaster(*link, sent, progress, {});
    link->StartCyclicRequest(MeasValuesRequest(MeasuredIds(heldIds, 20)), &leftReceiver, cmdAck, cmdMeasValues,
                             ReplyTimeout);
    clock.RunFor(500'000);
    port->Close();
    EXPECT_EQ(leftReceiver.errors, std::vector<int>{peLostContact});
    link->StopCyclicRequest();
    clock.RunFor(1'000'000);
    ASSERT_TRUE(Master().Streaming());
    QString failure;
    ASSERT_EQ(link->OpenIfClosed(failure), TPortOpenResult::Opened);
    const size_t requestsBefore = Master().Requests().size();
    TApplInfo got;
    EXPECT_EQ(Raised([&] { ReceiveApplicationFromMaster(*link, got, progress, false, ""); }), "(nothing raised)");
    EXPECT_EQ(got.GetChannelCount(), sent.GetChannelCount());
    EXPECT_FALSE(Master().Streaming());
    ExpectStoppedBeforeTheCommand(requestsBefore);
}

// What the user (or the code that owns the request) does while the restarted
// tool's measuring request settles the line, or soon after it went out.
enum class TEndOfRequest {
    // Stop measure as the main window does it: the receiver goes, then the stop.
    RemoveThenStop,
    StopThenRemove,
    // The receiver is freed (its window closed) and nothing more.
    RemoveOnly,
};

struct EndCase {
    LeftStream stream;
    TEndOfRequest end;
};

std::string EndCaseName(const EndCase& c)
{
    const char* end = c.end == TEndOfRequest::RemoveThenStop   ? "RemoveThenStop"
                      : c.end == TEndOfRequest::StopThenRemove ? "StopThenRemove"
                                                               : "RemoveOnly";
    return std::string(end) + "On" + c.stream.name;
}

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << EndCaseName(c);
}

std::vector<EndCase> EndCases()
{
    std::vector<EndCase> cases;
    for (const LeftStream& stream : LeftStreams)
        for (TEndOfRequest end : {TEndOfRequest::RemoveThenStop, TEndOfRequest::StopThenRemove, TEndOfRequest::RemoveOnly})
            cases.push_back({stream, end});
    return cases;
}

class EndWhileSettling : public MasterLeftMeasuringTest, public ::testing::WithParamInterface<EndCase> {};

// At every moment of the settle (and a little beyond, when the request has
// gone out), the end of the request is acted on: afterwards the master is
// quiet and the receiver got nothing since. A receiver removed alone is only
// asked about while its request has not gone out (a running stream goes on
// until it is stopped).
TEST_P(EndWhileSettling, LeavesTheMasterQuiet)
{
    const EndCase& c = GetParam();
    const int64_t lastMomentUs = c.end == TEndOfRequest::RemoveOnly ? 250'000 : 600'000;
    for (int64_t momentUs = 0; momentUs <= lastMomentUs; momentUs += 10'000) {
        SCOPED_TRACE("ended " + std::to_string(momentUs / 1000) + " ms after the start");
        TLeftLine line(c.stream);
        ASSERT_TRUE(line.Master().Streaming());
        ASSERT_FALSE(line.port->ArrivalTimes().empty());
        MeasuredValuesReceiver receiver;
        size_t framesWhenEnded = 0;
        bool ended = false;
        line.clock.ScheduleAfter(momentUs, [&] {
            ended = true;
            framesWhenEnded = receiver.frames.size();
            if (c.end == TEndOfRequest::StopThenRemove)
                line.link->StopCyclicRequest();
            line.link->RemoveReceiver(&receiver);
            if (c.end == TEndOfRequest::RemoveThenStop)
                line.link->StopCyclicRequest();
        });
        line.link->StartCyclicRequest(MeasValuesRequest({line.heldIds.front()}), &receiver, cmdAck, cmdMeasValues,
                                 ReplyTimeout);
        line.clock.RunFor(3'000'000);
        ASSERT_TRUE(ended);
        EXPECT_FALSE(line.Master().Streaming());
        const int streamed = line.Master().StreamFramesSent();
        line.clock.RunFor(1'000'000);
        EXPECT_EQ(line.Master().StreamFramesSent(), streamed);
        EXPECT_EQ(receiver.frames.size(), framesWhenEnded);
        EXPECT_NE(line.link->State(), lsCyclicRunning);
        EXPECT_FALSE(line.link->Waiting());
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(MasterLeftMeasuringTest, EndWhileSettling, ::testing::ValuesIn(EndCases()),
                         [](const auto& info) { return EndCaseName(info.param); });

// A blocking request started while measuring's request settles the line (a
// command that stopped measuring first, a timer's request) takes the settle
// over: it is not refused as still running, gets its own reply, and the
// measuring request it replaced never goes out.
TEST_F(MasterLeftMeasuringTest, ABlockingRequestDuringTheSettleTakesItOver)
{
    for (int64_t momentUs = 0; momentUs <= 250'000; momentUs += 10'000) {
        SCOPED_TRACE("started " + std::to_string(momentUs / 1000) + " ms after measuring's request");
        TLeftLine line(LeftStreams[0]);
        const int measuringAsked = line.Master().RequestCount(cmdGetMeasValues);
        MeasuredValuesReceiver receiver;
        std::string raised = "(not started)";
        uint16_t replyCommand = 0;
        line.clock.ScheduleAfter(momentUs, [&] {
            raised = Raised([&] {
                replyCommand = line.link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true)
                                   .GetCommand();
            });
        });
        line.link->StartCyclicRequest(MeasValuesRequest({line.heldIds.front()}), &receiver, cmdAck, cmdMeasValues,
                                 ReplyTimeout);
        line.clock.RunFor(3'000'000);
        EXPECT_EQ(raised, "(nothing raised)");
        EXPECT_EQ(replyCommand, cmdIdentifyReply);
        EXPECT_EQ(line.Master().RequestCount(cmdGetMeasValues), measuringAsked);
        EXPECT_FALSE(line.Master().Streaming());
        EXPECT_TRUE(receiver.frames.empty());
        EXPECT_EQ(line.link->RetryCount(), 0u);
        if (HasFailure())
            return;
    }
}

// Where the link waits for the line to fall quiet, an error out of the event
// loop meanwhile (a handler that raised) ends that wait; the link stays
// usable: the next request goes out and gets its reply.
enum class TErrorDuring { SettleOfMeasuring, SettleOfAGet, QuietWaitBeforeATry };

std::string ErrorCaseName(TErrorDuring during)
{
    switch (during) {
    case TErrorDuring::SettleOfMeasuring:
        return "SettleOfMeasuring";
    case TErrorDuring::SettleOfAGet:
        return "SettleOfAGet";
    case TErrorDuring::QuietWaitBeforeATry:
        return "QuietWaitBeforeATry";
    }
    return "?";
}

void PrintTo(TErrorDuring during, std::ostream* os)
{
    *os << ErrorCaseName(during);
}

class ErrorWhileTheLineFallsQuiet : public MasterLeftMeasuringTest,
                                    public ::testing::WithParamInterface<TErrorDuring> {};

TEST_P(ErrorWhileTheLineFallsQuiet, LeavesTheLinkUsable)
{
    struct HandlerFailed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    MeasuredValuesReceiver receiver;
    int64_t errorAfterUs = 100'000;
    if (GetParam() == TErrorDuring::QuietWaitBeforeATry) {
        Make();
        // The first try goes unanswered: the link lets the line fall quiet
        // before the second.
        Master().InjectFault({TFaultKind::IgnoreRequest});
        errorAfterUs = 300'000;
    } else {
        LeaveMasterMeasuring(LeftStreams[0]);
        // The stream runs into the new link: its first request settles the line.
        clock.RunFor(500'000);
        ASSERT_FALSE(port->ArrivalTimes().empty());
    }
    bool raisedThere = false;
    clock.ScheduleAfter(errorAfterUs, [] { throw HandlerFailed("a handler failed"); });
    try {
        if (GetParam() == TErrorDuring::SettleOfMeasuring)
            link->StartCyclicRequest(MeasValuesRequest({heldIds.front()}), &receiver, cmdAck, cmdMeasValues,
                                     ReplyTimeout);
        else
            link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true);
        clock.RunFor(200'000);
    } catch (const HandlerFailed&) {
        raisedThere = true;
    }
    ASSERT_TRUE(raisedThere);
    EXPECT_FALSE(link->Waiting());
    uint16_t replyCommand = 0;
    EXPECT_EQ(Raised([&] {
                  replyCommand =
                      link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true).GetCommand();
              }),
              "(nothing raised)");
    EXPECT_EQ(replyCommand, cmdIdentifyReply);
    clock.RunFor(1'000'000);
    EXPECT_FALSE(Master().Streaming());
}

INSTANTIATE_TEST_SUITE_P(MasterLeftMeasuringTest, ErrorWhileTheLineFallsQuiet,
                         ::testing::Values(TErrorDuring::SettleOfMeasuring, TErrorDuring::SettleOfAGet,
                                           TErrorDuring::QuietWaitBeforeATry),
                         [](const auto& info) { return ErrorCaseName(info.param); });

} // namespace
