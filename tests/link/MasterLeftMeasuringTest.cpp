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

class MasterLeftMeasuringTest : public FakeLinkTest {
protected:
    // The first tool sends an application and measures; it ends while the
    // master streams, and the tool starts again on the same line.
    void LeaveMasterMeasuring(const LeftStream& stream)
    {
        Make();
        TeachWholeApplication(Master(), whole);
        TeachHeldMeasuring(Master(), whole, held);
        heldIds = FillMeasuredApplication(sent, stream.cycleMs);
        SendApplicationToMaster(*link, sent, progress, {});
        link->StartCyclicRequest(MeasValuesRequest(MeasuredIds(heldIds, stream.notHeld)), &leftReceiver, cmdAck,
                                 cmdMeasValues, ReplyTimeout);
        clock.RunFor(1'000'000);
        ASSERT_GE(leftReceiver.frames.size(), 5u);
        MakeLinkOfARestartedTool();
    }

    TWholeMaster whole;
    THeldMeasuring held;
    TApplInfo sent;
    std::vector<int32_t> heldIds;
    THeadlessCommProgress progress;
    MeasuredValuesReceiver leftReceiver;
};

class MasterLeftMeasuring : public MasterLeftMeasuringTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(MasterLeftMeasuring, FirstCommandOfTheRestartedToolSucceeds)
{
    const RestartCase& c = GetParam();
    LeaveMasterMeasuring(c.stream);
    // The master goes on streaming into the new link, as a master does until
    // it gets the stop frame.
    const size_t framesBefore = size_t(Master().StreamFramesSent());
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
        EXPECT_FALSE(Master().Streaming());
        break;
    }
    }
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
    TApplInfo got;
    EXPECT_EQ(Raised([&] { ReceiveApplicationFromMaster(*link, got, progress, false, ""); }), "(nothing raised)");
    EXPECT_EQ(got.GetChannelCount(), sent.GetChannelCount());
    EXPECT_FALSE(Master().Streaming());
}

} // namespace
