#pragma once
// Texts and checks both object editors share.

#include <initializer_list>
#include <string>

namespace vexa {

inline constexpr const char* DeleteObjectQuestion =
    "The object will be removed. This cannot be undone. Do you want to continue?";
inline constexpr const char* NoChannelsAvailableText = "No channels available.";

// "<name>" has wrong unit. It should be [<unit>].
std::string WrongUnitText(const std::string& displayName, const std::string& unit);
// Units compare without regard to letter case; an empty unit differs from any other.
bool UnitsDiffer(const std::string& unit1, const std::string& unit2);
// Lines of a face hint, joined by carriage returns.
std::string JoinHintLines(std::initializer_list<const char*> lines);

} // namespace vexa
