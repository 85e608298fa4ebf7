/*
 * Builds the shared message and hint texts and compares units.
 */
#include "editors/objects/ObjectEditorTexts.h"

#include <algorithm>
#include <cctype>

namespace vexa {

std::string WrongUnitText(const std::string& displayName, const std::string& unit)
{
    return "\"" + displayName + "\" has wrong unit. It should be [" + unit + "].";
}

bool UnitsDiffer(const std::string& unit1, const std::string& unit2)
{
    // The four-iterator std::equal also compares lengths, so "mA" matches "MA" but not "m"; bytes
    // go through unsigned char so tolower stays defined.
    return !std::equal(unit1.begin(), unit1.end(), unit2.begin(), unit2.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::string JoinHintLines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines) {
        // Carriage returns go only between lines, none after the last.
        if (!text.empty())
            text += '\r';
        text += line;
    }
    return text;
}

} // namespace vexa
