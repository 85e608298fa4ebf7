/*
 * Checks the arithmetic of a strip of tabs. It covers where tabs are placed between Start and
 * Stop, when the scroller is shown and how much room it takes, and which tab must come first so
 * the selection stays visible, including after a resize. It also covers which tab lies under the
 * mouse, which edge pieces join two tabs, and how accelerators and the selection follow edits. The
 * numbers rest on Strip, whose defaults give Start 14 and Stop 180 for a 185-pixel strip.
 */
#include "tool/controls/TabStripLayout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace vexa;

namespace {

// The cases show Start as StartMargin plus 9 and Stop as StripLength minus EndMargin: 5 + 9 = 14
// and 185 - 5 = 180, or 0 + 9 = 9 with no start margin.
TTabStripMetrics Strip(int length, bool autoScroll = true, int startMargin = 5, int endMargin = 5)
{
    TTabStripMetrics metrics;
    metrics.StripLength = length;
    metrics.StartMargin = startMargin;
    metrics.EndMargin = endMargin;
    metrics.AutoScroll = autoScroll;
    metrics.ScrollerLength = 23;
    return metrics;
}

TEST(LayoutTabsTest, PlacesTabsWhileTheyEndWithinTheStop)
{
    const std::vector<int> lengths{30, 30, 30};
    // Each 30-pixel tab takes a 39-pixel step, its length plus 9, and is drawn only if that whole
    // step ends at or before the stop. The second step ends at 53 + 39 = 92, within 100.
    EXPECT_EQ(LayoutTabs(lengths, 0, 14, 100), (std::vector<TDrawnTab>{{14, 30}, {53, 30}}));
    // 14 + 3 x 39 = 131: the third tab needs the stop at 131.
    EXPECT_EQ(LayoutTabs(lengths, 0, 14, 131).size(), 3u);
    EXPECT_EQ(LayoutTabs(lengths, 0, 14, 130).size(), 2u);
    // Starting at index 2 leaves one tab to place; starting at the end, or with no lengths, gives
    // an empty list.
    EXPECT_EQ(LayoutTabs(lengths, 2, 14, 100), (std::vector<TDrawnTab>{{14, 30}}));
    EXPECT_TRUE(LayoutTabs(lengths, 3, 14, 100).empty());
    EXPECT_TRUE(LayoutTabs({}, 0, 14, 100).empty());
}

TEST(LayoutTabsTest, TenElevenPixelChannelsTakeTwoHundredNinePixels)
{
    // Owner-drawn channel tabs, 11 pixels each, no start margin: 9 + 10 x 20.
    const std::vector<int> lengths(10, 11);
    const TTabStripMetrics fits = Strip(209 + 5, true, 0, 5);
    EXPECT_EQ(LayoutTabs(lengths, 0, fits.Start(), fits.Stop()).size(), 10u);
    // The tenth tab sits at 9 + 9 x 20 = 189 and its step ends at 209, exactly the stop of a
    // 214-pixel strip; one pixel less drops it.
    EXPECT_EQ(LayoutTabs(lengths, 0, fits.Start(), fits.Stop()).back(), (TDrawnTab{9 + 9 * 20, 11}));
    const TTabStripMetrics tooShort = Strip(208 + 5, true, 0, 5);
    EXPECT_EQ(LayoutTabs(lengths, 0, tooShort.Start(), tooShort.Stop()).size(), 9u);
}

TEST(PlanTabStripTest, HidesTheScrollerWhenAllTabsFit)
{
    // Both steps end by 92, well inside 180, so the plan asks for the scroller to be hidden rather
    // than merely not shown.
    const TTabStripPlan plan = PlanTabStrip({30, 30}, 0, Strip(185));
    EXPECT_EQ(plan.Tabs.size(), 2u);
    EXPECT_TRUE(plan.HideScroller);
    EXPECT_FALSE(plan.ShowScroller);
}

TEST(PlanTabStripTest, MakesRoomForTheScrollerWhenTabsAreLeftOut)
{
    // Stop 180 holds four 30-pixel tabs (up to 170); with the scroller's room
    // (23 - 4) the stop is 161 and three remain.
    const std::vector<int> lengths(6, 30);
    // The scroller's maximum is the tab count less the three drawn, and its position is the first
    // visible tab passed in.
    const TTabStripPlan plan = PlanTabStrip(lengths, 1, Strip(185));
    EXPECT_TRUE(plan.ShowScroller);
    EXPECT_EQ(plan.Tabs.size(), 3u);
    EXPECT_EQ(plan.ScrollerMax, 6 - 3);
    EXPECT_EQ(plan.ScrollerPosition, 1);
}

TEST(PlanTabStripTest, WithoutAutoScrollLeavesTheExtraTabsUndrawn)
{
    const std::vector<int> lengths(6, 30);
    // Without AutoScroll the full stop of 180 holds four tabs, no room is kept for a scroller, and
    // neither scroller flag is set.
    const TTabStripPlan plan = PlanTabStrip(lengths, 0, Strip(185, false));
    EXPECT_EQ(plan.Tabs.size(), 4u);
    EXPECT_FALSE(plan.ShowScroller);
    EXPECT_FALSE(plan.HideScroller);
}

struct KeepVisibleCase {
    int count;
    int selected;
    int firstVisible;
    int visibleTabs;
    int expected;
};

// GoogleTest calls this PrintTo to describe a parameter in failure messages instead of dumping its
// bytes.
void PrintTo(const KeepVisibleCase& c, std::ostream* os)
{
    *os << c.count << " tabs, selected " << c.selected << ", first " << c.firstVisible << ", drawn " << c.visibleTabs;
}

class KeepSelectedVisibleTest : public testing::TestWithParam<KeepVisibleCase> {};

TEST_P(KeepSelectedVisibleTest, MovesTheFirstVisibleTab)
{
    const KeepVisibleCase& c = GetParam();
    // Every tab is 30 pixels, so only the count, selection, first visible tab and drawn count vary
    // between rows.
    const std::vector<int> lengths(size_t(c.count), 30);
    EXPECT_EQ(FirstVisibleKeepingSelected(lengths, c.selected, c.firstVisible, c.visibleTabs, Strip(185)),
              c.expected);
}

// 30-pixel tabs on a 185-pixel strip: each takes 39 pixels of the 166 between 14 and 180.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepSelectedVisibleTest,
    testing::Values(
        // Beyond the last drawn tab, no room needed for the scroller (4 drawn of 5): tabs 1..4.
        KeepVisibleCase{5, 4, 0, 4, 1},
        // Beyond, with the scroller's room (end 180 - 27 = 153): tabs 4..6.
        KeepVisibleCase{8, 6, 0, 4, 4},
        // Before the first drawn tab: it becomes the first.
        KeepVisibleCase{8, 2, 5, 3, 2},
        // Already drawn: nothing moves.
        KeepVisibleCase{8, 3, 1, 4, 1},
        // No selection: nothing moves.
        KeepVisibleCase{8, -1, 3, 3, 3},
        // No tabs.
        KeepVisibleCase{0, 0, 0, 0, 0}));

TEST(KeepSelectedVisibleTest, ATabLongerThanTheStripIsStillShownFirst)
{
    // Tab 1 is 500 pixels, far beyond the 166 available, yet it is still returned as the first
    // visible tab.
    EXPECT_EQ(FirstVisibleKeepingSelected({30, 500, 30}, 1, 0, 1, Strip(185)), 1);
}

struct ResizeCase {
    int count;
    int selected;
    int firstVisible;
    int visibleTabs;
    int stripLength;
    int expected;
};

void PrintTo(const ResizeCase& c, std::ostream* os)
{
    *os << c.count << " tabs, selected " << c.selected << ", first " << c.firstVisible << ", drawn " << c.visibleTabs
        << ", strip " << c.stripLength;
}

class FirstVisibleAfterResizeTest : public testing::TestWithParam<ResizeCase> {};

TEST_P(FirstVisibleAfterResizeTest, ShowsAsManyTabsAsFit)
{
    const ResizeCase& c = GetParam();
    const std::vector<int> lengths(size_t(c.count), 30);
    // Here the strip length varies by row, so each row builds its own Strip.
    EXPECT_EQ(FirstVisibleAfterResize(lengths, c.selected, c.firstVisible, c.visibleTabs, Strip(c.stripLength)),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstVisibleAfterResizeTest,
    testing::Values(
        // Grown so that all fit: back to the first tab.
        ResizeCase{5, 4, 2, 3, 400, 0},
        // Grown so that more fit than were drawn: the last four.
        ResizeCase{8, 7, 5, 3, 185, 4},
        // Shrunk: as it was.
        ResizeCase{8, 1, 1, 4, 100, 1},
        // A single tab: as it was.
        ResizeCase{1, 0, 0, 0, 400, 0}));

TEST(TabAtPointTest, FindsTheTabWithSomeSlopAroundIt)
{
    // These are the placements LayoutTabs gave above. On row 0, tab 0 answers from 11 to 47 and
    // tab 1 from 50 to 86: its position minus 3 up to its position plus length plus 3.
    const std::vector<TDrawnTab> drawn{{14, 30}, {53, 30}};
    const int depth = 17;
    // Near the base line three pixels of slop, in the outer half four.
    EXPECT_EQ(TabAtPoint(drawn, 0, 11, 0, depth), 0);
    EXPECT_EQ(TabAtPoint(drawn, 0, 10, 0, depth), -1);
    // Row 12 of a 17-pixel depth lies in the outer half, where the slop is four, so x 10 hits tab
    // 0 and 9 misses.
    EXPECT_EQ(TabAtPoint(drawn, 0, 10, 12, depth), 0);
    EXPECT_EQ(TabAtPoint(drawn, 0, 9, 12, depth), -1);
    EXPECT_EQ(TabAtPoint(drawn, 0, 47, 0, depth), 0);
    EXPECT_EQ(TabAtPoint(drawn, 0, 50, 0, depth), 1);
    EXPECT_EQ(TabAtPoint(drawn, 0, 86, 0, depth), 1);
    EXPECT_EQ(TabAtPoint(drawn, 0, 87, 0, depth), -1);
    // Outside the band of tabs.
    EXPECT_EQ(TabAtPoint(drawn, 0, 20, depth, depth), -1);
    EXPECT_EQ(TabAtPoint(drawn, 0, 20, -1, depth), -1);
    // Indexes count from the first tab drawn.
    EXPECT_EQ(TabAtPoint(drawn, 3, 60, 5, depth), 4);
}

TEST(TabAtPointTest, AnEarlierTabWinsWhereSpansOverlap)
{
    // Empty owner-drawn faces: the spans 11..17 and 20..26 with the outer slop 10..18 and 19..27.
    const std::vector<TDrawnTab> drawn{{14, 0}, {14, 0}};
    // x 11 lies within both spans' slop, and the one listed first is returned.
    EXPECT_EQ(TabAtPoint(drawn, 0, 11, 0, 10), 0);
}

struct EdgeCase {
    int drawnPosition;
    int index;
    int selected;
    TTabEdgeKind expected;
};

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << "drawn " << c.drawnPosition << ", tab " << c.index << ", selected " << c.selected;
}

class LeadingEdgeKindTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(LeadingEdgeKindTest, FollowsTheSelection)
{
    const EdgeCase& c = GetParam();
    // drawnPosition is the tab's place among the drawn tabs, index its number in the whole list;
    // only drawn position 0 gets a First kind.
    EXPECT_EQ(LeadingEdgeKind(c.drawnPosition, c.index, c.selected), c.expected);
}

// Tab 4 after a selected tab 3 is PreviousSelected, a selected tab 4 is ToSelected, and no
// selection (-1) counts as unselected on both sides.
INSTANTIATE_TEST_SUITE_P(Cases, LeadingEdgeKindTest,
                         testing::Values(EdgeCase{0, 3, 3, TTabEdgeKind::FirstSelected},
                                         EdgeCase{0, 3, 2, TTabEdgeKind::FirstUnselected},
                                         EdgeCase{1, 4, 3, TTabEdgeKind::PreviousSelected},
                                         EdgeCase{1, 4, 4, TTabEdgeKind::ToSelected},
                                         EdgeCase{2, 5, 1, TTabEdgeKind::UnselectedToUnselected},
                                         EdgeCase{2, 5, -1, TTabEdgeKind::UnselectedToUnselected}));

TEST(EdgeKindTest, TrailingEdgeAndPieces)
{
    using P = TTabEdgePiece;
    // TrailingEdgeKind only compares the last drawn tab's index with the selection.
    EXPECT_EQ(TrailingEdgeKind(2, 2), TTabEdgeKind::LastSelected);
    EXPECT_EQ(TrailingEdgeKind(2, 1), TTabEdgeKind::LastUnselected);
    // Where one of the two tabs is selected, its piece is listed last; between two unselected tabs
    // the leading piece comes first; First and Last kinds have one piece.
    EXPECT_EQ(PiecesOf(TTabEdgeKind::ToSelected), (std::vector<P>{P::UnselectedTrailing, P::SelectedLeading}));
    EXPECT_EQ(PiecesOf(TTabEdgeKind::PreviousSelected), (std::vector<P>{P::UnselectedLeading, P::SelectedTrailing}));
    EXPECT_EQ(PiecesOf(TTabEdgeKind::UnselectedToUnselected),
              (std::vector<P>{P::UnselectedLeading, P::UnselectedTrailing}));
    EXPECT_EQ(PiecesOf(TTabEdgeKind::FirstSelected), (std::vector<P>{P::SelectedLeading}));
    EXPECT_EQ(PiecesOf(TTabEdgeKind::LastUnselected), (std::vector<P>{P::UnselectedTrailing}));
}

TEST(AcceleratorTest, IsTheCharacterAfterASingleAmpersand)
{
    EXPECT_EQ(AcceleratorOf(QStringLiteral("&Inputs")), QChar('I'));
    EXPECT_EQ(AcceleratorOf(QStringLiteral("Out&puts")), QChar('p'));
    // A doubled && is a literal ampersand, so "A && B" has none, while a single & after it still
    // marks B; an & at the end has no character to mark.
    EXPECT_EQ(AcceleratorOf(QStringLiteral("A && B")), QChar());
    EXPECT_EQ(AcceleratorOf(QStringLiteral("A && &B")), QChar('B'));
    EXPECT_EQ(AcceleratorOf(QStringLiteral("Trailing&")), QChar());
    EXPECT_EQ(AcceleratorOf(QString()), QChar());
}

TEST(AcceleratorTest, SelectsTheFirstTabWithIt)
{
    const QStringList captions{QStringLiteral("Plain"), QStringLiteral("&Logic"), QStringLiteral("&Lamps")};
    // Case is ignored and the first caption with the accelerator wins, so both 'l' and 'L' find
    // &Logic before &Lamps; Plain has no &, so 'P' finds nothing.
    EXPECT_EQ(TabOfAccelerator(captions, QChar('l')), 1);
    EXPECT_EQ(TabOfAccelerator(captions, QChar('L')), 1);
    EXPECT_EQ(TabOfAccelerator(captions, QChar('P')), -1);
    EXPECT_EQ(TabOfAccelerator(captions, QChar()), -1);
}

TEST(TabListIndexTest, SelectionFollowsInsertsAndDeletes)
{
    // Inserting at or before the selected index pushes it up by one; inserting after it, or with
    // no selection, leaves it as it is.
    EXPECT_EQ(SelectedAfterInsert(2, 2), 3);
    EXPECT_EQ(SelectedAfterInsert(2, 0), 3);
    EXPECT_EQ(SelectedAfterInsert(2, 3), 2);
    EXPECT_EQ(SelectedAfterInsert(-1, 0), -1);
    // Deleting keeps the number while it exists.
    EXPECT_EQ(SelectedAfterDelete(2, 4), 2);
    // The second argument is the tab count after the delete. With two tabs left, index 2 no longer
    // exists and becomes 1, the last; with none left there is no selection.
    EXPECT_EQ(SelectedAfterDelete(2, 2), 1);
    EXPECT_EQ(SelectedAfterDelete(0, 0), -1);
    EXPECT_EQ(SelectedAfterDelete(-1, 3), -1);
}

} // namespace
