// Log replay: logged values turned into panel values, the values of one
// sample, and the run through the samples with its timing.
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/ModuleTypes.h"
#include "simulator/ReplayMapping.h"
#include "simulator/ReplayStepping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace vexa;
using namespace vexa::sim;

namespace {

// Limits in plain units; Made turns the scaled ends into the channel's times-256 form.
struct TLimits {
    TChannelType Kind;
    int16_t RawMin;
    int16_t RawMax;
    double ScaledMin;
    double ScaledMax;
};

TLimits Channel(TChannelType kind, int16_t rawMin, int16_t rawMax, double scaledMin, double scaledMax)
{
    return {kind, rawMin, rawMax, scaledMin, scaledMax};
}

// The int32_t cast truncates, so a scaled end with a fractional part would lose it after the
// multiply by 256.
std::unique_ptr<TChannel> Made(const TLimits& limits)
{
    auto channel = std::make_unique<TChannel>(limits.Kind);
    channel->Min = limits.RawMin;
    channel->Max = limits.RawMax;
    channel->ScaledMin = int32_t(limits.ScaledMin * 256);
    channel->ScaledMax = int32_t(limits.ScaledMax * 256);
    return channel;
}

} // namespace

TEST(ReplayMapping, ValuesOfTheTable)
{
    struct Case {
        const char* what;
        TLimits channel;
        float logged;
        TReplayKinds kinds;
        std::optional<int32_t> expected;
    };
    // Worked values: VIN 50 of 0-100 over 500-4500 is 500 + 0.5 * 4000 = 2500; -25 on -50..50 is a
    // quarter of 0-5000, 1250; DAC 2.5 rounds half to even, giving 2; EGAS 50 of 0-100 over 0-1023
    // is 511.5, giving 512. EGAS and EPOS are handed only for TrackBar, outputs never, and a zero
    // scaled span or maximum, NaN, or a value beyond 32 bits gives nullopt.
    const Case cases[] = {
        {"VIN 500-4500 mV over 0-100", Channel(ctVIN, 500, 4500, 0, 100), 50.0f, TReplayKinds::Playing, 2500},
        {"VIN at its scaled minimum", Channel(ctVIN, 500, 4500, 0, 100), 0.0f, TReplayKinds::TrackBar, 500},
        {"VIN over a negative range", Channel(ctVIN, 0, 5000, -50, 50), -25.0f, TReplayKinds::Playing, 1250},
        {"FIN 1000 Hz at 250.00", Channel(ctFIN, 0, 1000, 0, 250), 125.0f, TReplayKinds::Playing, 500},
        {"DIN", Channel(ctDIN, 0, 1, 0, 1), 1.0f, TReplayKinds::Playing, 1},
        {"DAC", Channel(ctDAC, 0, 0, -100, 100), -37.0f, TReplayKinds::Playing, -37},
        {"DAC half to even", Channel(ctDAC, 0, 0, -100, 100), 2.5f, TReplayKinds::Playing, 2},
        {"EGAS on the track bar", Channel(ctEGAS, 0, 1023, 0, 100), 50.0f, TReplayKinds::TrackBar, 512},
        {"EGAS is not played", Channel(ctEGAS, 0, 1023, 0, 100), 50.0f, TReplayKinds::Playing, std::nullopt},
        {"EPOS on the track bar", Channel(ctEPOS, 0, 0, 0, 100), 40.0f, TReplayKinds::TrackBar, 409},
        {"EPOS is not played", Channel(ctEPOS, 0, 0, 0, 100), 40.0f, TReplayKinds::Playing, std::nullopt},
        {"an output is never handed", Channel(ctCOUT, 0, 1000, 0, 100), 40.0f, TReplayKinds::TrackBar, std::nullopt},
        {"VIN scaled span 0", Channel(ctVIN, 500, 4500, 20, 20), 20.0f, TReplayKinds::Playing, std::nullopt},
        {"FIN scaled maximum 0", Channel(ctFIN, 0, 1000, 0, 0), 1.0f, TReplayKinds::Playing, std::nullopt},
        {"EGAS scaled maximum 0", Channel(ctEGAS, 0, 1023, 0, 0), 1.0f, TReplayKinds::TrackBar, std::nullopt},
        {"no number", Channel(ctDIN, 0, 1, 0, 1), std::numeric_limits<float>::quiet_NaN(), TReplayKinds::Playing,
         std::nullopt},
        {"beyond 32 bits", Channel(ctDAC, 0, 0, -100, 100), 1e20f, TReplayKinds::Playing, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplayPanelValue(*Made(c.channel), c.logged, c.kinds), c.expected) << c.what;
}

TEST(ReplayMapping, OneSampleHandsEachLoggedChannelInSlotOrder)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtGJF2, 0));
    // A raw pointer is kept before ownership moves into appl, so the results can be compared
    // against each channel afterwards.
    const auto add = [&](const TLimits& limits, uint8_t number) {
        auto owned = Made(limits);
        owned->ModuleType = mtGJF2;
        owned->Number = number;
        TChannel* raw = owned.get();
        appl.AddChannel(std::move(owned));
        return raw;
    };
    TChannel* vin = add(Channel(ctVIN, 500, 4500, 0, 100), 0);
    TChannel* egas = add(Channel(ctEGAS, 0, 1023, 0, 100), 0);
    TChannel* din = add(Channel(ctDIN, 0, 1, 0, 1), 3);

    TGraphInfo log;
    log.ApplInfo = &appl;
    log.ChannelCount = 3;
    log.Channels = {vin, egas, din};
    // The first index of Samples selects the logged channel and i is the position: VIN gets 0, 25,
    // 50, 75, EGAS gets 0, 10, 20, 30, and DIN alternates 0 and 1.
    for (int32_t i = 0; i < 4; ++i) {
        log.Samples[0].Put(i, 25.0f * i);
        log.Samples[1].Put(i, 10.0f * i);
        log.Samples[2].Put(i, float(i % 2));
    }
    log.FinishLog(3);
    EXPECT_EQ(ReplayLastPosition(log), 3);

    // At position 2 while playing, VIN 50 gives 2500, EGAS is skipped, and DIN gives 2 % 2 = 0, so
    // two values come back in slot order.
    const auto playing = ReplaySampleValues(log, 2, TReplayKinds::Playing);
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0].Channel, vin);
    EXPECT_EQ(playing[0].Value, 2500);
    EXPECT_EQ(playing[1].Channel, din);
    EXPECT_EQ(playing[1].Value, 0);

    const auto moved = ReplaySampleValues(log, 3, TReplayKinds::TrackBar);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[1].Channel, egas);
    EXPECT_EQ(moved[1].Value, 307); // 30 * 256 * 1023 / 25600 = 306.9
    // Positions past the last sample, and negative ones, give an empty list.
    EXPECT_TRUE(ReplaySampleValues(log, 4, TReplayKinds::TrackBar).empty());
    EXPECT_TRUE(ReplaySampleValues(log, -1, TReplayKinds::TrackBar).empty());

    TGraphInfo empty;
    empty.ApplInfo = &appl;
    // A log with no samples reports -1 as its last position.
    EXPECT_EQ(ReplayLastPosition(empty), -1);
}

TEST(ReplayStepping, ARunFromTheLastSampleAppliesItAndEnds)
{
    TReplayCursor cursor;
    // Start takes the first and last positions; Step returns the position to apply and then moves
    // on.
    cursor.Start(100, 100);
    EXPECT_EQ(cursor.Step(), 100);
    EXPECT_EQ(cursor.Position(), 100);
    EXPECT_TRUE(cursor.Running());
    // After the last position has been handed out, the next Step ends the run.
    EXPECT_EQ(cursor.Step(), std::nullopt);
    EXPECT_FALSE(cursor.Running());
}

TEST(ReplayStepping, ARunMovesThePositionOnePerSample)
{
    TReplayCursor cursor;
    cursor.Start(7, 100);
    EXPECT_EQ(cursor.Step(), 7);
    EXPECT_EQ(cursor.Position(), 8);
    EXPECT_EQ(cursor.Step(), 8);
    EXPECT_EQ(cursor.Position(), 9);
    // Stop ends the run, so the next Step returns nothing.
    cursor.Stop();
    EXPECT_EQ(cursor.Step(), std::nullopt);
    // A single sample: one step, then the end.
    cursor.Start(0, 0);
    EXPECT_EQ(cursor.Step(), 0);
    EXPECT_EQ(cursor.Step(), std::nullopt);
}

TEST(ReplayStepping, TheScheduleKeepsToTheIntervalAndNeverBursts)
{
    using namespace std::chrono;
    using Clock = TReplaySchedule::TClock;
    TReplaySchedule schedule;
    const Clock::time_point start{};
    // StepTaken returns the wait until the next step, counted from the schedule rather than from
    // the moment of the call.
    schedule.Start(start, milliseconds(50));
    // On time: the next sample 50 ms on.
    EXPECT_EQ(schedule.StepTaken(start), milliseconds(50));
    // A step 7 ms late is made up at the next one: no drift.
    EXPECT_EQ(schedule.StepTaken(start + milliseconds(57)), milliseconds(43));
    EXPECT_EQ(schedule.StepTaken(start + milliseconds(100)), milliseconds(50));
    // 130 ms late (more than an interval): played now, the count starts again.
    const Clock::time_point late = start + milliseconds(280);
    // The step due at 150 ms comes at 280 ms, more than one interval late, so the schedule
    // restarts from 280 and the next step falls at 330.
    EXPECT_EQ(schedule.StepTaken(late), milliseconds(50));
    EXPECT_EQ(schedule.StepTaken(late + milliseconds(50)), milliseconds(50));
}
