#pragma once
// TSensor: one predefined voltage-input sensor of the user's library: a name
// (also its key in the settings), a unit in each application language, the
// input range in millivolts and the scaled range in hundredths that the input
// range maps onto. Plain data with the rules of its stored and exported forms.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexa {

struct TSensor {
    // A new sensor: both units "%", 0 - 5000 mV onto 0.00 - 100.00.
    explicit TSensor(std::string name = {}) : Name(std::move(name)) {}
    void Assign(const TSensor& other) { *this = other; }

    std::string Name;
    std::string Unit1 = "%";
    std::string Unit2 = "%";
    int32_t Min = 0;
    int32_t Max = 5000;
    int32_t ScaledMin = 0;
    int32_t ScaledMax = 10000;
};

// The settings group that holds the library, one subgroup per sensor.
inline constexpr const char* SensorsSection = "Sensors";
// The settings key path the export names under HKEY_CURRENT_USER.
inline constexpr const char* SensorsSettingsKeyPath = "Software\\VEXAdevelop";
// At most this many characters in a name and in a unit.
inline constexpr int SensorNameMaxLength = 25;
inline constexpr int SensorUnitMaxLength = 9;

// The eight stored values in their fixed order, each as its text: "Unit1",
// "Unit2", "Min", "Max", then each scaled value as its whole part (truncated
// toward zero) and its hundredths with the value's sign ("ScaledMin" and
// "ScaledMinDec", "ScaledMax" and "ScaledMaxDec").
std::vector<std::pair<std::string, std::string>> SensorValueTexts(const TSensor& sensor);
// The sensor back from its stored values; lookup(name) gives a value's text,
// or nothing when the value is missing (numbers then count 0, units empty).
template <class Lookup>
TSensor SensorFromValueTexts(const std::string& name, Lookup lookup);
// A stored number's text as a number: 0 when it is missing or not a number.
int32_t SensorNumber(const std::string* text);
// A scaled value from its stored whole part and hundredths; a value beyond what
// the sensor holds (an imported file may hold any numbers) becomes the nearest
// it holds.
int32_t SensorScaledValue(int32_t whole, int32_t hundredths);

// The REGEDIT4 text that puts the sensor into another PC's settings, lines
// ended by carriage return and line feed; backslashes and double quotes in
// the values are escaped as such files require.
std::string SensorExportText(const TSensor& sensor);

// Why an export text cannot be read back: the line (from 1) and what is
// wrong there.
struct TSensorFileProblem {
    int Line = 0;
    std::string What;
};
// The sensor of an export text (SensorExportText's layout, any line ends,
// escaped or plain backslashes and double quotes in the values). The values
// follow the store's reading rules (a missing one counts 0 or empty); a value
// the library does not know is ignored. False, with the problem, when the text
// is not of that layout, names no usable sensor or holds a number that is none.
bool ParseSensorExport(const std::string& text, TSensor& sensor, TSensorFileProblem& problem);

// Hundredths as a number with two decimals and the given decimal separator:
// -50 -> "-0.50" (or "-0,50").
std::string HundredthsText(int32_t hundredths, std::string_view decimalSeparator);

// Why a name cannot be a sensor's name (empty, or it holds a backslash or a
// slash, which would split its settings key); empty when it can.
std::string SensorNameProblem(const std::string& name);
// Whether two names name the same sensor: the settings keys ignore letter case.
bool SameSensorName(const std::string& a, const std::string& b);
// The name of a copy: "Copy of <name>", else with " (2)", " (3)" ... appended,
// the first that no sensor of names has, cut to fit SensorNameMaxLength.
std::string FreeCopyName(const std::string& name, const std::vector<std::string>& names);

template <class Lookup>
TSensor SensorFromValueTexts(const std::string& name, Lookup lookup)
{
    TSensor sensor(name);
    const auto text = [&](const char* value) { return lookup(std::string(value)); };
    {
        const auto unit1 = text("Unit1");
        sensor.Unit1 = unit1 ? *unit1 : std::string();
        const auto unit2 = text("Unit2");
        sensor.Unit2 = unit2 ? *unit2 : std::string();
    }
    const auto number = [&](const char* value) {
        const auto found = text(value);
        return SensorNumber(found ? &*found : nullptr);
    };
    sensor.Min = number("Min");
    sensor.Max = number("Max");
    sensor.ScaledMin = SensorScaledValue(number("ScaledMin"), number("ScaledMinDec"));
    sensor.ScaledMax = SensorScaledValue(number("ScaledMax"), number("ScaledMaxDec"));
    return sensor;
}

} // namespace vexa
