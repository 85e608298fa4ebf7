// Replays the seed corpus of the sensor-import fuzz target: sensors as their
// export leaves them in the settings store, and stores with missing, odd and
// damaged values.

#include "SensorImportFuzzInput.h"

#include "FuzzCorpus.h"

#include <gtest/gtest.h>

namespace {

using namespace vexa;

constexpr const char* Target = "SensorImportFuzz";

// Lays a seed out as the name on the first line and one "name=value" line per value, so {"Bare",
// {{"Unit1", "mm"}}} becomes "Bare\nUnit1=mm"; a name with no values gives just the name.
std::vector<uint8_t> Values(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values)
{
    std::string text = name;
    for (const auto& [valueName, valueText] : values)
        text += "\n" + valueName + "=" + valueText;
    return {text.begin(), text.end()};
}

void WriteSeeds()
{
    TSensor pressure("Pressure 250 bar");
    pressure.Unit1 = "bar";
    pressure.Unit2 = "\xC3\xA4";
    pressure.Min = 500;
    pressure.Max = 4500;
    pressure.ScaledMin = -1234;
    pressure.ScaledMax = 25000;
    // The good seed is built from SensorValueTexts, so it holds exactly the value names and texts
    // a stored sensor has.
    test::WriteCorpusSeed(Target, "good-pressure.txt", Values(pressure.Name, SensorValueTexts(pressure)));
    test::WriteCorpusSeed(Target, "good-missing-values.txt", Values("Bare", {{"Unit1", "mm"}}));
    test::WriteCorpusSeed(Target, "good-not-numbers.txt",
                          Values("Odd", {{"Min", " 12"}, {"Max", "12x"}, {"ScaledMin", "-"}, {"ScaledMaxDec", "+5"}}));
    // The names of these two seeds are ones the sensor's name rules refuse: one with a slash, and
    // an empty one.
    test::WriteCorpusSeed(Target, "bad-name-slash.txt", Values("A/B", {{"Unit1", "\"q\\"}}));
    test::WriteCorpusSeed(Target, "bad-name-empty.txt", Values("", {}));
}

} // namespace

TEST(SensorCorpusReplayTest, EverySeedReadsStoresAgainTheSameAndNamesItsProblem)
{
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    // At least the five seeds written here; extra files in the corpus are allowed.
    ASSERT_GE(seeds.size(), 5u);
    // A seed named "good-..." must give an empty problem text and any other seed a non-empty one;
    // the seed name is printed with a failure.
    for (const auto& seed : seeds)
        EXPECT_EQ(vexafuzz::FuzzSensorImport(seed.Bytes.data(), seed.Bytes.size()).empty(),
                  test::NameStartsWith(seed.Name, "good-"))
            << seed.Name;
}
