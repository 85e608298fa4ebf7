// A window's frame brought whole onto the screen: moved back over the edges it
// crosses, made as small as the screen where the screen is smaller, never
// smaller than the least size the window takes.

#include "desktop/FrameOnScreen.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(FrameOnScreen, MovedBackAndCutToTheScreen)
{
    const TFrameRect screen{0, 0, 1024, 768};
    const struct {
        const char* what;
        TFrameRect frame;
        TFrameSize least;
        TFrameRect expected;
    } cases[] = {
        {"on the screen stays", {100, 40, 562, 722}, {}, {100, 40, 562, 722}},
        {"past the bottom moves up", {462, 86, 562, 722}, {}, {462, 46, 562, 722}},
        {"past the right edge moves left", {700, 10, 562, 300}, {}, {462, 10, 562, 300}},
        {"above the top moves down", {14, -20, 562, 662}, {}, {14, 0, 562, 662}},
        {"left of the screen moves right", {-30, 10, 400, 300}, {}, {0, 10, 400, 300}},
        {"taller than the screen is cut to it", {238, 200, 562, 900}, {}, {238, 0, 562, 768}},
        {"cut down to its least size only", {238, 200, 562, 900}, {300, 800}, {238, 0, 562, 800}},
        {"wider than the screen is cut to it", {-50, 0, 1200, 300}, {}, {0, 0, 1024, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FrameOnScreen(c.frame, screen, c.least), c.expected);
    }
}

TEST(FrameOnScreen, AScreenWithAPanel)
{
    // The part of the screen windows may take starts below a panel 30 high.
    const TFrameRect area{0, 30, 800, 570};
    EXPECT_EQ(FrameOnScreen({238, 0, 562, 625}, area), (TFrameRect{238, 30, 562, 570}));
    EXPECT_EQ(FrameOnScreen({238, 0, 562, 400}, area), (TFrameRect{238, 30, 562, 400}));
}
