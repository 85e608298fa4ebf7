/*
 * Tests the module page logic: the index names shown for channel slots, the view captions and the
 * view that holds each kind, the view a page opens on, and the geometry LayoutModulePage returns.
 * A layout is a list of groups (kind, column, caption, label top) and cells (id, kind, number,
 * group, column, top), plus the picture height. The geometry tests rebuild the expected positions
 * themselves. Each column's running y starts at -9, each group begins 30 below it with its caption
 * 20 above, cells step by CellHeight + 1, and the picture ends 10 below the lower column.
 */
#include "tool/pages/ModulePageLayout.h"

#include "model/ChannelKinds.h"
#include "model/MaxChannels.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

using namespace vexa;

namespace {

// The cell height handed to the layout. Consecutive cells are one pixel further apart than this.
constexpr int CellHeight = 17;

// Collects the index names of one kind's cells, in layout order.
std::vector<std::string> IndexNames(const TModulePageLayout& layout, uint8_t kind)
{
    std::vector<std::string> names;
    for (const TModulePageCell& cell : layout.Cells)
        if (cell.Kind == kind)
            names.push_back(cell.IndexName);
    return names;
}

struct IndexNameCase {
    uint8_t kind;
    unsigned number;
    const char* name;
};

// Makes gtest print a case as kind/number in its output instead of raw bytes.
void PrintTo(const IndexNameCase& c, std::ostream* out)
{
    *out << int(c.kind) << "/" << c.number;
}

class IndexNameTest : public ::testing::TestWithParam<IndexNameCase> {};

TEST_P(IndexNameTest, FollowsTheKind)
{
    EXPECT_EQ(ModulePageIndexName(GetParam().kind, GetParam().number), GetParam().name);
}

// Builds each instance's test name from the kind's abbreviation followed by the slot number.
std::string CaseName(const ::testing::TestParamInfo<IndexNameCase>& info)
{
    return std::string(ChannelKindAbbrevs[info.param.kind]) + std::to_string(info.param.number);
}

// DAC slots are lettered from X and VIN and MAC slots from A, while FP slots are numbered from 1.
// COUT, DOUT, ALRM and PWM slots pair a letter with a digit: slot 11 gives letter A plus 11/2 = F
// and digit 11%2 + 1 = 2, so F2.
INSTANTIATE_TEST_SUITE_P(Kinds, IndexNameTest,
                         ::testing::Values(IndexNameCase{ctDAC, 0, "X"}, IndexNameCase{ctDAC, 2, "Z"},
                                           IndexNameCase{ctCOUT, 0, "A1"}, IndexNameCase{ctCOUT, 1, "A2"},
                                           IndexNameCase{ctDOUT, 2, "B1"}, IndexNameCase{ctALRM, 3, "B2"},
                                           IndexNameCase{ctPWM, 11, "F2"}, IndexNameCase{ctFP, 0, "1"},
                                           IndexNameCase{ctFP, 63, "64"}, IndexNameCase{ctVIN, 0, "A"},
                                           IndexNameCase{ctMAC, 2, "C"}),
                         CaseName);

TEST(ModulePageLayoutTest, ViewsAreTheNonEmptyCaptionsAndFindTheKind)
{
    // Only non-empty captions are listed. A GJA has the single "All channels" view and mtNone has
    // none.
    EXPECT_EQ(ModulePageViewCaptions(mtHVQ), (std::vector<std::string>{"F&P", "Ms&gs", "&Calc", "&Other"}));
    EXPECT_EQ(ModulePageViewCaptions(mtGJA), std::vector<std::string>{"All channels"});
    EXPECT_TRUE(ModulePageViewCaptions(mtNone).empty());

    EXPECT_EQ(ModulePageViewOfKind(mtHVQ, ctFP), 0);
    EXPECT_EQ(ModulePageViewOfKind(mtHVQ, ctCMSG), 1);
    EXPECT_EQ(ModulePageViewOfKind(mtHVQ, ctPID), 2);
    EXPECT_EQ(ModulePageViewOfKind(mtHVQ, ctMEM), 3);
    // VIN belongs to no HVQ view, and 255 is no kind, so both give -1.
    EXPECT_EQ(ModulePageViewOfKind(mtHVQ, ctVIN), -1);
    EXPECT_EQ(ModulePageViewOfKind(mtHVQ, 255), -1);

    // The page opens on the view of the channel last current on it, else on the first.
    EXPECT_EQ(ModulePageStartView(mtHVQ, MakeChannelId(ctELOG, mtHVQ, 0, 3)), 3);
    EXPECT_EQ(ModulePageStartView(mtHVQ, NoChannelId), 0);
    EXPECT_EQ(ModulePageStartView(mtHVQ, MakeChannelId(ctVIN, mtHVQ, 0, 0)), 0);
}

TEST(ModulePageLayoutTest, GjaShowsInputsLeftAndOutputsRightInPageOrder)
{
    // The module number 0x21 must reappear in every cell's id.
    const TModulePageLayout layout = LayoutModulePage(mtGJA, 0x21, 0, CellHeight);
    std::vector<std::pair<uint8_t, TPageColumn>> groups;
    for (const TModulePageGroup& group : layout.Groups) {
        groups.emplace_back(group.Kind, group.Column);
        EXPECT_EQ(group.Caption, ChannelKindMenuCaptions[group.Kind]);
    }
    EXPECT_EQ(groups, (std::vector<std::pair<uint8_t, TPageColumn>>{
                          {ctVIN, pcLeft}, {ctFIN, pcLeft}, {ctMDGN, pcLeft}, {ctCOUT, pcRight}, {ctDOUT, pcRight}}));

    const std::vector<std::string> cout = IndexNames(layout, ctCOUT);
    // The COUT row has as many cells as the MaxChannels table allows for a GJA, named from A1
    // through F2.
    ASSERT_EQ(cout.size(), static_cast<size_t>(MaxChannels[ctCOUT][mtGJA]));
    EXPECT_EQ(cout.front(), "A1");
    EXPECT_EQ(cout[1], "A2");
    EXPECT_EQ(cout.back(), "F2");

    // Every slot once, with the module's identity; cells follow their group's column.
    std::set<TChannelId> ids;
    for (const TModulePageCell& cell : layout.Cells) {
        EXPECT_EQ(cell.Id, MakeChannelId(cell.Kind, mtGJA, 0x21, cell.Number));
        EXPECT_EQ(cell.Column, layout.Groups[cell.Group].Column);
        EXPECT_EQ(cell.Kind, layout.Groups[cell.Group].Kind);
        ids.insert(cell.Id);
    }
    EXPECT_EQ(ids.size(), layout.Cells.size());
}

TEST(ModulePageLayoutTest, GroupsStackWithCaptionsAboveTheirCells)
{
    const TModulePageLayout layout = LayoutModulePage(mtGJA, 0, 0, CellHeight);
    // The running y of the left and right columns, indexed by TPageColumn.
    int y[2] = {-9, -9};
    size_t cell = 0;
    for (size_t g = 0; g < layout.Groups.size(); ++g) {
        const TModulePageGroup& group = layout.Groups[g];
        y[group.Column] += 30;
        EXPECT_EQ(group.LabelTop, y[group.Column] - 20);
        // Cells are taken in order while they belong to the current group, so this also checks
        // that the cells come grouped in the same order as the groups.
        for (; cell < layout.Cells.size() && layout.Cells[cell].Group == g; ++cell) {
            EXPECT_EQ(layout.Cells[cell].Top, y[group.Column]);
            y[group.Column] += CellHeight + 1;
        }
    }
    EXPECT_EQ(cell, layout.Cells.size());
    EXPECT_EQ(layout.PictureHeight, std::max(y[0], y[1]) + 10);
}

TEST(ModulePageLayoutTest, HvqFlashPointsContinueInTheRightColumn)
{
    // HVQ flash points form one group of 64 cells. Numbers 0 to 31 go left and 32 to 63 right,
    // both starting on row 0.
    const TModulePageLayout layout = LayoutModulePage(mtHVQ, 0, 0, CellHeight);
    ASSERT_EQ(layout.Groups.size(), 1u);
    EXPECT_EQ(layout.Groups[0].Kind, ctFP);
    ASSERT_EQ(layout.Cells.size(), 64u);
    for (const TModulePageCell& cell : layout.Cells) {
        const int row = cell.Number % 32;
        EXPECT_EQ(cell.Column, cell.Number < 32 ? pcLeft : pcRight) << int(cell.Number);
        // The right part starts 30 pixels below the right column's last position (its start).
        EXPECT_EQ(cell.Top, -9 + 30 + row * (CellHeight + 1)) << int(cell.Number);
    }
    // That is -9 + 30 + 32 × 18 + 10 = 607 pixels.
    EXPECT_EQ(layout.PictureHeight, -9 + 30 + 32 * (CellHeight + 1) + 10);
}

TEST(ModulePageLayoutTest, AViewWithoutKindsOrOutOfRangeHasNoCells)
{
    // The HVB's second view lists no kinds.
    EXPECT_TRUE(LayoutModulePage(mtHVB, 0, 1, CellHeight).Cells.empty());
    // A GJA has only view 0, so views 1 and -1 are out of range. mtNone has no groups at all.
    EXPECT_TRUE(LayoutModulePage(mtGJA, 0, 1, CellHeight).Cells.empty());
    EXPECT_TRUE(LayoutModulePage(mtGJA, 0, -1, CellHeight).Cells.empty());
    EXPECT_TRUE(LayoutModulePage(mtNone, 0, 0, CellHeight).Groups.empty());
}

} // namespace
