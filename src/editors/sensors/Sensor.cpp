#include "editors/sensors/Sensor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace vexa {

namespace {

std::string RegString(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string Lower(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The first count characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t count)
{
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) {
            if (characters == count)
                return text.substr(0, i);
            ++characters;
        }
    }
    return text;
}

size_t CharacterCount(const std::string& text)
{
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

std::vector<std::pair<std::string, std::string>> SensorValueTexts(const TSensor& sensor)
{
    return {
        {"Unit1", sensor.Unit1},
        {"Unit2", sensor.Unit2},
        {"Min", std::to_string(sensor.Min)},
        {"Max", std::to_string(sensor.Max)},
        {"ScaledMin", std::to_string(sensor.ScaledMin / 100)},
        {"ScaledMinDec", std::to_string(sensor.ScaledMin % 100)},
        {"ScaledMax", std::to_string(sensor.ScaledMax / 100)},
        {"ScaledMaxDec", std::to_string(sensor.ScaledMax % 100)},
    };
}

int32_t SensorNumber(const std::string* text)
{
    if (!text)
        return 0;
    std::string_view digits = *text;
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

std::string SensorExportText(const TSensor& sensor)
{
    const std::string lineEnd = "\r\n";
    std::string text = "REGEDIT4" + lineEnd + lineEnd;
    text += "[HKEY_CURRENT_USER\\" + std::string(SensorsSettingsKeyPath) + "\\" + SensorsSection + "\\" +
            sensor.Name + "]" + lineEnd;
    for (const auto& [name, value] : SensorValueTexts(sensor))
        text += "\"" + name + "\"=\"" + RegString(value) + "\"" + lineEnd;
    text += lineEnd;
    return text;
}

int32_t SensorScaledValue(int32_t whole, int32_t hundredths)
{
    const int64_t value = int64_t{whole} * 100 + hundredths;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::string HundredthsText(int32_t hundredths)
{
    const int64_t magnitude = std::abs(static_cast<int64_t>(hundredths));
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2)
        fraction.insert(0, "0");
    return (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

std::string SensorNameProblem(const std::string& name)
{
    if (name.find_first_not_of(' ') == std::string::npos)
        return "Please enter a name for the sensor.";
    if (name.find_first_of("\\/") != std::string::npos)
        return "A sensor name cannot contain \"\\\" or \"/\".";
    return {};
}

bool SameSensorName(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::string FreeCopyName(const std::string& name, const std::vector<std::string>& names)
{
    const auto taken = [&](const std::string& candidate) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& other) { return SameSensorName(other, candidate); });
    };
    const std::string base = "Copy of " + name;
    std::string candidate = FirstCharacters(base, SensorNameMaxLength);
    for (int number = 2; taken(candidate); ++number) {
        const std::string suffix = " (" + std::to_string(number) + ")";
        candidate = FirstCharacters(base, SensorNameMaxLength - CharacterCount(suffix)) + suffix;
    }
    return candidate;
}

} // namespace vexa
