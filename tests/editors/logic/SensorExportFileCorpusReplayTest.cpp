// Replays the seed corpus of the sensor-export fuzz target: files the
// library's export wrote (plain, with quotes, backslashes and accented units,
// negative and fractional scaled values) import and round-trip; damaged files
// are refused with the line and its fault.

#include "SensorExportFileFuzzInput.h"

#include "FuzzCorpus.h"
#include "TempDir.h"

#include "editors/sensors/Sensor.h"
#include "editors/sensors/SensorLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace vexa;

constexpr const char* Target = "SensorExportFileFuzz";

// Runs the real file export into a temporary folder and reads the file back in binary, so the seed
// holds its bytes as written, carriage returns included.
std::vector<uint8_t> Exported(const TSensor& sensor)
{
    TempDir dir;
    ExportSensorFile(sensor, QString::fromStdString(dir.File("sensor.reg")));
    std::ifstream in(dir.File("sensor.reg"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

void WriteSeeds()
{
    TSensor pressure("Pressure 250 bar");
    pressure.Unit1 = "bar";
    pressure.Unit2 = "psi";
    pressure.Min = 500;
    pressure.Max = 4500;
    pressure.ScaledMax = 25000;
    test::WriteCorpusSeed(Target, "good-pressure.reg", Exported(pressure));
    // Quotes in the name and a backslash in a unit go through the escaping the export applies, and
    // the units carry characters outside plain ASCII.
    TSensor odd("Temp \"\u00d6l\" Tank");
    odd.Unit1 = "\u00b0C\\h";
    odd.Unit2 = "\u00b0F";
    // Negative and fractional scaled values: -4050 splits into whole -40 and hundredths -50, and
    // 12525 into 125 and 25.
    odd.ScaledMin = -4050;
    odd.ScaledMax = 12525;
    test::WriteCorpusSeed(Target, "good-quotes-and-accents.reg", Exported(odd));
    test::WriteCorpusSeed(Target, "good-default.reg", Exported(TSensor("New sensor")));
    // The two damaged seeds start from the text of the same pressure sensor, so each carries a
    // single fault.
    const std::string pressureText = SensorExportText(pressure);
    // Replaces the first eight characters, the "REGEDIT4" header, with a header the import is
    // expected to refuse.
    test::WriteCorpusSeed(Target, "damaged-header.reg", Text("REGEDIT5" + pressureText.substr(8)));
    std::string notNumber = pressureText;
    // The searched text "Min"="500" is eleven characters long, so the whole value entry is swapped
    // for one whose number holds a letter.
    notNumber.replace(notNumber.find("\"Min\"=\"500\""), 11, "\"Min\"=\"5x0\"");
    test::WriteCorpusSeed(Target, "damaged-not-a-number.reg", Text(notNumber));
    // An empty file must be refused as well.
    test::WriteCorpusSeed(Target, "damaged-empty.reg", {});
}

} // namespace

TEST(SensorExportFileCorpusReplayTest, ExportedFilesImportAndRoundTripDamagedOnesAreRefused)
{
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    // Six seeds are written here; more in the corpus are allowed.
    ASSERT_GE(seeds.size(), 6u);
    for (const auto& seed : seeds)
        EXPECT_EQ(vexafuzz::FuzzSensorExportFile(seed.Bytes.data(), seed.Bytes.size()),
                  test::NameStartsWith(seed.Name, "good-"))
            << seed.Name;
}
