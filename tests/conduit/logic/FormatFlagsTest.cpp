// The hint of the configuration's settings button, from the desktop-format flags.

#include "conduit/config/FormatFlags.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(FormatFlagsHint, PartsJoinedByAndAndALineBreak)
{
    // Each case pairs the flags with the whole hint. Parts come in a fixed order, joined by ",
    // and" and a line break. 0x20 alone gives an empty hint, as 0x00 does, so not every set bit
    // adds a part.
    const std::pair<uint32_t, const char*> cases[] = {
        {0x01, "Desktop file as application"},
        {0x02, "Desktop file as error log"},
        {0x03, "Desktop file as application, and\nDesktop file as error log"},
        {0x04, "One desktop file with error AND event log in text format"},
        {0x09, "Desktop file as application, and\nOne desktop file with ONLY error log in text format"},
        {0x0E, "Desktop file as error log, and\nOne desktop file with ONLY event log in text format"},
        {0x33, "Desktop file as application, and\nDesktop file as error log, and\n"
               "Two desktop files with error and event log separately in text format"},
        {0x20, ""},
        {0x00, ""},
    };
    // Streaming the flags into the failure message names the case that failed.
    for (const auto& [flags, hint] : cases)
        EXPECT_EQ(FormatFlagsHint(flags), hint) << flags;
}
