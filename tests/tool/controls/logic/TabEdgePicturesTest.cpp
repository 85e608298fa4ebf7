/*
 * Checks the generated pictures of the tab strip: the 8 by 8 background tile, the small edge
 * pieces that join neighbouring tabs, and the named scroller arrows. Edge pieces are checked
 * mostly as drawn for a strip whose base is at the top. One test then proves the bottom and left
 * versions are that picture flipped or turned, so the BaseTop checks cover every side.
 */
#include "tool/controls/TabEdgePictures.h"
#include "tool/controls/TabScroller.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Five colours in TTabEdgeColors order. The checks below find yellow as the selected fill and
// white as the unselected fill. Black is the outline, dark gray marks shadowed 3D spots, and light
// gray is the 3D highlight.
const TTabEdgeColors Colors{Qt::yellow, Qt::white, Qt::black, Qt::darkGray, Qt::lightGray};

TEST(TabBackgroundPatternTest, DitherIsACheckerboardOfWhite)
{
    // With dithering on, pixels whose row and column are both even or both odd are white, the rest
    // the given colour; without it the whole tile is the colour.
    const QImage dithered = TabBackgroundPattern(Qt::gray, true);
    ASSERT_EQ(dithered.size(), QSize(8, 8));
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(dithered.pixelColor(column, row), row % 2 == column % 2 ? QColor(Qt::white) : QColor(Qt::gray))
                << column << "," << row;
    const QImage plain = TabBackgroundPattern(Qt::gray, false);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(plain.pixelColor(column, row), QColor(Qt::gray));
}

TEST(TabEdgePictureTest, LeadingSlantRunsFromThreeAtTheBaseToEightAtTheOuterEdge)
{
    const int depth = 17;
    // A piece is TabEdgeWidth wide and depth high; for BaseTop, row 0 is the base line and row
    // depth - 1 the outer edge.
    const QImage piece = TabEdgePicture(TTabEdgePiece::SelectedLeading, depth, Colors, false, TTabStripSide::BaseTop);
    ASSERT_EQ(piece.size(), QSize(TabEdgeWidth, depth));
    EXPECT_EQ(piece.pixelColor(3, 0), QColor(Qt::black));
    EXPECT_EQ(piece.pixelColor(8, depth - 1), QColor(Qt::black));
    // Filled towards the tab, open (transparent) away from it and at the base line.
    EXPECT_EQ(piece.pixelColor(6, 0), QColor(Qt::yellow));
    // Column 1 on the base lies on the side away from the tab, and column 2 on the outer edge lies
    // left of the slant's end at 8, so both stay transparent.
    EXPECT_EQ(piece.pixelColor(1, 0).alpha(), 0);
    EXPECT_EQ(piece.pixelColor(2, depth - 1).alpha(), 0);
}

TEST(TabEdgePictureTest, TrailingSlantRunsFromSevenAtTheBaseToTwoAtTheOuterEdge)
{
    const int depth = 17;
    const QImage piece =
        TabEdgePicture(TTabEdgePiece::UnselectedTrailing, depth, Colors, false, TTabStripSide::BaseTop);
    EXPECT_EQ(piece.pixelColor(2, depth - 1), QColor(Qt::black));
    // Halfway up, column 4 lies inside the unselected tab and is filled white, while column 8 lies
    // beyond the slant and stays open.
    EXPECT_EQ(piece.pixelColor(4, depth / 2), QColor(Qt::white));
    EXPECT_EQ(piece.pixelColor(8, depth / 2).alpha(), 0);
    // An unselected piece carries the base line across.
    for (int column = 0; column < TabEdgeWidth; ++column)
        EXPECT_EQ(piece.pixelColor(column, 0), QColor(Qt::black));
}

TEST(TabEdgePictureTest, ThreeDLookAddsShadowedBaseAndHighlight)
{
    const int depth = 17;
    const QImage unselected =
        TabEdgePicture(TTabEdgePiece::UnselectedLeading, depth, Colors, true, TTabStripSide::BaseTop);
    // In 3D an unselected piece puts dark gray on row 0 and moves the black base line down to row
    // 1.
    EXPECT_EQ(unselected.pixelColor(0, 0), QColor(Qt::darkGray));
    EXPECT_EQ(unselected.pixelColor(0, 1), QColor(Qt::black));
    const QImage selected = TabEdgePicture(TTabEdgePiece::SelectedLeading, depth, Colors, true, TTabStripSide::BaseTop);
    EXPECT_EQ(selected.pixelColor(4, 0), QColor(Qt::lightGray));
    const QImage trailing =
        TabEdgePicture(TTabEdgePiece::SelectedTrailing, depth, Colors, true, TTabStripSide::BaseTop);
    EXPECT_EQ(trailing.pixelColor(6, 0), QColor(Qt::darkGray));
}

TEST(TabEdgePictureTest, OtherSidesAreMirroredOrTurned)
{
    const int depth = 13;
    const QImage top = TabEdgePicture(TTabEdgePiece::SelectedLeading, depth, Colors, true, TTabStripSide::BaseTop);
    const QImage bottom =
        TabEdgePicture(TTabEdgePiece::SelectedLeading, depth, Colors, true, TTabStripSide::BaseBottom);
    const QImage left = TabEdgePicture(TTabEdgePiece::SelectedLeading, depth, Colors, true, TTabStripSide::BaseLeft);
    ASSERT_EQ(bottom.size(), top.size());
    ASSERT_EQ(left.size(), QSize(depth, TabEdgeWidth));
    for (int row = 0; row < depth; ++row)
        for (int column = 0; column < TabEdgeWidth; ++column) {
            // BaseBottom flips rows, so row r of the top piece becomes row depth - 1 - r; BaseLeft
            // swaps the axes, which is why its size is depth by TabEdgeWidth.
            EXPECT_EQ(bottom.pixel(column, depth - 1 - row), top.pixel(column, row));
            EXPECT_EQ(left.pixel(row, column), top.pixel(column, row));
        }
}

TEST(ScrollerArrowPictureTest, EveryNamedArrowIsTwelveByThirteen)
{
    for (const char* base : {"SBLEFT", "SBRIGHT", "SBUP", "SBDOWN"})
        for (const char* look : {"", "DN", "DIS"}) {
            // Each name is a direction with one of three endings: none, DN or DIS. Every
            // combination must give a 12 by 13 picture, the variants of one arrow must differ, and
            // an unknown name gives a null image.
            const QImage picture = ScrollerArrowPicture(QLatin1String(base) + QLatin1String(look));
            EXPECT_EQ(picture.size(), QSize(12, 13)) << base << look;
        }
    EXPECT_NE(ScrollerArrowPicture(QStringLiteral("SBLEFT")), ScrollerArrowPicture(QStringLiteral("SBLEFTDN")));
    EXPECT_NE(ScrollerArrowPicture(QStringLiteral("SBLEFT")), ScrollerArrowPicture(QStringLiteral("SBLEFTDIS")));
    EXPECT_NE(ScrollerArrowPicture(QStringLiteral("SBLEFT")), ScrollerArrowPicture(QStringLiteral("SBRIGHT")));
    EXPECT_TRUE(ScrollerArrowPicture(QStringLiteral("SBSIDEWAYS")).isNull());
}

} // namespace
