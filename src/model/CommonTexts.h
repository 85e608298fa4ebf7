#pragma once
// Small fixed text tables shared by the editors, the pages and the reports.

#include <array>

namespace vexa {

// By the language numbers 0-9 stored in an application.
extern const std::array<const char*, 10> LanguageNames;
// By channel number of the J1939 lamp indicator kind.
extern const std::array<const char*, 4> J1939LampNames;
extern const std::array<const char*, 2> FalseTrueTexts;
extern const std::array<const char*, 4> LowHighNoYesTexts;

} // namespace vexa
