// The graph log's slots and their channels: re-sorted measured channels take
// every piece of their slot along, a log with data keeps its pairing, and the
// files list each channel with its own samples, trigger and look.

#include "model/ApplInfo.h"
#include "model/BufReader.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"
#include "model/MeasureSettingsFile.h"
#include "model/Version.h"

#include "GraphLogTestData.h"
#include "ScriptedUserInteraction.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vexa;
using namespace graphtest;

namespace {

constexpr int ValueChannels = 4;
constexpr int32_t LogLength = 300;

// Channel k's own samples: 100 * (k + 1) + index, so a sample names its channel.
float OwnSample(int channel, int32_t index) { return static_cast<float>(100 * (channel + 1) + index); }

class GraphSlotOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SampleInterval = 50;
        FillLogApplication(appl, 11);
        vinType = appltest::TypeForKind(ctVIN);
        appl.AddModule(MakeModuleId(vinType, 1));
        for (int k = 0; k < ValueChannels; ++k) {
            auto channel = std::make_unique<TChannel>(static_cast<uint8_t>(ctVIN));
            channel->SetId(MakeChannelId(ctVIN, vinType, 0, static_cast<unsigned>(2 + k)));
            channel->Name1 = channel->Name2 = "Value " + std::to_string(k + 1);
            channel->GraphMin = static_cast<float>(-k);
            channel->GraphMax = static_cast<float>(1000 + k);
            values[static_cast<size_t>(k)] = appl.AddChannel(std::move(channel));
        }
        appl.ClearMeasuredChannels();
        for (TChannel* channel : values)
            appl.AddMeasuredChannel(channel);
        graph.ApplInfo = &appl;
        readGraph.ApplInfo = &readAppl;
        // Slot k logs Value k + 1 with its own samples, colour and visibility.
        graph.FollowChannels(appl.MeasuredChannels());
        for (int k = 0; k < ValueChannels; ++k) {
            const auto slot = static_cast<size_t>(k);
            for (int32_t i = 0; i < LogLength; ++i)
                graph.Samples[slot].Put(i, OwnSample(k, i));
            graph.ChannelColors[slot] = 0x110000 * (k + 1);
            graph.Visible[slot] = k != 2;
        }
        graph.FinishLog(LogLength - 1);
    }
    void TearDown() override
    {
        SampleInterval = 50;
        ReadFormatVersion = TVersion(1, 0);
    }

    // Moves channel k to the other module, where it sorts after the others.
    void MoveToOtherModule(int k)
    {
        values[static_cast<size_t>(k)] = appl.MoveChannel(values[static_cast<size_t>(k)],
                                                          MakeChannelId(ctVIN, vinType, 1, 0));
    }

    // Every slot of the log holds the samples, colour and visibility of the
    // channel it names (found by name, as the user reads it).
    void ExpectOwnPairing(const TGraphInfo& g)
    {
        ASSERT_EQ(g.ChannelCount, ValueChannels);
        for (int slot = 0; slot < ValueChannels; ++slot) {
            const TChannel* channel = g.Channels[static_cast<size_t>(slot)];
            ASSERT_NE(channel, nullptr) << slot;
            const int k = std::stoi(channel->Name1.substr(6)) - 1;
            const TSingleList& samples = g.Samples[static_cast<size_t>(slot)];
            ASSERT_EQ(samples.Count(), LogLength) << channel->Name1;
            EXPECT_EQ(samples.Get(0), OwnSample(k, 0)) << channel->Name1 << " in slot " << slot;
            EXPECT_EQ(samples.Get(LogLength - 1), OwnSample(k, LogLength - 1)) << channel->Name1;
            EXPECT_EQ(g.ChannelColors[static_cast<size_t>(slot)], 0x110000 * (k + 1)) << channel->Name1;
            EXPECT_EQ(g.Visible[static_cast<size_t>(slot)], k != 2) << channel->Name1;
            EXPECT_EQ(channel->GraphMin, static_cast<float>(-k)) << channel->Name1;
        }
    }
    int SlotNamed(const TGraphInfo& g, const std::string& name)
    {
        for (int slot = 0; slot < g.ChannelCount; ++slot)
            if (g.Channels[static_cast<size_t>(slot)] && g.Channels[static_cast<size_t>(slot)]->Name1 == name)
                return slot;
        return -1;
    }
    // A move re-sorts the measured channels while the moved channel keeps its
    // slot: the saved log lists its slots in the reader's order, each with its
    // samples, colour, visibility, trigger and active slot.
    void SaveAfterMove(bool followFirst)
    {
        graph.TriggerSlot = 1; // Value 2
        graph.ActiveSlot = 0;  // Value 1
        TChannel* const first = values[0];
        MoveToOtherModule(0);
        graph.ReplaceChannel(first, values[0]);
        ASSERT_NE(appl.MeasuredChannels().front(), values[0]);
        if (followFirst)
            graph.FollowChannels(appl.MeasuredChannels());
        ExpectOwnPairing(graph);

        SaveAndReadBack();
        ExpectOwnPairing(readGraph);
        EXPECT_EQ(readGraph.TriggerSlot, SlotNamed(readGraph, "Value 2"));
        EXPECT_EQ(readGraph.ActiveSlot, SlotNamed(readGraph, "Value 1"));
        EXPECT_EQ(readGraph.Channels[3]->Name1, "Value 1");
    }
    void SaveAndReadBack()
    {
        const std::string path = dir.File("run.idl");
        graph.SaveToFile(path);
        readGraph.LoadFromFile(path, false);
    }

    TempDir dir;
    ScriptedUserInteraction user;
    TApplInfo appl;
    TApplInfo readAppl;
    TGraphInfo graph;
    TGraphInfo readGraph;
    uint8_t vinType = 0;
    std::array<TChannel*, ValueChannels> values{};
};

TEST_F(GraphSlotOrderTest, ReorderedSlotsTakeEveryPieceAlong)
{
    PlotPointCount = 50;
    graph.ViewEnd = (LogLength - 1) * 50;
    graph.BuildPlotPoints(true);
    // What each channel's slot holds, by channel.
    struct TPieces {
        float Pre, Plot, Min, Max;
    };
    std::array<TPieces, ValueChannels> pieces{};
    for (int k = 0; k < ValueChannels; ++k) {
        graph.PreTrigger[static_cast<size_t>(k)].Put(0, OwnSample(k, 7));
        pieces[static_cast<size_t>(k)] = {OwnSample(k, 7), graph.GetPlotValue(k, 20), graph.GetPlotMin(k, 20),
                                          graph.GetPlotMax(k, 20)};
    }
    graph.ActiveSlot = 1;
    graph.TriggerSlot = 2;
    const std::vector<TChannel*> reordered{values[2], values[0], values[3], values[1]};

    EXPECT_EQ(graph.FollowChannels(reordered), (std::vector<int>{2, 0, 3, 1}));

    ExpectOwnPairing(graph);
    EXPECT_EQ(graph.Channels[0], values[2]);
    EXPECT_EQ(graph.ActiveSlot, 3);
    EXPECT_EQ(graph.TriggerSlot, 0);
    const auto expectPieces = [&] {
        for (int slot = 0; slot < ValueChannels; ++slot) {
            const int k = std::stoi(graph.Channels[static_cast<size_t>(slot)]->Name1.substr(6)) - 1;
            const TPieces& own = pieces[static_cast<size_t>(k)];
            EXPECT_EQ(graph.PreTrigger[static_cast<size_t>(slot)].Get(0), own.Pre) << slot;
            EXPECT_EQ(graph.GetPlotValue(slot, 20), own.Plot) << slot;
            EXPECT_EQ(graph.GetPlotMin(slot, 20), own.Min) << slot;
            EXPECT_EQ(graph.GetPlotMax(slot, 20), own.Max) << slot;
        }
    };
    expectPieces();
    // The plot points made again come from the samples in their new places.
    graph.BuildPlotPoints(true);
    expectPieces();
    PlotPointCount = 0;
}

TEST_F(GraphSlotOrderTest, ALogWithDataKeepsItsChannelsWhenTheSetChanges)
{
    const std::array<TChannel*, GraphSlotCount> before = graph.Channels;
    TChannel* other = appl.GetChannel(0);
    appl.AddMeasuredChannel(other);

    EXPECT_TRUE(graph.FollowChannels(appl.MeasuredChannels()).empty());
    EXPECT_EQ(graph.Channels, before);
    ExpectOwnPairing(graph);

    appl.RemoveMeasuredChannel(other);
    appl.RemoveMeasuredChannel(values[1]);
    EXPECT_TRUE(graph.FollowChannels(appl.MeasuredChannels()).empty());
    ExpectOwnPairing(graph);
}

TEST_F(GraphSlotOrderTest, WithoutDataTheSlotsTakeTheListAndTheTriggerItsChannel)
{
    graph.Clear();
    graph.TriggerSlot = 2; // Value 3
    graph.ActiveSlot = 3;  // Value 4
    appl.RemoveMeasuredChannel(values[0]);

    graph.FollowChannels(appl.MeasuredChannels());
    EXPECT_EQ(graph.ChannelCount, 3);
    EXPECT_EQ(graph.Channels[0], values[1]);
    EXPECT_EQ(graph.Channels[3], nullptr);
    EXPECT_EQ(graph.TriggerSlot, 1);
    EXPECT_EQ(graph.ActiveSlot, 2);
    // Colours stay by place: they are the graph's look.
    EXPECT_EQ(graph.ChannelColors[0], 0x110000);

    // The trigger's channel leaves the list: no trigger; the active one: the first slot.
    appl.RemoveMeasuredChannel(values[2]);
    appl.RemoveMeasuredChannel(values[3]);
    graph.FollowChannels(appl.MeasuredChannels());
    EXPECT_EQ(graph.TriggerSlot, -1);
    EXPECT_EQ(graph.ActiveSlot, 0);
}

TEST_F(GraphSlotOrderTest, TheTriggerStaysOnItsChannelThroughAMoveWithoutData)
{
    graph.Clear();
    graph.TriggerSlot = 2; // Value 3
    TChannel* const first = values[0];
    MoveToOtherModule(0);
    graph.ReplaceChannel(first, values[0]);

    graph.FollowChannels(appl.MeasuredChannels());
    EXPECT_EQ(graph.TriggerSlot, 1);
    EXPECT_EQ(graph.TriggerSlot, SlotNamed(graph, "Value 3"));
}

// A channel let go of (Delete, Cut) and gone from the measured list: when it
// was the trigger's channel there is no trigger, and when it was the active
// one the first slot is active; another channel gone leaves both on theirs.
struct TChannelGone {
    const char* Name;
    int Gone;    // Value Gone + 1 goes
    int Trigger; // the slots of the trigger and the active channel before
    int Active;
    bool WithData;
    const char* TriggerAfter; // the trigger's channel afterwards, "" for none
    const char* ActiveAfter;
};

// The row's name, so the test's name stays the same from build to build.
void PrintTo(const TChannelGone& row, std::ostream* os) { *os << row.Name; }

class GraphSlotChannelGoneTest : public GraphSlotOrderTest, public ::testing::WithParamInterface<TChannelGone> {};

TEST_P(GraphSlotChannelGoneTest, TheTriggerGoesWithItsChannelOnly)
{
    const TChannelGone& row = GetParam();
    if (!row.WithData)
        graph.Clear();
    graph.TriggerSlot = static_cast<int8_t>(row.Trigger);
    graph.ActiveSlot = static_cast<uint8_t>(row.Active);
    TChannel* const gone = values[static_cast<size_t>(row.Gone)];

    graph.ForgetChannel(gone);
    appl.RemoveMeasuredChannel(gone);
    graph.FollowChannels(appl.MeasuredChannels());

    if (*row.TriggerAfter) {
        ASSERT_GE(graph.TriggerSlot, 0);
        ASSERT_NE(graph.Channels[static_cast<size_t>(graph.TriggerSlot)], nullptr);
        EXPECT_EQ(graph.Channels[static_cast<size_t>(graph.TriggerSlot)]->Name1, row.TriggerAfter);
    } else {
        EXPECT_EQ(int(graph.TriggerSlot), -1);
    }
    ASSERT_NE(graph.Channels[graph.ActiveSlot], nullptr) << "active slot " << int(graph.ActiveSlot);
    EXPECT_EQ(graph.Channels[graph.ActiveSlot]->Name1, row.ActiveAfter);
    if (std::string(row.ActiveAfter) != values[static_cast<size_t>(row.Active)]->Name1) {
        EXPECT_EQ(int(graph.ActiveSlot), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GraphSlotChannelGoneTest,
    ::testing::Values(TChannelGone{"TriggersOwnChannel", 2, 2, 2, false, "", "Value 1"},
                      TChannelGone{"TriggersOwnChannelInTheFirstSlot", 0, 0, 0, false, "", "Value 2"},
                      TChannelGone{"TriggersOwnChannelWhileAnotherIsActive", 2, 2, 3, false, "", "Value 4"},
                      TChannelGone{"TriggersOwnChannelOfALogWithData", 1, 1, 1, true, "", "Value 1"},
                      TChannelGone{"AnotherChannelBeforeTheTrigger", 0, 2, 3, false, "Value 3", "Value 4"},
                      TChannelGone{"AnotherChannelAfterTheTrigger", 3, 1, 1, false, "Value 2", "Value 2"},
                      TChannelGone{"AnotherChannelOfALogWithData", 3, 1, 2, true, "Value 2", "Value 3"}),
    [](const ::testing::TestParamInfo<TChannelGone>& info) { return std::string(info.param.Name); });

// The application replaced (another opened, a Get, New): every channel goes,
// the trigger's with them, and the next application's channels take the slots
// without a trigger, the first slot active.
TEST_F(GraphSlotOrderTest, NoTriggerSurvivesItsApplication)
{
    graph.Clear();
    graph.TriggerSlot = 0; // Value 1
    graph.ActiveSlot = 2;  // Value 3

    graph.ForgetChannels();
    EXPECT_EQ(int(graph.TriggerSlot), -1);
    EXPECT_EQ(int(graph.ActiveSlot), 0);

    graph.FollowChannels(appl.MeasuredChannels());
    EXPECT_EQ(graph.ChannelCount, ValueChannels);
    EXPECT_EQ(int(graph.TriggerSlot), -1);
    EXPECT_EQ(int(graph.ActiveSlot), 0);
}

TEST_F(GraphSlotOrderTest, ALogSavedRightAfterAMovePairsEveryChannelWithItsSamples)
{
    SaveAfterMove(false);
}

TEST_F(GraphSlotOrderTest, ALogSavedAfterItsSlotsFollowedAMovePairsEveryChannelWithItsSamples)
{
    SaveAfterMove(true);
}

// A measure-settings file names the trigger by its place in the file's own
// channel list: read into an application where that list sorts otherwise,
// the trigger comes back on its channel.
TEST_F(GraphSlotOrderTest, MeasureSettingsBringTheTriggerBackOnItsChannel)
{
    graph.Clear();
    graph.TriggerSlot = 2; // Value 3
    graph.ActiveSlot = 3;  // Value 4
    const std::string path = dir.File("run.idm");
    WriteMeasureSettingsFile(graph, path);

    // Value 1 moves to the other module: the file's first channel is now
    // unknown, the others sort one place up.
    MoveToOtherModule(0);
    TGraphInfo g;
    g.ApplInfo = &appl;
    ReadMeasureSettingsFile(g, path);
    ASSERT_EQ(appl.MeasuredChannels().size(), 3u);
    EXPECT_EQ(g.Channels[static_cast<size_t>(g.TriggerSlot)]->Name1, "Value 3");
    EXPECT_EQ(g.TriggerSlot, 1);
    EXPECT_EQ(g.ActiveSlot, 2);

    // A file whose list does not hold the trigger's place names no channel.
    std::vector<MeasuredEntry> entries = EntriesOf(appl, {0});
    entries.push_back({MakeChannelId(ctVIN, vinType, 3, 60), 1, 2});
    TGraphInfo h;
    h.ApplInfo = &appl;
    const std::vector<uint8_t> block = SettingsBlock(4, entries, 1);
    TBufReader data(block);
    h.ReadSettings(data, "list.idm");
    EXPECT_EQ(h.TriggerSlot, -1);
}

} // namespace
