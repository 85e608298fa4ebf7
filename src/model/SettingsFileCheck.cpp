/*
 * Finds the lines of a settings text that are neither blank, a comment, a section header nor a
 * key=value line, and builds the short lists of line numbers or names that a message shows.
 */
#include "model/SettingsFileCheck.h"

#include <algorithm>

namespace vexa {

namespace {

std::string_view TrimBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool HoldsControlCharacter(std::string_view line)
{
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab and carriage return are allowed because splitting at '\n' leaves the '\r' of CRLF
        // endings on each line.
        return (byte < 0x20 && byte != '\t' && byte != '\r') || byte == 0x7F;
    });
}

bool ReadableLine(std::string_view line)
{
    if (HoldsControlCharacter(line))
        return false;
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
        return true;
    // "[]" is refused: a header needs at least one character between its brackets.
    if (trimmed.front() == '[')
        return trimmed.back() == ']' && trimmed.size() > 2;
    const size_t equals = trimmed.find('=');
    // The key must not be empty, so "=x" is refused while "a=" passes.
    return equals != std::string_view::npos && equals > 0;
}

} // namespace

std::vector<int> UnreadableSettingsLines(std::string_view text)
{
    std::vector<int> lines;
    int number = 0;
    // Lines are numbered from 1; a final '\n' adds no further empty line because the loop ends
    // once the text is used up, so "a=1\n" is a single line.
    while (!text.empty()) {
        ++number;
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!ReadableLine(line))
            lines.push_back(number);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string LineNumbersText(const std::vector<int>& lines)
{
    std::vector<std::string> numbers;
    for (const int line : lines)
        numbers.push_back(std::to_string(line));
    return NamesText(numbers);
}

std::string NamesText(const std::vector<std::string>& names)
{
    // Twelve names give the first ten joined by ", " and then ", ...".
    constexpr size_t Shown = 10;
    std::string text;
    for (size_t i = 0; i < names.size() && i < Shown; ++i)
        text += (i ? ", " : "") + names[i];
    if (names.size() > Shown)
        text += ", ...";
    return text;
}

} // namespace vexa
