#pragma once
// One input of the sensor-export fuzz target: the bytes are a sensor export
// file (Windows-1252) as the sensor library's "I&mport..." reads it, through
// the same conversion and parser. A file that reads gives a sensor with a
// usable name; the bytes the library's "E&xport..." writes for that sensor
// read back the same sensor. A file that does not read is refused with a line
// (from 1) and what is wrong there. Anything else (an exception, a sanitizer
// report, a sensor that changes on the round trip) is a finding. The file
// itself is not opened: the import reads a whole file of up to the import
// limit into memory at once, which costs the sanitizers a quarter of a second
// for each input. Shared by the libFuzzer target and the corpus replay test.

#include "editors/sensors/Sensor.h"
#include "model/Codepage.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace vexafuzz {

inline bool SameExportedSensor(const vexa::TSensor& a, const vexa::TSensor& b)
{
    return a.Name == b.Name && a.Unit1 == b.Unit1 && a.Unit2 == b.Unit2 && a.Min == b.Min && a.Max == b.Max
           && a.ScaledMin == b.ScaledMin && a.ScaledMax == b.ScaledMax;
}

// Returns whether the file read.
inline bool FuzzSensorExportFile(const uint8_t* data, size_t size)
{
    using namespace vexa;
    const std::string text = AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    TSensor sensor;
    TSensorFileProblem problem;
    if (!ParseSensorExport(text, sensor, problem)) {
        if (problem.Line < 1 || problem.What.empty())
            std::abort();
        return false;
    }
    if (!SensorNameProblem(sensor.Name).empty())
        std::abort();
    const std::string exported = Utf8ToAnsi(SensorExportText(sensor));
    TSensor again;
    if (!ParseSensorExport(AnsiToUtf8(exported), again, problem) || !SameExportedSensor(sensor, again))
        std::abort();
    return true;
}

} // namespace vexafuzz
