// The tool bar's twelve buttons: their order, places, hints and groups.

#include "tool/ToolBarButtons.h"

#include <gtest/gtest.h>

#include <string>

using namespace vexa;

namespace {

// Left edges step by 26 within a group and by 36 where a group starts: 83 to 119 before sbGet, 145
// to 181 before sbChannel, 233 to 269 before sbStart and 295 to 331 before sbHelp.
TEST(ToolBarButtonsTest, TwelveButtonsInOrder)
{
    const struct {
        const char* name;
        int left;
        const char* hint;
    } expected[] = {
        {"sbOpen", 5, "Open an existing VEXAdevelop file"},
        {"sbSave", 31, "Save current application"},
        {"sbPrint", 57, "Print current application"},
        {"sbInfo", 83, "Show information about current application"},
        {"sbGet", 119, "Get application from VEXA system"},
        {"sbSend", 145, "Send current application to VEXA system"},
        {"sbChannel", 181, "Show channel info"},
        {"sbNavigator", 207, "Show navigator"},
        {"sbMeas", 233, "Show multimeter"},
        {"sbStart", 269, "Start measure"},
        {"sbStop", 295, "Stop measure"},
        {"sbHelp", 331, "Display the help file"},
    };
    const auto& table = ToolButtonTable();
    for (int index = 0; index < ToolButtonCount; ++index) {
        EXPECT_STREQ(table[size_t(index)].name, expected[index].name);
        EXPECT_EQ(table[size_t(index)].left, expected[index].left);
        EXPECT_STREQ(table[size_t(index)].hint, expected[index].hint);
        // The lookup by name must give back each button's table index.
        EXPECT_EQ(ToolButtonIndex(expected[index].name), index);
    }
    EXPECT_EQ(ToolButtonIndex("sbNothing"), -1);
}

TEST(ToolBarButtonsTest, GapsBetweenTheGroups)
{
    std::string starts;
    // Each name is followed by a space, so the expected text ends in one.
    for (int index = 0; index < ToolButtonCount; ++index)
        if (StartsToolButtonGroup(index))
            starts += ToolButtonTable()[size_t(index)].name + std::string(" ");
    EXPECT_EQ(starts, "sbGet sbChannel sbStart sbHelp ");
}

// ToolBarItems takes the indices of present buttons in any order and returns them in table order
// with -1 between groups; the second case has a -1 before sbSend although sbGet starts that group,
// so a gap follows a group boundary even when the group's first button is absent, and the first
// item is never preceded by one.
TEST(ToolBarButtonsTest, AbsentButtonsLeaveTheOthersInOrder)
{
    const int open = 0, save = 1, send = 5, channel = 6, start = 9, stop = 10, help = 11;
    EXPECT_EQ(ToolBarItems({help, save, open}), (std::vector<int>{open, save, -1, help}));
    EXPECT_EQ(ToolBarItems({stop, send, open, channel, start, help}),
              (std::vector<int>{open, -1, send, -1, channel, -1, start, stop, -1, help}));
    EXPECT_EQ(ToolBarItems({help}), (std::vector<int>{help}));
    EXPECT_EQ(ToolBarItems({}), (std::vector<int>{}));
    // A button named twice is there once.
    EXPECT_EQ(ToolBarItems({open, open}), (std::vector<int>{open}));
}

} // namespace
