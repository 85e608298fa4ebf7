#pragma once
// One input of the sensor-import fuzz target: a sensor as an imported export
// file leaves it in the settings store. The first line of the bytes is the
// sensor's name, every further line a stored value "Name=Text" (a line without
// "=" is a value without text). The sensor read from them is stored again and
// must read back the same, as the library dialog stores what it read; its
// export text is made too. Only the program's own failures are expected;
// anything else (a sanitizer report, a sensor that changes on the round trip)
// is a finding. Shared by the libFuzzer target and the corpus replay test.

#include "editors/sensors/Sensor.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace vexafuzz {

inline bool SameSensor(const vexa::TSensor& a, const vexa::TSensor& b)
{
    return a.Name == b.Name && a.Unit1 == b.Unit1 && a.Unit2 == b.Unit2 && a.Min == b.Min && a.Max == b.Max &&
           a.ScaledMin == b.ScaledMin && a.ScaledMax == b.ScaledMax;
}

inline vexa::TSensor ReadSensor(const std::string& name, const std::map<std::string, std::string>& values)
{
    return vexa::SensorFromValueTexts(name, [&](const std::string& value) -> std::optional<std::string> {
        const auto found = values.find(value);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    });
}

// Returns the sensor's name problem (empty when the name can be a sensor's).
inline std::string FuzzSensorImport(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> values;
    size_t lineStart = text.find('\n');
    const std::string name = text.substr(0, lineStart);
    while (lineStart != std::string::npos) {
        const size_t start = lineStart + 1;
        lineStart = text.find('\n', start);
        const std::string line = text.substr(start, lineStart == std::string::npos ? std::string::npos : lineStart - start);
        const size_t equals = line.find('=');
        values[line.substr(0, equals)] = equals == std::string::npos ? std::string() : line.substr(equals + 1);
    }

    const vexa::TSensor sensor = ReadSensor(name, values);
    std::map<std::string, std::string> stored;
    for (const auto& [valueName, valueText] : vexa::SensorValueTexts(sensor))
        stored[valueName] = valueText;
    if (!SameSensor(ReadSensor(name, stored), sensor))
        std::abort();
    (void)vexa::SensorExportText(sensor);
    (void)vexa::HundredthsText(sensor.ScaledMin, ",");
    (void)vexa::HundredthsText(sensor.ScaledMax, ".");
    return vexa::SensorNameProblem(name);
}

} // namespace vexafuzz
