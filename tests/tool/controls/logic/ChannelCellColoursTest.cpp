/*
 * Checks how the cell colour functions pick a background and text colour from their flags: for the
 * index box the second flag, when true, wins over the first, while for the name box the first flag
 * picks the text colour and the second turns only the background gray.
 */
#include "tool/controls/ChannelCellColours.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(ChannelCellColoursTest, IndexBoxShowsPinFocusAndInternal)
{
    using C = TCellColour;
    EXPECT_EQ(IndexBoxColours(false, false), (TCellBoxColours{C::Teal, C::White}));
    EXPECT_EQ(IndexBoxColours(true, false), (TCellBoxColours{C::Gray, C::White}));
    EXPECT_EQ(IndexBoxColours(false, true), (TCellBoxColours{C::Highlight, C::HighlightText}));
    // With the second flag set, the first no longer matters: both rows give Highlight on
    // HighlightText.
    EXPECT_EQ(IndexBoxColours(true, true), (TCellBoxColours{C::Highlight, C::HighlightText}));
}

TEST(ChannelCellColoursTest, NameBoxTurnsGrayUnderADraggedCell)
{
    using C = TCellColour;
    EXPECT_EQ(NameBoxColours(false, false), (TCellBoxColours{C::Window, C::WindowText}));
    EXPECT_EQ(NameBoxColours(true, false), (TCellBoxColours{C::Highlight, C::HighlightText}));
    EXPECT_EQ(NameBoxColours(false, true), (TCellBoxColours{C::Gray, C::WindowText}));
    EXPECT_EQ(NameBoxColours(true, true), (TCellBoxColours{C::Gray, C::HighlightText}));
    // ValueBoxColours takes no flags, so the value box keeps Window on WindowText in every state.
    EXPECT_EQ(ValueBoxColours(), (TCellBoxColours{C::Window, C::WindowText}));
}

TEST(ChannelCellColoursTest, StatusSquare)
{
    // Each of the four statuses maps to its own colour of the status square.
    EXPECT_EQ(StatusColour(csNone), TCellColour::Gray);
    EXPECT_EQ(StatusColour(csOK), TCellColour::Lime);
    EXPECT_EQ(StatusColour(csWarning), TCellColour::Yellow);
    EXPECT_EQ(StatusColour(csError), TCellColour::Red);
}
