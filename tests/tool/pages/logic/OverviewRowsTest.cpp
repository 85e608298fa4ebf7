/*
 * Checks the logic behind the overview page without any widgets. OverviewRows builds one
 * TOverviewRow per module of a TApplInfo, in the application's module order. OverviewRowFor fills
 * one row's picture name, caption and value texts from a single module, using SetVersionValues and
 * ModuleStatusValue to format the serial number, the versions and the status. The OverviewLayout
 * helpers turn row and line indexes into pixel positions. The only global the tests change is
 * NameDisplay, and they restore it.
 */
#include "tool/pages/OverviewRows.h"

#include "model/ApplInfo.h"
#include "model/Module.h"
#include "model/NameDisplay.h"
#include "model/Version.h"
#include "tool/pages/OverviewLayout.h"

#include <gtest/gtest.h>

#include <climits>

using namespace vexa;

namespace {

// Each id holds the module type in the high byte and the module number in the low byte, so GjaA3
// is (mtGJA << 8) | 3; EveryTypeHasItsPictureName builds ids the same way.
constexpr TModuleId HvqMaster = mtHVQ << 8;
constexpr TModuleId GjaA1 = (mtGJA << 8) | 1;
constexpr TModuleId GjaA3 = (mtGJA << 8) | 3;
constexpr TModuleId GjhA0 = mtGJH << 8;

TEST(OverviewRowsTest, EmptyApplicationHasNoRows)
{
    TApplInfo appl;
    EXPECT_TRUE(OverviewRows(appl).empty());
}

TEST(OverviewRowsTest, OneRowPerModuleInModuleListOrder)
{
    TApplInfo appl;
    // Added out of order: the application keeps its modules sorted by id.
    appl.AddModule(GjaA3);
    appl.AddModule(GjhA0);
    appl.AddModule(HvqMaster);
    appl.AddModule(GjaA1);

    const std::vector<TOverviewRow> rows = OverviewRows(appl);
    // Equal counts show that no row is dropped or doubled, and the loop then checks that row i
    // carries the id of module i in the application's own order.
    ASSERT_EQ(rows.size(), appl.GetModuleCount());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].moduleId, appl.GetModule(static_cast<uint16_t>(i))->GetId()) << "row " << i;
    // The modules were added as GJA A3, GJH A0, HVQ, GJA A1, yet the HVQ master must come first
    // and GJH A0 last, so the rows follow the sorted module list and not the order of the
    // AddModule calls.
    EXPECT_EQ(rows.front().moduleId, HvqMaster);
    EXPECT_EQ(rows.back().moduleId, GjhA0);
}

TEST(OverviewRowsTest, RowShowsPictureNameFullCaptionAndVersions)
{
    TApplInfo appl;
    TModule* module = appl.AddModule(GjaA1);
    module->Name1 = "Boom left";
    module->SerialNumber = 4021977;
    module->HardwareVersion.SetVersion(2, 5);
    module->SoftwareVersion.SetVersion(10, 12);

    // The caption must equal GetFullCaption, so the overview and other places that call it show
    // the same text for a module.
    const TOverviewRow row = OverviewRowFor(*module);
    EXPECT_EQ(row.moduleId, GjaA1);
    EXPECT_EQ(row.pictureName, "GJA");
    EXPECT_EQ(row.name, "VEXA GJA-A1: Boom left");
    EXPECT_EQ(row.name, module->GetFullCaption());
    EXPECT_EQ(row.values[olSerialNumber], "4021977");
    // The minor part is padded to two digits: SetVersion(2, 5) gives "2.05", while (10, 12) gives
    // "10.12".
    EXPECT_EQ(row.values[olHardwareVersion], "2.05");
    EXPECT_EQ(row.values[olSoftwareVersion], "10.12");
    // OverviewRowFor leaves the status line empty.
    EXPECT_EQ(row.values[olStatus], "");
}

TEST(OverviewRowsTest, ModuleNeverReadShowsDefaults)
{
    TApplInfo appl;
    // A module that was never read has no name, so its caption is the type caption alone with no
    // colon, and the numbers print as zero.
    const TOverviewRow row = OverviewRowFor(*appl.AddModule(HvqMaster));
    EXPECT_EQ(row.pictureName, "HVQ");
    EXPECT_EQ(row.name, "VEXA HVQ");
    EXPECT_EQ(row.values[olSerialNumber], "0");
    EXPECT_EQ(row.values[olHardwareVersion], "0.00");
    EXPECT_EQ(row.values[olSoftwareVersion], "0.00");
}

TEST(OverviewRowsTest, NameFollowsDefaultLanguage)
{
    TApplInfo appl;
    TModule* module = appl.AddModule(GjaA1);
    module->Name1 = "Boom";
    module->Name2 = "Puomi";
    appl.DefaultLanguage = 1;
    // NameDisplay is a global, so the test saves it and puts it back; a failed EXPECT does not end
    // the test, so the restore still runs.
    const uint8_t savedDisplay = NameDisplay;
    // With NameDisplay 2 the name follows DefaultLanguage 1 and shows Name2, and with 0 it shows
    // Name1, whatever the default language is.
    NameDisplay = 2;
    EXPECT_EQ(OverviewRowFor(*module).name, "VEXA GJA-A1: Puomi");
    NameDisplay = 0;
    EXPECT_EQ(OverviewRowFor(*module).name, "VEXA GJA-A1: Boom");
    NameDisplay = savedDisplay;
}

TEST(OverviewRowsTest, EveryTypeHasItsPictureName)
{
    TApplInfo appl;
    // Each type number gets module number 0, which gives distinct ids, and its picture name must
    // be the matching ModuleTypeNames entry.
    for (uint8_t type = 0; type < ModuleTypeCount; ++type)
        EXPECT_EQ(OverviewRowFor(*appl.AddModule(type << 8)).pictureName, ModuleTypeNames[type]);
}

TEST(OverviewRowsTest, VersionValuesKeepTheStatus)
{
    TOverviewValues values;
    // The status is set before SetVersionValues runs, so the check at the end shows that the call
    // fills only the serial and version lines and leaves olStatus alone.
    values[olStatus] = ModuleStatusValue(1);
    TVersion hardware;
    hardware.SetVersion(1, 0);
    TVersion software;
    software.SetVersion(3, 7);
    // UINT32_MAX must print in full as 4294967295, which shows the serial number is formatted as
    // unsigned and does not wrap to a negative number.
    SetVersionValues(values, UINT32_MAX, hardware, software);
    EXPECT_EQ(values[olSerialNumber], "4294967295");
    EXPECT_EQ(values[olHardwareVersion], "1.00");
    EXPECT_EQ(values[olSoftwareVersion], "3.07");
    EXPECT_EQ(values[olStatus], "Status unknown");
}

// One row of the status table: the status passed in and the exact text ModuleStatusValue must
// return for it.
struct StatusCase {
    int status;
    const char* text;
};

class ModuleStatusValueTest : public testing::TestWithParam<StatusCase> {};

TEST_P(ModuleStatusValueTest, IsTheStatusText)
{
    EXPECT_EQ(ModuleStatusValue(GetParam().status), GetParam().text);
}

// Only 0 and 1 have their own texts; the other values tried, including 256 and the negative -1,
// come out as "Status: " followed by the number in decimal.
INSTANTIATE_TEST_SUITE_P(Statuses, ModuleStatusValueTest,
                         testing::Values(StatusCase{0, "Not evaluated"}, StatusCase{1, "Status unknown"},
                                         StatusCase{3, "Status: 3"}, StatusCase{256, "Status: 256"},
                                         StatusCase{-1, "Status: -1"}));

TEST(OverviewRowsTest, CaptionTextsInOrder)
{
    // Captions are indexed by the same ol constants as TOverviewValues, so a line's caption and
    // its value share one index.
    EXPECT_STREQ(OverviewCaptionTexts[olSerialNumber], "Serial number:");
    EXPECT_STREQ(OverviewCaptionTexts[olHardwareVersion], "Hardware version:");
    EXPECT_STREQ(OverviewCaptionTexts[olSoftwareVersion], "Software version:");
    EXPECT_STREQ(OverviewCaptionTexts[olStatus], "Status:");
}

TEST(OverviewLayoutTest, RowsAndLinesArePlacedByIndex)
{
    // The numbers fit a 20-pixel margin plus 120 pixels per row: row 3 starts at 20 + 3 * 120 =
    // 380, and two rows need a content height of 20 + 2 * 120 = 260.
    EXPECT_EQ(OverviewRowTop(0), 20);
    EXPECT_EQ(OverviewRowTop(3), 380);
    EXPECT_EQ(OverviewRowWidth(800), 750);
    EXPECT_EQ(OverviewPictureTop(80), 20);
    EXPECT_EQ(OverviewPictureTop(121), 0);
    EXPECT_EQ(OverviewLineTop(olSerialNumber), 30);
    EXPECT_EQ(OverviewLineTop(olStatus), 90);
    EXPECT_EQ(OverviewValueLeft(95), 305);
    EXPECT_EQ(OverviewContentHeight(0), 20);
    EXPECT_EQ(OverviewContentHeight(2), 260);
}

} // namespace
