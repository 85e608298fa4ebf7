/*
 * Converts a sensor between its struct, the name/text pairs the settings store keeps, and a
 * REGEDIT4 export text, and holds the naming rules. SensorValueTexts gives the stored pairs and
 * SensorExportText writes them under the sensor's key. ParseSensorExport reads such text back line
 * by line, checks it, and rebuilds the sensor through SensorFromValueTexts with a lookup over the
 * collected pairs. Scaled values travel as a whole part plus hundredths, which SensorScaledValue
 * joins again. Lengths count UTF-8 characters, and name comparisons ignore letter case.
 */
#include "editors/sensors/Sensor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>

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
    // Counts lead bytes only, since a UTF-8 continuation byte has the form 10xxxxxx, and cuts just
    // before the lead byte of character count+1, so no character is split: count 2 on "ab€" gives
    // "ab", and a shorter text comes back whole.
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
    // Division and remainder truncate toward zero, so both parts carry the sign: ScaledMin -250
    // gives "-2" and "-50", and -50 gives "0" and "-50"; SensorScaledValue rebuilds -250 and -50
    // from them.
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
    // A missing value counts 0, and so do empty text, text with anything after the digits, a
    // leading '+', and a number outside int32_t, because from_chars then fails or stops early.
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

namespace {

// The lines of a text, without their ends (CR LF or LF).
std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= runs the loop once more after a final line end, so a text ending in a line feed gives
    // a last empty line and an empty text gives one empty line; the result is never empty, which
    // the parser's lines.size() - 1 relies on.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A REGEDIT4 string value without its escapes; false when a quote inside is not escaped.
bool UnescapedValue(const std::string& quoted, std::string& value)
{
    value.clear();
    for (size_t i = 0; i < quoted.size(); ++i) {
        // Only a backslash before a backslash or a double quote is an escape; one before any other
        // character, or at the end, is kept as it stands, so plain backslashes pass.
        if (quoted[i] == '\\' && i + 1 < quoted.size() && (quoted[i + 1] == '\\' || quoted[i + 1] == '"')) {
            value += quoted[++i];
            continue;
        }
        if (quoted[i] == '"')
            return false;
        value += quoted[i];
    }
    return true;
}

// A whole number as the store keeps one (leading blanks allowed).
bool IsNumberText(const std::string& text)
{
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Unlike SensorNumber, an empty or all-blank text is rejected here, so a number value written
    // as "" fails the import rather than counting 0.
    return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
}

bool IsNumberValue(const std::string& name)
{
    return name == "Min" || name == "Max" || name == "ScaledMin" || name == "ScaledMinDec" || name == "ScaledMax" ||
           name == "ScaledMaxDec";
}

} // namespace

bool ParseSensorExport(const std::string& text, TSensor& sensor, TSensorFileProblem& problem)
{
    // A byte-order mark is no part of the header.
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<std::string> lines = TextLines(text.rfind(bom, 0) == 0 ? text.substr(bom.size()) : text);
    size_t i = 0;
    const auto fail = [&](size_t line, const std::string& what) {
        problem = {static_cast<int>(line + 1), what};
        return false;
    };
    const auto skipEmpty = [&] {
        while (i < lines.size() && Trimmed(lines[i]).empty())
            ++i;
    };
    skipEmpty();
    if (i >= lines.size() || Trimmed(lines[i]) != "REGEDIT4")
        return fail(std::min(i, lines.size() - 1), "\"REGEDIT4\" expected");
    ++i;
    skipEmpty();
    const std::string keyPrefix =
        "[HKEY_CURRENT_USER\\" + std::string(SensorsSettingsKeyPath) + "\\" + SensorsSection + "\\";
    const std::string key = i < lines.size() ? Trimmed(lines[i]) : std::string();
    // The prefix is compared ignoring case, and at least one character must stand between it and
    // the closing bracket: the prefix followed only by "]" is too short.
    if (key.size() <= keyPrefix.size() + 1 || !SameSensorName(key.substr(0, keyPrefix.size()), keyPrefix) ||
        key.back() != ']')
        return fail(std::min(i, lines.size() - 1), "the sensor's key \"" + keyPrefix + "...]\" expected");
    const std::string name = key.substr(keyPrefix.size(), key.size() - keyPrefix.size() - 1);
    if (const std::string nameProblem = SensorNameProblem(name); !nameProblem.empty())
        return fail(i, nameProblem);
    if (CharacterCount(name) > static_cast<size_t>(SensorNameMaxLength))
        return fail(i, "the name is longer than " + std::to_string(SensorNameMaxLength) + " characters");
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<size_t> valueLines;
    for (++i; i < lines.size(); ++i) {
        const std::string line = Trimmed(lines[i]);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[')
            return fail(i, "one sensor expected, a second key found");
        const size_t separator = line.find("\"=\"");
        std::string value;
        // A size of at least separator + 4 keeps the closing quote apart from the separator's last
        // quote. Example: "Min"="0" gives separator 4, name Min and value 0.
        if (line.front() != '"' || separator == std::string::npos || separator < 1 || line.back() != '"' ||
            line.size() < separator + 4 || !UnescapedValue(line.substr(separator + 3, line.size() - separator - 4), value))
            return fail(i, "a value \"Name\"=\"text\" expected");
        values.emplace_back(line.substr(1, separator - 1), value);
        valueLines.push_back(i);
    }
    // Numbers are checked only after every line is read, so a layout problem on a later line is
    // reported before a bad number on an earlier one; names the library does not know pass
    // unchecked.
    for (size_t v = 0; v < values.size(); ++v)
        if (IsNumberValue(values[v].first) && !IsNumberText(values[v].second))
            return fail(valueLines[v], "\"" + values[v].first + "\" is not a number");
    // The lookup returns the first value of a name, so among duplicate lines the first wins.
    sensor = SensorFromValueTexts(name, [&](const std::string& wanted) -> std::optional<std::string> {
        for (const auto& [valueName, value] : values)
            if (valueName == wanted)
                return value;
        return std::nullopt;
    });
    return true;
}

int32_t SensorScaledValue(int32_t whole, int32_t hundredths)
{
    // Computed in 64 bits so whole * 100 cannot overflow: whole 30000000 gives 3000000000, which
    // is clamped to INT32_MAX.
    const int64_t value = int64_t{whole} * 100 + hundredths;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::string HundredthsText(int32_t hundredths, std::string_view decimalSeparator)
{
    // The magnitude is taken in 64 bits because INT32_MIN has no positive int32_t. The sign is
    // written separately, so -5 gives "-0.05", which -5 / 100 alone would lose.
    const int64_t magnitude = std::abs(static_cast<int64_t>(hundredths));
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2)
        fraction.insert(0, "0");
    return (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + std::string(decimalSeparator) + fraction;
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
    // Each candidate is cut before its suffix is added, so the suffix always survives: with the
    // limit 25 and the 4-character suffix " (2)", the base keeps its first 21 characters.
    std::string candidate = FirstCharacters(base, SensorNameMaxLength);
    for (int number = 2; taken(candidate); ++number) {
        const std::string suffix = " (" + std::to_string(number) + ")";
        candidate = FirstCharacters(base, SensorNameMaxLength - CharacterCount(suffix)) + suffix;
    }
    return candidate;
}

} // namespace vexa
