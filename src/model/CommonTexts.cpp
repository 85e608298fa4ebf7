/*
 * Fixed text tables indexed directly by stored numbers, such as a language number 0 to 9 into
 * LanguageNames or a 0/1 value into FalseTrueTexts.
 */
#include "model/CommonTexts.h"

namespace vexa {

const std::array<const char*, 10> LanguageNames = {
    "English", "German", "French", "Spanish", "Portugese", "Italian", "Swedish", "Finnish", "Norwegian", "Danish",
};

const std::array<const char*, 4> J1939LampNames = {"Malfunction", "Red stop", "Amber warning", "Protect"};

const std::array<const char*, 2> FalseTrueTexts = {"False", "True"};

const std::array<const char*, 4> LowHighNoYesTexts = {"Low", "High", "No", "Yes"};

} // namespace vexa
