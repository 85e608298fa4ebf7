#pragma once
// One input of the settings-file check's fuzz target: the bytes are a settings
// file as the program finds it at start-up. The unreadable lines are told by
// their numbers, rising, each once, each a line of the file. The check looks
// at each line alone: a line taken out of the file by itself is unreadable
// exactly when the whole file's check named it, and the file without its
// unreadable lines has none left. The text of the numbers shows at most ten.
// Anything else (a sanitizer report, a failed check) is a finding. Shared by
// the libFuzzer target and the corpus replay test.

#include "model/SettingsFileCheck.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace vexafuzz {

// The lines of the text as the check counts them: split at line feeds, a
// final line feed ending the last line.
inline std::vector<std::string_view> SettingsLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Returns the number of unreadable lines.
inline size_t FuzzSettingsFileCheck(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<int> unreadable = vexa::UnreadableSettingsLines(text);
    const std::vector<std::string_view> lines = SettingsLines(text);
    if (!std::is_sorted(unreadable.begin(), unreadable.end())
        || std::adjacent_find(unreadable.begin(), unreadable.end()) != unreadable.end())
        std::abort();
    if (!unreadable.empty() && (unreadable.front() < 1 || size_t(unreadable.back()) > lines.size()))
        std::abort();

    std::string readable;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool named = std::binary_search(unreadable.begin(), unreadable.end(), int(i + 1));
        const std::vector<int> alone = vexa::UnreadableSettingsLines(lines[i]);
        if (named != (alone == std::vector<int>{1}) || (!named && !alone.empty()))
            std::abort();
        if (!named) {
            readable += lines[i];
            readable += '\n';
        }
    }
    if (!vexa::UnreadableSettingsLines(readable).empty())
        std::abort();

    const std::string numbers = vexa::LineNumbersText(unreadable);
    const size_t shown = size_t(std::count(numbers.begin(), numbers.end(), ',')) + (numbers.empty() ? 0 : 1);
    if (shown != std::min<size_t>(unreadable.size(), 10) + (unreadable.size() > 10 ? 1 : 0))
        std::abort();
    return unreadable.size();
}

} // namespace vexafuzz
