/*
 * Builds the settings button's tooltip from the format flags: one phrase per chosen form, joined
 * by ", and" and a newline.
 */
#include "conduit/config/FormatFlags.h"

#include <vector>

namespace vexa {

std::string FormatFlagsHint(uint32_t flags)
{
    std::vector<const char*> parts;
    if (flags & FormatApplicationBit)
        parts.push_back("Desktop file as application");
    if (flags & FormatErrorLogBit)
        parts.push_back("Desktop file as error log");
    // Kinds 0 and 5 to 7 add nothing, and the date-span bit is never mentioned. For example, flags
    // 0x05 give the application phrase, then ", and", a newline and the one-file phrase.
    switch (TextKindOf(flags)) {
    case TextKindOneFile:
        parts.push_back("One desktop file with error AND event log in text format");
        break;
    case TextKindErrors:
        parts.push_back("One desktop file with ONLY error log in text format");
        break;
    case TextKindEvents:
        parts.push_back("One desktop file with ONLY event log in text format");
        break;
    case TextKindTwoFiles:
        parts.push_back("Two desktop files with error and event log separately in text format");
        break;
    default:
        break;
    }
    std::string hint;
    for (const char* part : parts) {
        if (!hint.empty())
            hint += ", and\n";
        hint += part;
    }
    return hint;
}

} // namespace vexa
