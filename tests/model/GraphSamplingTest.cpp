/*
 * Tests for TGraphInfo::AddSample, which turns each message time into a sample index and logs the
 * measured values of every slot into its sample list, along with the trigger and stop logic around
 * it. Log sets the analog and digital readings and calls AddSample with a tick time; AddSample
 * moves `last` to the newest index and returns true when a trigger fires or the view moves on.
 * While the log waits for a start trigger, samples go into the PreTrigger rings, and the trigger
 * copies them into the slots. The callbacks only count their calls, and RecordingTimer stands in
 * for the stop timer. Further tests cover skipped samples, the stop condition and stop time, list
 * overflow, FinishLog, Clear and the duration text.
 */
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"
#include "model/Numbers.h"
#include "model/TriggerStopTimer.h"
#include "ScriptedUserInteraction.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vexa;

namespace {

// The main window's stop timer as the log sees it: it only records arming.
class RecordingTimer : public TTriggerStopTimer {
public:
    // Keeps the requested interval instead of running a timer, so tests can check the milliseconds
    // asked for.
    void Arm(int64_t intervalMs) override { Armed.push_back(intervalMs); }
    std::vector<int64_t> Armed;
};

// Slot 0 logs an analog channel, slot 1 a digital one. Sample n is logged at
// 50 * n + 10 ms after the first, as the master's messages come a little
// after the sample time.
class GraphSamplingTest : public ::testing::Test {
protected:
    // Tick count of sample 0; later samples are counted from it.
    static constexpr uint32_t Start = 123456;

    void SetUp() override
    {
        SampleInterval = 50;
        graph.Channels[0] = &analog;
        graph.Channels[1] = &digital;
        graph.ChannelCount = 2;
        // Each callback only counts its calls, and the tests check these counts.
        graph.SetOnTrigger([this](TGraphInfo&) { ++triggers; });
        graph.SetOnStop([this](TGraphInfo&) { ++stops; });
        graph.SetOnWaitForTrigger([this](TGraphInfo&) { ++waitNotices; });
    }
    void TearDown() override { SampleInterval = 50; }

    // The +10 ms stays inside the sample's 50 ms interval: n = 3 gives Start + 160, which is still
    // index 3.
    static uint32_t TimeOf(int n) { return n == 0 ? Start : Start + 50 * n + 10; }

    bool Log(int n, double analogValue, int digitalValue)
    {
        analog.MeasuredValue = ToFixed256(analogValue);
        digital.MeasuredInt = static_cast<int16_t>(digitalValue);
        // `last` is passed by reference; AddSample moves it to the newest logged index and leaves
        // it alone when nothing is logged.
        return graph.AddSample(TimeOf(n), last);
    }
    // Samples 0 .. count - 1 with the analog value n and the digital n mod 2.
    void LogRamp(int from, int to)
    {
        for (int n = from; n <= to; ++n)
            EXPECT_FALSE(Log(n, n, n % 2)) << n;
    }
    std::vector<float> SamplesOf(int slot) const
    {
        std::vector<float> values;
        for (int32_t i = 0; i < graph.Samples[slot].Count(); ++i)
            values.push_back(graph.GetSample(slot, i));
        return values;
    }
    void WaitForRisingStart(float level, float preTriggerSeconds)
    {
        graph.TriggerSlot = 0;
        graph.StartSlope = tslRising;
        graph.StartLevel = level;
        // StartOffset is in seconds; at 50 ms, 5 seconds makes a ring of 100 samples.
        graph.StartOffset = preTriggerSeconds;
    }

    TChannel analog{ctVIN};
    TChannel digital{ctDIN};
    TGraphInfo graph;
    RecordingTimer timer;
    ScriptedUserInteraction user;
    // -1 means nothing has been logged yet.
    int32_t last = -1;
    int triggers = 0;
    int stops = 0;
    int waitNotices = 0;
};

std::vector<float> Ramp(int first, int lastValue)
{
    std::vector<float> values;
    for (int v = first; v <= lastValue; ++v)
        values.push_back(static_cast<float>(v));
    return values;
}

TEST_F(GraphSamplingTest, WithoutChannelsNothingIsLogged)
{
    graph.ChannelCount = 0;
    // With ChannelCount 0 the call logs nothing: FirstSample stays true and `last` stays -1.
    EXPECT_FALSE(Log(0, 1, 1));
    EXPECT_TRUE(graph.FirstSample);
    EXPECT_EQ(last, -1);
}

// The application frees the channels: the slots let go of them, and the
// samples logged so far stay while nothing more is logged.
TEST_F(GraphSamplingTest, ForgottenChannelsAreNeitherLoggedNorRead)
{
    LogRamp(0, 3);
    graph.ForgetChannels();
    EXPECT_EQ(graph.ChannelCount, 0);
    for (const TChannel* channel : graph.Channels)
        EXPECT_EQ(channel, nullptr);
    // The slots are empty after ForgetChannels, so sample 4 is dropped and `last` stays 3.
    EXPECT_FALSE(Log(4, 9, 1));
    EXPECT_EQ(last, 3);
    EXPECT_EQ(SamplesOf(0), Ramp(0, 3));

    // Filled again, the slots log from where the log stood.
    graph.Channels[0] = &analog;
    graph.Channels[1] = &digital;
    graph.ChannelCount = 2;
    EXPECT_FALSE(Log(4, 4, 0));
    EXPECT_EQ(SamplesOf(0), Ramp(0, 4));
}

TEST_F(GraphSamplingTest, FirstSampleStartsTheLog)
{
    EXPECT_FALSE(Log(0, 2.5, 1));
    EXPECT_FALSE(graph.FirstSample);
    EXPECT_EQ(graph.StartTimeMs, Start);
    EXPECT_EQ(graph.TriggerState, trsLogging);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(SamplesOf(0), std::vector<float>{2.5f});
    EXPECT_EQ(SamplesOf(1), std::vector<float>{1.0f});
    EXPECT_EQ(waitNotices, 0);
}

TEST_F(GraphSamplingTest, RingSizeIsThePreTriggerTimeInSamplesAtLeastTwo)
{
    const struct {
        float seconds;
        int32_t ring;
    } cases[] = {{5.0f, 100}, {2.7f, 54}, {0.06f, 2}, {0.0f, 2}};
    for (const auto& c : cases) {
        TGraphInfo log;
        log.Channels[0] = &analog;
        log.ChannelCount = 1;
        log.TriggerSlot = 0;
        log.StartSlope = tslRising;
        log.StartLevel = 1e9f; // never met
        log.StartOffset = c.seconds;
        int32_t index = 0;
        // 301 samples are more than the largest ring of 100 holds, so each ring reaches its full
        // size.
        for (int n = 0; n <= 300; ++n)
            log.AddSample(TimeOf(n), index);
        EXPECT_EQ(log.PreTrigger[0].Count(), c.ring) << c.seconds;
        EXPECT_EQ(log.TriggerState, trsWaitForStart);
    }
}

TEST_F(GraphSamplingTest, TriggerAt250KeepsTheLast100SamplesAndLoggingGoesOnAt100)
{
    WaitForRisingStart(249.5f, 5.0f);
    LogRamp(0, 249);
    // Waiting for the trigger raises the wait notice once, not once per sample.
    EXPECT_EQ(waitNotices, 1);
    EXPECT_EQ(graph.TriggerState, trsWaitForStart);
    EXPECT_EQ(triggers, 0);

    EXPECT_TRUE(Log(250, 250, 0));
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(graph.TriggerState, trsLogging);
    EXPECT_EQ(last, 99);
    // The ring of 100 holds samples 151 to 250, the triggering sample included, and these become
    // slot indexes 0 to 99, so `last` is 99.
    EXPECT_EQ(SamplesOf(0), Ramp(151, 250));
    std::vector<float> digitalExpected;
    for (int n = 151; n <= 250; ++n)
        digitalExpected.push_back(static_cast<float>(n % 2));
    EXPECT_EQ(SamplesOf(1), digitalExpected);

    EXPECT_FALSE(Log(251, 251, 1));
    EXPECT_EQ(last, 100);
    EXPECT_EQ(SamplesOf(0), Ramp(151, 251));
}

TEST_F(GraphSamplingTest, TriggerAt100CopiesSamples1To100)
{
    WaitForRisingStart(99.5f, 5.0f);
    LogRamp(0, 99);
    EXPECT_TRUE(Log(100, 100, 0));
    // By sample 100 the ring of 100 has overwritten sample 0, so samples 1 to 100 remain.
    EXPECT_EQ(SamplesOf(0), Ramp(1, 100));
    EXPECT_EQ(last, 99);
}

TEST_F(GraphSamplingTest, TriggerBeforeThePreTriggerTimeKeepsTheStartOfTheLog)
{
    WaitForRisingStart(49.5f, 5.0f);
    LogRamp(0, 49);
    EXPECT_TRUE(Log(50, 50, 0));
    // Only 51 samples came before the trigger, fewer than the ring holds, so all are kept and the
    // start time stays that of sample 0.
    EXPECT_EQ(graph.StartTimeMs, Start);
    EXPECT_EQ(last, 50);
    EXPECT_EQ(SamplesOf(0), Ramp(0, 50));
    EXPECT_FALSE(Log(51, 51, 1));
    EXPECT_EQ(last, 51);
    EXPECT_EQ(SamplesOf(0), Ramp(0, 51));
}

TEST_F(GraphSamplingTest, CalendarStartLiesThePreTriggerTimeBeforeTheTrigger)
{
    WaitForRisingStart(99.5f, 2.7f);
    LogRamp(0, 0);
    // The tick times above run faster than the clock: the measurement is
    // taken to have begun an hour ago.
    graph.StartTime -= 1.0 / 24;
    LogRamp(1, 99);
    const TDateTime before = Now();
    EXPECT_TRUE(Log(100, 100, 0));
    const TDateTime after = Now();
    // StartTime is a TDateTime counted in days, so 2.7 s is 2.7 / 86400 of a day.
    const double preTrigger = 2.7 / 86400.0;
    EXPECT_GE(graph.StartTime, before - preTrigger - 1e-9);
    EXPECT_LE(graph.StartTime, after - preTrigger + 1e-9);
    // The ring of 54 keeps samples 47 to 100, so the newest index is 53.
    EXPECT_EQ(last, 53);
}

TEST_F(GraphSamplingTest, WithoutPreTriggerTimeTheLogRestartsAtTheTrigger)
{
    WaitForRisingStart(9.5f, 0.0f);
    LogRamp(0, 9);
    EXPECT_TRUE(Log(10, 10, 0));
    // With a pre-trigger time of 0 no earlier sample is kept: the triggering sample becomes index
    // 0 and sets the start time.
    EXPECT_EQ(graph.StartTimeMs, TimeOf(10));
    EXPECT_EQ(last, 0);
    EXPECT_EQ(SamplesOf(0), std::vector<float>{10.0f});
}

TEST_F(GraphSamplingTest, StartCheckIgnoresTheFirstFiveSamples)
{
    for (int crossing : {5, 6}) {
        TGraphInfo log;
        log.Channels[0] = &analog;
        log.ChannelCount = 1;
        log.TriggerSlot = 0;
        log.StartSlope = tslRising;
        log.StartLevel = 0.5f;
        int32_t index = 0;
        bool triggered = false;
        for (int n = 0; n <= crossing; ++n) {
            analog.MeasuredValue = ToFixed256(n == crossing ? 1.0 : 0.0);
            triggered = log.AddSample(TimeOf(n), index);
        }
        // A crossing at sample index 5 is not checked, while one at index 6 triggers.
        EXPECT_EQ(triggered, crossing >= 6) << crossing;
        EXPECT_EQ(log.TriggerState, crossing >= 6 ? trsLogging : trsWaitForStart) << crossing;
    }
}

TEST_F(GraphSamplingTest, FallingStartTrigger)
{
    graph.TriggerSlot = 1;
    graph.StartSlope = tslFalling;
    graph.StartLevel = 0.5f;
    for (int n = 0; n < 8; ++n)
        EXPECT_FALSE(Log(n, n, 1));
    // Slot 1 is digital: 1 for samples 0 to 7, then 0 at sample 8, which falls through 0.5.
    EXPECT_TRUE(Log(8, 8, 0));
    EXPECT_EQ(triggers, 1);
}

TEST_F(GraphSamplingTest, SkippedSamplesWhileWaitingAreHeldOrInterpolated)
{
    WaitForRisingStart(1e9f, 5.0f);
    for (int n = 0; n <= 10; ++n)
        Log(n, 10, 0);
    // The analog value goes up in steps of (18 - 10) / 4 = 2 for samples 11 to 14, while the
    // digital one holds the new value 1 throughout. The ring of 100 stores sample n at n mod 100.
    Log(14, 18, 1); // samples 11, 12 and 13 were not received
    const TSingleList& analogRing = graph.PreTrigger[0];
    const TSingleList& digitalRing = graph.PreTrigger[1];
    EXPECT_EQ(analogRing.Get(11), 12.0f);
    EXPECT_EQ(analogRing.Get(12), 14.0f);
    EXPECT_EQ(analogRing.Get(13), 16.0f);
    EXPECT_EQ(analogRing.Get(14), 18.0f);
    for (int k = 11; k <= 14; ++k)
        EXPECT_EQ(digitalRing.Get(k), 1.0f) << k;
}

TEST_F(GraphSamplingTest, AGapLongerThanTheRingKeepsTheNewestValue)
{
    WaitForRisingStart(1e9f, 0.5f); // ring of 10
    for (int n = 0; n <= 3; ++n)
        Log(n, 0, 0);
    // Interpolating 0 to 37 over 37 steps gives sample n the value n - 3, and only samples 31 to
    // 40 stay in the ring of 10, at n mod 10.
    Log(40, 37, 0); // 36 samples skipped, more than the ring holds
    const TSingleList& ring = graph.PreTrigger[0];
    EXPECT_EQ(ring.Get(40 % 10), 37.0f);
    EXPECT_EQ(ring.Get(39 % 10), 36.0f);
    EXPECT_EQ(ring.Get(31 % 10), 28.0f);
}

TEST_F(GraphSamplingTest, SkippedSamplesWhileLoggingAreHeldOrInterpolated)
{
    std::vector<std::vector<float>> events;
    // The callback gets the from and to times in ms, the slot, the new value and the previous one.
    graph.SetOnSample([&](TGraphInfo&, int32_t from, int32_t to, int32_t slot, float value, float previous) {
        events.push_back({static_cast<float>(from), static_cast<float>(to), static_cast<float>(slot), value, previous});
    });
    Log(0, 0, 0);
    Log(1, 2, 0);
    Log(5, 10, 1);
    // The gap from sample 1 (2) to sample 5 (10) fills 4, 6 and 8; the digital slot holds 1 for
    // the skipped samples.
    EXPECT_EQ(SamplesOf(0), (std::vector<float>{0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(SamplesOf(1), (std::vector<float>{0, 0, 1, 1, 1, 1}));
    // Sample 0 raises no event; samples 1 and 5 each raise one per slot.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2], (std::vector<float>{50, 250, 0, 10, 2}));
    EXPECT_EQ(events[3], (std::vector<float>{50, 250, 1, 1, 0}));
}

TEST_F(GraphSamplingTest, ASecondMessageInTheSameIntervalIsIgnored)
{
    Log(0, 1, 0);
    Log(3, 4, 0);
    analog.MeasuredValue = ToFixed256(99);
    // Start + 180 lies in interval 3 (150..199 ms), which was already logged, so the new value is
    // dropped.
    EXPECT_FALSE(graph.AddSample(TimeOf(3) + 20, last));
    EXPECT_EQ(SamplesOf(0).back(), 4.0f);
    EXPECT_EQ(last, 3);
}

TEST_F(GraphSamplingTest, ViewMovesOnEvery20SecondsButNotWhileWaiting)
{
    for (int n = 0; n < 400; ++n)
        EXPECT_FALSE(Log(n, 0, 0));
    // At 50 ms, 20 s is 400 samples: sample 400 opens window 1, moves the view to 20000..40000 and
    // takes the right cursor along.
    EXPECT_TRUE(Log(400, 0, 0));
    EXPECT_EQ(graph.WindowIndex, 1);
    EXPECT_EQ(graph.ViewStart, 20000);
    EXPECT_EQ(graph.ViewEnd, 40000);
    EXPECT_EQ(graph.RightCursor, 40000);
    EXPECT_FALSE(Log(401, 0, 0));

    TGraphInfo waiting;
    waiting.Channels[0] = &analog;
    waiting.ChannelCount = 1;
    waiting.TriggerSlot = 0;
    waiting.StartSlope = tslRising;
    waiting.StartLevel = 1e9f;
    int32_t index = 0;
    // While waiting for a trigger, 901 samples do not move the view.
    for (int n = 0; n <= 900; ++n)
        EXPECT_FALSE(waiting.AddSample(TimeOf(n), index));
    EXPECT_EQ(waiting.ViewStart, 0);
    EXPECT_EQ(waiting.WindowIndex, 0);
}

TEST_F(GraphSamplingTest, StopConditionEndsTheMeasurement)
{
    graph.TriggerSlot = 0;
    graph.StopSlope = tslRising;
    graph.StopLevel = 10.5f;
    LogRamp(0, 0);
    // With only a stop slope, the first sample starts logging and watching for the stop.
    EXPECT_EQ(graph.TriggerState, trsWatchStop);
    LogRamp(1, 10);
    EXPECT_EQ(stops, 0);
    EXPECT_FALSE(Log(11, 11, 1));
    EXPECT_EQ(stops, 1);
    // The sample that meets the stop condition is not logged; it raises the stop callback and the
    // information box.
    EXPECT_EQ(last, 10); // not moved on
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Text, "Stop condition for trig satisfied. Measure stopped.");
    EXPECT_EQ(user.boxes[0].Kind, mkInformation);
    EXPECT_EQ(user.boxes[0].Buttons, static_cast<unsigned>(mbOK));
}

TEST_F(GraphSamplingTest, StopConditionWithAStopTimeArmsTheTimer)
{
    graph.StopTimer = &timer;
    graph.TriggerSlot = 0;
    graph.StopSlope = tslFalling;
    graph.StopLevel = 5.0f;
    graph.StopTime = 2.5f;
    for (int n = 0; n < 6; ++n)
        Log(n, 10, 0);
    EXPECT_TRUE(timer.Armed.empty());
    // Sample 6 falls below 5 and arms the timer with the stop time in ms. The stop callback and
    // the box wait for the timer.
    Log(6, 4, 0);
    EXPECT_EQ(timer.Armed, std::vector<int64_t>{2500});
    EXPECT_EQ(graph.TriggerState, trsStopTimerRuns);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(last, 6);
    EXPECT_TRUE(user.boxes.empty());
}

TEST_F(GraphSamplingTest, StopAfterArmsTheTimerWhenLoggingStarts)
{
    const struct {
        uint8_t startSlope;
        float stopTime;
        int64_t interval;
    } cases[] = {{tslNone, 0.0f, 1000},
                 {tslNone, 3.0f, 3000},
                 {tslRising, 1.25f, 1250},
                 // The page's longest stop time, 32000 hours, is not cut to 32 bits of ms.
                 {tslNone, 32000.0f * 3600.0f, int64_t{32000} * 3600 * 1000}};
    for (const auto& c : cases) {
        RecordingTimer stopTimer;
        TGraphInfo log;
        log.Channels[0] = &analog;
        log.ChannelCount = 1;
        log.StopTimer = &stopTimer;
        log.TriggerSlot = 0;
        log.StartSlope = c.startSlope;
        log.StartLevel = 6.5f;
        log.StopTimeOn = true;
        log.StopTime = c.stopTime;
        int32_t index = 0;
        for (int n = 0; n <= 7; ++n) {
            analog.MeasuredValue = ToFixed256(n);
            log.AddSample(TimeOf(n), index);
        }
        // The rising start at 6.5 begins logging at sample 7, and only then is the timer armed. A
        // stop time of 0 arms 1000 ms.
        EXPECT_EQ(stopTimer.Armed, std::vector<int64_t>{c.interval}) << c.stopTime;
        EXPECT_EQ(log.TriggerState, trsStopTimerRuns);
    }
}

TEST_F(GraphSamplingTest, TriggerSlotOutsideTheLoggedSlotsIsNoTrigger)
{
    graph.TriggerSlot = 5;
    graph.StartSlope = tslRising;
    Log(0, 0, 0);
    // TriggerSlot 5 is not below ChannelCount 2, so logging starts at once without a wait notice.
    EXPECT_EQ(graph.TriggerState, trsLogging);
    EXPECT_EQ(waitNotices, 0);
}

TEST_F(GraphSamplingTest, ALogTooLongForItsListsStopsLikeOutOfMemory)
{
    SampleInterval = 1;
    Log(0, 0, 0);
    // At 1 ms per sample this tick maps to index MaxListSize, past what the lists hold. The log
    // stops with the error box, and `last` stays 0.
    EXPECT_FALSE(graph.AddSample(Start + TSingleList::MaxListSize, last));
    EXPECT_EQ(stops, 1);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Text, "Out of memory. Operation cancelled.");
    EXPECT_EQ(user.boxes[0].Kind, mkError);
    EXPECT_EQ(last, 0);
}

TEST_F(GraphSamplingTest, ANewMeasurementStartsWithEmptyLists)
{
    LogRamp(0, 30);
    graph.Clear(); // a short measurement that was never finished keeps HasData false
    LogRamp(0, 4);
    // Clear empties the lists, so the new run starts again at index 0.
    EXPECT_EQ(graph.SampleCount(), 5);
    EXPECT_EQ(SamplesOf(0), Ramp(0, 4));
}

TEST_F(GraphSamplingTest, FinishLogAndClear)
{
    LogRamp(0, 40);
    graph.Title = "Run 1";
    graph.FinishLog(40);
    EXPECT_TRUE(graph.HasData);
    // FinishLog(40) sets the view and right cursor to 40 * 50 = 2000 ms; Clear returns the view to
    // its 20000 ms window.
    EXPECT_EQ(graph.ViewEnd, 2000);
    EXPECT_EQ(graph.LeftCursor, 0);
    EXPECT_EQ(graph.RightCursor, 2000);
    graph.Clear();
    EXPECT_FALSE(graph.HasData);
    EXPECT_TRUE(graph.FirstSample);
    EXPECT_EQ(graph.SampleCount(), 0);
    EXPECT_EQ(graph.Title, "");
    EXPECT_EQ(graph.ViewEnd, 20000);
}

// "Total time": the time from the first sample to the last, whatever the view.
TEST(GraphDurationTest, DurationTexts)
{
    // The global interval is saved here and put back at the end.
    const uint16_t savedInterval = SampleInterval;
    const struct {
        uint16_t interval;
        int32_t samples;
        const char* text;
    } cases[] = {
        {100, 1200, "119.90 seconds"}, {100, 1201, "2.0 minutes"}, {1000, 7200, "120.0 minutes"},
        {1000, 7201, "2.0 hurs"},      {50, 31, "1.50 seconds"},   {50, 1, "0.00 seconds"},
    };
    TGraphInfo graph;
    for (const auto& c : cases) {
        SampleInterval = c.interval;
        graph.Samples[0].SetCount(c.samples);
        graph.FinishLog(c.samples - 1);
        // The zoomed view does not change the duration text.
        graph.ViewEnd = 500; // zoomed
        EXPECT_EQ(graph.GetDurationText("."), c.text) << c.samples;
    }
    // On screen with the user's decimal separator.
    SampleInterval = 50;
    graph.Samples[0].SetCount(31);
    EXPECT_EQ(graph.GetDurationText(","), "1,50 seconds");
    graph.Samples[0].SetCount(3001);
    // 3000 * 50 ms = 150 s, shown as 2,5 minutes.
    EXPECT_EQ(graph.GetDurationText(","), "2,5 minutes");
    // Samples left by a measurement too short to keep belong to no log.
    graph.HasData = false;
    graph.Clear();
    EXPECT_EQ(graph.SampleCount(), 3001);
    // Clear without HasData leaves the 3001 samples in place, yet the duration reads as zero.
    EXPECT_EQ(graph.GetDurationText("."), "0.00 seconds");
    SampleInterval = savedInterval;
}

} // namespace
