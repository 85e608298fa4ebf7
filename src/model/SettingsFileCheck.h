#pragma once
// Which lines of a settings file (sections and "name=value" lines, as the
// settings store writes them) cannot be read: the store passes over such lines,
// and the program tells the user which ones before it starts from defaults.

#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// The 1-based numbers of the lines that are neither blank, a comment (';' or
// '#'), a "[section]" nor a "name=value" line; a line holding a NUL or another
// control character (a damaged or binary file) cannot be read either.
std::vector<int> UnreadableSettingsLines(std::string_view text);

// "3, 7, 12" (at most ten numbers, then ", ...").
std::string LineNumbersText(const std::vector<int>& lines);
// The same for names: "A, C, F" (at most ten, then ", ...").
std::string NamesText(const std::vector<std::string>& names);

} // namespace vexa
