// Replays the seed corpus of the graph-log fuzz target (the older generation,
// which the program only reads, written by the test writer of that generation).

#include "../../fuzz/GraphLogFuzzInput.h"

#include "model/ApplInfo.h"
#include "model/GraphInfo.h"
#include "model/MeasureSettingsFile.h"

#include "CorpusReplay.h"
#include "GraphLogTestData.h"

#include <gtest/gtest.h>

namespace {

using namespace vexa;
using namespace graphtest;

// Holds the seed inputs of the graph-log fuzz target. WriteSeeds is passed to the replay together
// with this folder to produce them.
const std::filesystem::path CorpusFolder = appltest::CorpusFolder("GraphLogFuzz");

// A finished log of `slots` measured channels.
void MakeLog(TApplInfo& appl, TGraphInfo& graph, int slots, int32_t sampleCount)
{
    FillLogApplication(appl, 5);
    graph.ApplInfo = &appl;
    appl.ClearMeasuredChannels();
    for (int slot = 0; slot < slots; ++slot)
        appl.AddMeasuredChannel(appl.GetChannel(static_cast<uint16_t>(3 * slot)));
    ApplyHandSettings(graph);
    graph.ChannelCount = slots;
    for (int slot = 0; slot < slots; ++slot) {
        graph.Channels[static_cast<size_t>(slot)] = appl.MeasuredChannels()[static_cast<size_t>(slot)];
        for (int32_t i = 0; i < sampleCount; ++i)
            graph.Samples[static_cast<size_t>(slot)].Put(i, SampleValue(slot, i));
    }
    graph.StartTime = 46100.5;
    // FinishLog takes the index of the last sample, sampleCount - 1, not the count.
    graph.FinishLog(sampleCount - 1);
}

void WriteSeeds()
{
    // The sample interval is global. The two current-generation logs are saved at 20 ms, and 50 is
    // set before the settings block and the old-generation logs are written.
    SampleInterval = 20;
    {
        TApplInfo appl;
        TGraphInfo graph;
        MakeLog(appl, graph, 3, 40);
        graph.SaveToFile((CorpusFolder / "current-three-slots.idl").string());
        WriteMeasureSettingsFile(graph, (CorpusFolder / "settings-v4.idm").string());
    }
    {
        TApplInfo appl;
        TGraphInfo graph;
        MakeLog(appl, graph, 10, 5);
        // One seed stores the trigger slot as -1, meaning no trigger.
        graph.TriggerSlot = -1;
        graph.SaveToFile((CorpusFolder / "current-ten-slots.idl").string());
    }
    SampleInterval = 50;
    TApplInfo appl;
    FillLogApplication(appl, 6);
    const std::vector<MeasuredEntry> entries = EntriesOf(appl, {2, 4});
    appltest::WriteAllBytes((CorpusFolder / "settings-v2.idm").string(), SettingsBlock(2, entries));
    for (unsigned format : {215u, 205u}) {
        // A few channels keep the seed small: old records have fixed sizes.
        TApplInfo old;
        FillLogApplication(old, format);
        // Channels are dropped from the end until 12 remain.
        while (old.GetChannelCount() > 12)
            old.RemoveChannel(old.GetChannel(static_cast<uint16_t>(old.GetChannelCount() - 1)));
        appltest::WriteAllBytes((CorpusFolder / ("old-" + std::to_string(format) + ".idl")).string(),
                                OldGraphLog(format, old, EntriesOf(old, {1, 9}), 2, 12, 44000.5));
    }
}

} // namespace

TEST(GraphLogCorpusReplayTest, EverySeedRunsAndTheWritersSeedsRead)
{
    // Replaying logs sets the global SampleInterval, so it is saved here and restored at the end,
    // and PlotPointCount is reset.
    const uint16_t interval = SampleInterval;
    const size_t inputs = appltest::ReplayCorpus(CorpusFolder, WriteSeeds, [](const auto& path, const auto& bytes) {
        bool settingsRead = false;
        const bool logRead = vexafuzz::FuzzGraphLog(bytes.data(), bytes.size(), &settingsRead);
        // Every .idl seed must read as a log, and every .idm seed must set settingsRead. Results
        // for other files are not checked.
        if (path.extension() == ".idl") {
            EXPECT_TRUE(logRead) << path.filename();
        } else if (path.extension() == ".idm") {
            EXPECT_TRUE(settingsRead) << path.filename();
        }
    });
    // At least the six seeds WriteSeeds produces must be found: four current and old .idl files
    // and two .idm files.
    EXPECT_GE(inputs, 6u);
    SampleInterval = interval;
    PlotPointCount = 0;
}
