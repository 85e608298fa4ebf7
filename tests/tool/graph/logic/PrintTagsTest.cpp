/*
 * Tests the print tags. Each tag sits on its curve at column W / 16 * (i + 1) and stores that
 * column's time and the curve's value there. Further checks cover whether any tag is present and
 * that all of them can be removed.
 */
#include "tool/graph/PrintTags.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(PrintTags, CreatedStaggeredAlongTheCurves)
{
    TPrintTags tags{};
    const TGraphViewport view(0, 16000, 800, 400);
    // A value of slot * 1000 + column shows which slot and column were read, e.g. slot 1 at column
    // 100 gives 1100.
    CreatePrintTags(tags, view, 3, [](int slot, int column, float& value) {
        value = static_cast<float>(slot * 1000 + column);
        return true;
    });
    // Columns W div 16 x (i + 1): 50, 100, 150 -> 1, 2, 3 s.
    EXPECT_EQ(tags[0], (TPrintTag{true, 1.0f, 50.0f}));
    EXPECT_EQ(tags[1], (TPrintTag{true, 2.0f, 1100.0f}));
    EXPECT_EQ(tags[2], (TPrintTag{true, 3.0f, 2150.0f}));
    // Slots beyond the given count stay without a tag.
    EXPECT_FALSE(tags[3].Present);
    EXPECT_TRUE(HasPrintTags(tags, 3));
    EXPECT_FALSE(HasPrintTags(tags, 0));
    RemovePrintTags(tags);
    EXPECT_FALSE(HasPrintTags(tags, 3));
    for (const TPrintTag& tag : tags)
        EXPECT_FALSE(tag.Present);
}
