// Replays the seed corpus of the graph-log fuzz target, so a build without the
// fuzzer still runs every input that once mattered. With VEXA_WRITE_CORPUS set
// in the environment the seeds are first written anew from our own writers
// (and, for the older generation the program only reads, from the test
// writer of that generation).

#include "../../fuzz/GraphLogFuzzInput.h"

#include "model/ApplInfo.h"
#include "model/GraphInfo.h"
#include "model/MeasureSettingsFile.h"

#include "GraphLogTestData.h"
#include "ScriptedUserInteraction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace vexa;
using namespace graphtest;

const std::filesystem::path CorpusFolder = std::filesystem::path(VEXA_SOURCE_DIR) / "fuzz" / "corpus" / "GraphLogFuzz";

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
    graph.FinishLog(sampleCount - 1);
}

void WriteSeeds()
{
    std::filesystem::create_directories(CorpusFolder);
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
        while (old.GetChannelCount() > 12)
            old.RemoveChannel(old.GetChannel(static_cast<uint16_t>(old.GetChannelCount() - 1)));
        appltest::WriteAllBytes((CorpusFolder / ("old-" + std::to_string(format) + ".idl")).string(),
                                OldGraphLog(format, old, EntriesOf(old, {1, 9}), 2, 12, 44000.5));
    }
}

} // namespace

TEST(GraphLogCorpusReplayTest, EverySeedRunsAndTheWritersSeedsRead)
{
    ScriptedUserInteraction user; // boxes answered with their defaults
    const uint16_t interval = SampleInterval;
    if (std::getenv("VEXA_WRITE_CORPUS"))
        WriteSeeds();
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder)) {
        const std::vector<uint8_t> bytes = appltest::ReadAllBytes(entry.path().string());
        ++inputs;
        bool settingsRead = false;
        const bool logRead = vexafuzz::FuzzGraphLog(bytes.data(), bytes.size(), &settingsRead);
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".idl") {
            EXPECT_TRUE(logRead) << name;
        } else if (entry.path().extension() == ".idm") {
            EXPECT_TRUE(settingsRead) << name;
        }
    }
    EXPECT_GE(inputs, 6u);
    SampleInterval = interval;
    PlotPointCount = 0;
}
