#include "tool/ToolWindowRing.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(ToolWindowRingTest, StepsToTheNextVisibleWindowInTheRing)
{
    // 0 main window, 1 channel editor, 2 navigator, 3 multimeter.
    const struct {
        int active;
        std::array<bool, ToolWindowCount> visible;
        bool forward;
        int expected;
    } cases[] = {
        {0, {true, false, true, false}, true, 2},
        {2, {true, false, true, false}, true, 0},
        {0, {true, false, true, false}, false, 2},
        {0, {true, true, true, true}, true, 1},
        {3, {true, true, true, true}, true, 0},
        {1, {true, true, false, true}, true, 3},
        {0, {true, true, false, true}, false, 3},
        {3, {true, true, false, true}, false, 1},
        // None of the four active: the ring starts at the main window.
        {-1, {true, false, false, true}, true, 3},
        {-1, {true, false, false, true}, false, 3},
        // Only the main window: it stays.
        {0, {true, false, false, false}, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepToolWindow(c.active, c.visible, c.forward), c.expected) << c.active << " " << c.forward;
}
