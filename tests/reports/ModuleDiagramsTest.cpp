// The diagram tables: every module type with a diagram, the channel counts its
// kind groups draw, and every cell inside the module box.

#include "reports/ModuleDiagrams.h"

#include "model/ChannelKinds.h"
#include "model/MaxChannels.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// The last row a group's cells take.
int LastRow(const TDiagramGroup& group, uint8_t moduleType)
{
    // A group that is not a kind group has its own cell list, one row per cell below the heading
    // row.
    if (!group.IsKindGroup())
        return group.headingRow + static_cast<int>(group.cells.size());
    // A kind group draws one cell per channel its kind can have on this module type, read from
    // MaxChannels indexed first by kind and then by type.
    const int count = MaxChannels[static_cast<size_t>(group.kind)][moduleType];
    if (!group.pairs)
        return group.headingRow + count;
    // Paired groups draw two channels per pair, so an odd count rounds up: 5 channels make 3
    // pairs.
    const int pairs = (count + 1) / 2;
    // Each pair takes 4 rows when the group has return rows, else 2. For example, 5 channels with
    // return rows end 3 * 4 = 12 rows below the heading row.
    return group.headingRow + pairs * (group.HasRetRows() ? 4 : 2);
}

} // namespace

// Types without a diagram give null. Two types may share one diagram object, which is why the
// pointers themselves are compared.
TEST(ModuleDiagramsTest, TypesWithAndWithoutDiagram)
{
    EXPECT_EQ(ModuleDiagramOf(mtHVB), nullptr);
    EXPECT_EQ(ModuleDiagramOf(mtGJH), nullptr);
    EXPECT_EQ(ModuleDiagramOf(mtNone), nullptr);
    EXPECT_EQ(ModuleDiagramOf(mtHZ2), ModuleDiagramOf(mtGJF2));
    EXPECT_EQ(ModuleDiagramOf(mtHVQ)->grey, 242);
    EXPECT_EQ(ModuleDiagramOf(mtGJA)->grey, 224);
    // Each pair holds a module type and the box height its diagram must have. Both are stored as
    // int so that one array can hold them.
    const int boxRows[][2] = {{mtHVQ, 10}, {mtGJA, 51}, {mtGJE, 47}, {mtNuv, 32},
                              {mtGJA2, 41}, {mtWYK8, 49}, {mtWYK2, 22}, {mtGJF2, 44}};
    for (const auto& [type, rows] : boxRows)
        EXPECT_EQ(ModuleDiagramOf(static_cast<uint8_t>(type))->boxRows, rows) << ModuleTypeNames[type];
}

// For each case, the type's diagram must have a group of that kind, and MaxChannels must give that
// many channels, so the drawn cells match the listed count.
TEST(ModuleDiagramsTest, KindGroupsDrawTheChannelsOfTheirType)
{
    struct TCase {
        uint8_t type;
        uint8_t kind;
        int cells;
    };
    const TCase cases[] = {
        {mtHVQ, ctALRM, 2},
        {mtGJA, ctVIN, 8},   {mtGJA, ctFIN, 2},   {mtGJA, ctCOUT, 12}, {mtGJA, ctDOUT, 16},
        {mtGJE, ctVIN, 10},  {mtGJE, ctDIN, 16},  {mtGJE, ctDOUT, 8},
        {mtNuv, ctVIN, 2},   {mtNuv, ctDIN, 10},  {mtNuv, ctDAC, 3},   {mtNuv, ctDOUT, 2},
        {mtGJA2, ctVIN, 4},  {mtGJA2, ctFIN, 2},  {mtGJA2, ctCOUT, 8}, {mtGJA2, ctDOUT, 8}, {mtGJA2, ctPWM, 4},
        {mtWYK8, ctVIN, 10}, {mtWYK8, ctDIN, 10}, {mtWYK8, ctFIN, 4},  {mtWYK8, ctALRM, 2},
        {mtWYK8, ctCOUT, 4}, {mtWYK8, ctDOUT, 12}, {mtWYK8, ctPWM, 6},
        {mtWYK2, ctVIN, 2},  {mtWYK2, ctDIN, 2},  {mtWYK2, ctCOUT, 4}, {mtWYK2, ctPWM, 4},
        {mtGJF2, ctVIN, 10}, {mtGJF2, ctFIN, 3},  {mtGJF2, ctEPOS, 1}, {mtGJF2, ctCOUT, 4},
        {mtGJF2, ctDOUT, 12}, {mtGJF2, ctPWM, 6}, {mtGJF2, ctEGAS, 1},
    };
    for (const TCase& c : cases) {
        bool found = false;
        // The result is dereferenced without a check, so every type listed in the cases must have
        // a diagram. Once a group of the kind is seen, found stays true.
        for (const TDiagramGroup& group : ModuleDiagramOf(c.type)->groups)
            found = found || group.kind == c.kind;
        EXPECT_TRUE(found) << ModuleTypeNames[c.type] << " " << ChannelKindAbbrevs[c.kind];
        EXPECT_EQ(MaxChannels[c.kind][c.type], c.cells) << ModuleTypeNames[c.type] << " " << ChannelKindAbbrevs[c.kind];
    }
}

TEST(ModuleDiagramsTest, EveryCellInsideTheBox)
{
    // Every module type id is walked, and types without a diagram are skipped.
    for (uint8_t type = 0; type < ModuleTypeCount; ++type) {
        const TModuleDiagram* diagram = ModuleDiagramOf(type);
        if (!diagram)
            continue;
        // The comparison is strict, so a group's last row must lie above boxRows and may not reach
        // it.
        for (const TDiagramGroup& group : diagram->groups)
            EXPECT_LT(LastRow(group, type), diagram->boxRows) << ModuleTypeNames[type] << " row " << group.headingRow;
    }
}
