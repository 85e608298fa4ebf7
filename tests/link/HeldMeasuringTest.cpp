// The master-module emulator measures the application it was sent, as a
// master runs it: the application's channels move with status 64 ("OK"), a channel it
// does not hold is "Undefined channel", and the stream keeps the held master
// module's system cycle (a fixed cycle overrides it), so that a measurement of
// 30 s gives time stamps worth 30 s. On the fake port with its virtual clock.

#include "FakeLinkFixture.h"
#include "MasterHeldMeasuring.h"
#include "MasterWholeApplication.h"
#include "StreamReceiver.h"

#include "link/ApplicationSend.h"
#include "link/CommProgress.h"
#include "model/ApplInfo.h"
#include "model/ChannelKinds.h"
#include "model/IDPCommands.h"
#include "model/ModuleTypes.h"

#include <cstdlib>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr int64_t MeasureUs = 30'000'000;
// A frame of three channels (and the request for them) at 57600 baud takes
// less than this on the line.
constexpr int64_t FrameLineUs = 10'000;

class HeldMeasuringTest : public FakeLinkTest {
protected:
    void MakeHeldMaster()
    {
        Make();
        TeachWholeApplication(Master(), whole);
        TeachHeldMeasuring(Master(), whole, held);
    }

    void SendApplication(uint16_t cycleMs)
    {
        TApplInfo appl;
        held_ = FillMeasuredApplication(appl, cycleMs);
        THeadlessCommProgress progress;
        SendApplicationToMaster(*link, appl, progress, {});
    }

    // Measures the held channels and one the master does not hold for the time given.
    void Measure(int64_t durationUs)
    {
        std::vector<int32_t> ids = held_;
        ids.push_back(NotHeld);
        const TIDPMsg request = MeasValuesRequest(ids);
        link->StartCyclicRequest(request, &receiver, cmdAck, cmdMeasValues, ReplyTimeout);
        clock.RunFor(durationUs);
        link->StopCyclicRequest();
    }

    const int32_t NotHeld = MakeChannelId(ctMEM, mtHVQ, 0, 9);
    TWholeMaster whole;
    THeldMeasuring held;
    std::vector<int32_t> held_;
    MeasuredValuesReceiver receiver;
};

TEST_F(HeldMeasuringTest, HeldChannelsMoveWithStatusOkAndOthersAreUndefined)
{
    MakeHeldMaster();
    SendApplication(10);
    Measure(1'000'000);
    ASSERT_GE(receiver.frames.size(), 40u);
    EXPECT_TRUE(receiver.errors.empty());
    for (const auto& frame : receiver.frames) {
        ASSERT_EQ(frame.Records.size(), held_.size() + 1);
        for (size_t i = 0; i < held_.size(); ++i)
            EXPECT_EQ(frame.Records[i].Status, 64); // "OK"
        EXPECT_EQ(frame.Records.back().Id, NotHeld);
        EXPECT_EQ(frame.Records.back().Status, 200); // "Undefined channel"
        EXPECT_EQ(frame.Records.back().Value, 0);
    }
    for (int32_t id : held_) {
        const std::vector<int32_t> values = receiver.ValuesOf(id);
        ASSERT_GE(values.size(), 2u);
        EXPECT_NE(values.front(), values.back()) << id;
    }
    // Each channel moves at a pace of its own.
    EXPECT_NE(receiver.ValuesOf(held_[0])[5], receiver.ValuesOf(held_[1])[5]);
}

TEST_F(HeldMeasuringTest, NothingHeldMeansEveryChannelIsUndefined)
{
    MakeHeldMaster();
    held_ = {MakeChannelId(ctMEM, mtHVQ, 0, 1)};
    Measure(200'000);
    ASSERT_FALSE(receiver.frames.empty());
    for (const auto& frame : receiver.frames)
        for (const auto& record : frame.Records)
            EXPECT_EQ(record.Status, 200);
}

// The host of the emulator runs late now and then (on a busy machine its
// thread waits for a processor): the master, which has a processor of its own,
// still sent a frame at each cycle, so the frames of the cycles missed come
// late but none is left out, and the stamps keep pace with the clock.
TEST_F(HeldMeasuringTest, HostThatRunsLateLeavesNoCycleOut)
{
    constexpr int64_t CycleUs = 10'000;
    MakeHeldMaster();
    SendApplication(CycleUs / 1000);
    link->StartCyclicRequest(MeasValuesRequest(held_), &receiver, cmdAck, cmdMeasValues, ReplyTimeout);
    const int64_t startUs = clock.NowUs();
    clock.RunFor(100'000);
    ASSERT_FALSE(receiver.frames.empty());
    for (int late = 0; late < 3; ++late) {
        // Longer than several cycles, shorter than the link's reply time-out.
        clock.AdvanceBusy(6 * CycleUs + 3'000);
        clock.RunFor(50'000);
    }
    // The line takes a frame in less than a cycle: time enough to pass on what
    // queued up while the host was late.
    clock.RunFor(300'000);
    const int64_t measuredUs = clock.NowUs() - startUs;
    link->StopCyclicRequest();
    EXPECT_TRUE(receiver.errors.empty());
    ASSERT_GE(receiver.frames.size(), 2u);
    for (size_t i = 1; i < receiver.frames.size(); ++i)
        EXPECT_EQ(receiver.frames[i].Stamp, receiver.frames[i - 1].Stamp + 1) << i;
    // A frame for every cycle measured but the first, and the time on the line
    // of the request and the last frame.
    EXPECT_GE(int64_t(receiver.frames.size()), measuredUs / CycleUs - 3);
}

struct CycleCase {
    const char* name;
    uint16_t applicationCycleMs;
    int fixedCycleMs;
    int expectedCycleMs;
};

// 30 s of measuring give a log of 30 s at the cycle the stream keeps (the
// held application's, or the fixed one): the time stamps keep pace with the
// clock within a cycle, and the log ends within a cycle of the measuring time
// once the first frame's cycle and the time of the frames on the line are counted.
TEST_F(HeldMeasuringTest, StreamKeepsTheCycleOfTheHeldApplication)
{
    const CycleCase cases[] = {
        {"application cycle 10 ms", 10, 0, 10},
        {"application cycle 50 ms", 50, 0, 50},
        {"fixed 20 ms over an application of 10 ms", 10, 20, 20},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        whole = {};
        held = {};
        receiver.frames.clear();
        MakeHeldMaster();
        held.FixedCycleMs = c.fixedCycleMs;
        SendApplication(c.applicationCycleMs);
        receiver.Clock = [this] { return clock.NowUs(); };
        const int64_t cycleUs = int64_t(c.expectedCycleMs) * 1000;
        link->StartCyclicRequest(MeasValuesRequest(held_), &receiver, cmdAck, cmdMeasValues, ReplyTimeout);
        clock.RunFor(MeasureUs);
        link->StopCyclicRequest();
        ASSERT_GE(receiver.frames.size(), 2u);
        // One frame per cycle: the line keeps up with three channels.
        EXPECT_GE(receiver.frames.size(), size_t(MeasureUs / cycleUs - 2));
        const auto& first = receiver.frames.front();
        const auto& last = receiver.frames.back();
        const int64_t loggedUs = int64_t(last.Stamp - first.Stamp) * cycleUs;
        EXPECT_LE(std::llabs(loggedUs - (last.ArrivedUs - first.ArrivedUs)), cycleUs) << loggedUs << " us logged";
        // Short of the measuring time by the first frame's cycle, then by at
        // most a cycle and the time on the line of the request and the last frame.
        const int64_t shortUs = MeasureUs - cycleUs - loggedUs;
        EXPECT_GE(shortUs, 0) << loggedUs << " us logged";
        EXPECT_LE(shortUs, cycleUs + 2 * FrameLineUs) << loggedUs << " us logged";
    }
}

} // namespace
