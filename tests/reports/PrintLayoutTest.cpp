// The arithmetic of the printed pages: margin unit and cells, the lines of a
// row by kind, the walk that cuts the channel table into pages, the list
// headings and the value texts.

#include "reports/ChannelRowPrinter.h"
#include "reports/PrintLayout.h"
#include "reports/PrintValues.h"

#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ObjectList.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vexa;

namespace {

// Appends count new objects of listType to the given state's list. States are zero-based, so state
// 2 is the one the case names call state 3.
void AddObjects(TChannel& channel, int state, uint8_t listType, int count)
{
    for (int i = 0; i < count; ++i)
        channel.List(state, listType).Objects.push_back(CreateObjectForList(listType));
}

} // namespace

TEST(PrintLayoutTest, UnitsDivideTowardZero)
{
    // The expected values fit integer division toward zero. MarginUnit gives 9921 / 10 = 992.
    // LineStep gives 115 * 3 / 2 = 172 and 7 * 3 / 2 = 10.
    EXPECT_EQ(MarginUnit(9921), 992);
    EXPECT_EQ(LineStep(115), 172);
    EXPECT_EQ(LineStep(7), 10);
    // CellWidth matches width * percent / 100 cut to an integer: 7936 * 15 / 100 = 1190.4 gives
    // 1190, and 7936 * 19 / 100 = 1507.84 gives 1507.
    EXPECT_EQ(CellWidth(7936, 15), 1190);
    EXPECT_EQ(CellWidth(7936, 19), 1507);
    // The table top is M/2 plus 6h: 992 / 2 = 496 and 6 * 115 = 690.
    EXPECT_EQ(ChannelTableTop(992, 115), 496 + 690);
}

// Each case holds the channel kind, a set-up that fills the channel's flags and lists, and the
// number of lines its printed row must take.
struct TLineCase {
    const char* name;
    uint8_t kind;
    std::function<void(TChannel&)> setUp;
    int lines;
};

TEST(PrintLayoutTest, RowLinesByKind)
{
    // MAC keeps 2 lines with one step but takes 5 with five steps. An IAC with three controlling
    // objects takes 5 lines while one with none counted takes 2, so each counted object adds a
    // line.
    const std::vector<TLineCase> cases = {
        {"VIN", ctVIN, [](TChannel&) {}, 2},
        {"DFIN has the closing line only", ctDFIN, [](TChannel&) {}, 2},
        {"MAC with five steps", ctMAC, [](TChannel& c) { AddObjects(c, 0, oltAnaMath, 5); }, 5},
        {"MAC with one step", ctMAC, [](TChannel& c) { AddObjects(c, 0, oltAnaMath, 1); }, 2},
        {"MDC counts its digital steps", ctMDC, [](TChannel& c) { AddObjects(c, 0, oltDigMath, 3); }, 3},
        {"IAC with three controlling objects", ctIAC, [](TChannel& c) { AddObjects(c, 0, oltControllingPos, 3); }, 5},
        {"IAC counts its lists of every state with state selection", ctIAC,
         [](TChannel& c) {
             // With MultiState every state's IAC lists count: one limiting object in state 0 and
             // two locking objects in state 7 give three objects, hence 5 lines.
             c.MultiState = true;
             AddObjects(c, 0, oltLimitingNeg, 1);
             AddObjects(c, 7, oltLocking, 2);
             AddObjects(c, 3, oltActivating, 4);  // not an IAC list
         },
         5},
        {"IAC without state selection counts state 1 only", ctIAC,
         [](TChannel& c) { AddObjects(c, 4, oltControllingPos, 3); }, 2},
        {"EGAS lists 0, 1 and 6", ctEGAS,
         [](TChannel& c) {
             AddObjects(c, 0, oltControllingPos, 1);
             AddObjects(c, 0, oltLimitingPos, 1);
             AddObjects(c, 0, oltControllingNeg, 5);
             AddObjects(c, 0, oltLocking, 1);
         },
         5},
        {"COUT with one mode", ctCOUT, [](TChannel&) {}, 4},
        {"COUT with four modes and a limiting object", ctCOUT,
         [](TChannel& c) {
             c.MultiMode = true;
             AddObjects(c, 0, oltLimitingPos, 1);
         },
         11},
        {"PWM with four modes", ctPWM, [](TChannel& c) { c.MultiMode = true; }, 10},
        {"multi-state DOUT with one activating object in state 3", ctDOUT,
         [](TChannel& c) {
             // State index 2 is the channel's third state.
             c.MultiState = true;
             AddObjects(c, 2, oltActivating, 1);
         },
         3},
        {"IDC lists the first state only", ctIDC,
         [](TChannel& c) {
             // The two blocking objects in state index 5 must not add lines.
             c.MultiState = true;
             AddObjects(c, 0, oltBlocking, 2);
             AddObjects(c, 5, oltBlocking, 2);
         },
         4},
        {"ECNT", ctECNT, [](TChannel& c) { AddObjects(c, 0, oltLocking, 1); }, 3},
        {"SSC counts all eight states", ctSSC,
         [](TChannel& c) {
             // State indexes 0 and 7 both count, giving three objects in all.
             AddObjects(c, 0, oltActivating, 1);
             AddObjects(c, 7, oltBlocking, 2);
         },
         5},
        {"MSC counts the first four states", ctMSC,
         [](TChannel& c) {
             // Only indexes 0 to 3 count, so the object at index 3 counts and the two at index 4
             // do not.
             AddObjects(c, 3, oltActivating, 1);
             AddObjects(c, 4, oltActivating, 2);
         },
         3},
        {"CMSG with dual channels", ctCMSG,
         [](TChannel& c) {
             c.RightPart = true;
             AddObjects(c, 0, oltActivating, 1);
         },
         8},
        {"IMSG", ctIMSG, [](TChannel&) {}, 6},
        {"JAIN", ctJAIN, [](TChannel&) {}, 4},
        {"SMSIN with listed numbers only", ctSMSIN, [](TChannel& c) { c.CurrentCheck = true; }, 5},
        {"SMSIN from any number", ctSMSIN, [](TChannel& c) { c.CurrentCheck = false; }, 2},
    };
    // A new channel is made for each case, so no set-up carries over into the next.
    for (const TLineCase& test : cases) {
        TChannel channel(test.kind);
        test.setUp(channel);
        EXPECT_EQ(PrintRowLineCount(channel), test.lines) << test.name;
    }
}

namespace {

// h = 10: L = 15, the table starts at M/2 + 60.
constexpr TChannelTableGeometry Geometry{100, 1000, 10};
// With M = 100 and h = 10, M/2 + 6h gives 50 + 60.
constexpr int Top = 50 + 60;
// A row may reach down to the page height 1000 less the margin 100, the same rule RowsOfAFullPage
// uses.
constexpr int Lowest = 1000 - 100;
// The two groups differ in kind only, so a B row after A rows opens a new group with its own bar.
const TChannelGroup GroupA{ctVIN, 0, 0};
const TChannelGroup GroupB{ctDIN, 0, 0};

// Builds count equal rows, each of the given group and height.
std::vector<TChannelTableRow> Rows(const TChannelGroup& group, int count, int height)
{
    return std::vector<TChannelTableRow>(static_cast<size_t>(count), TChannelTableRow{group, height});
}

} // namespace

// Even an empty row list is laid out as one page.
TEST(PrintLayoutTest, EmptyTableIsOnePage)
{
    const TChannelTableLayout layout = LayoutChannelTable({}, Geometry);
    EXPECT_EQ(layout.pageCount, 1);
    EXPECT_TRUE(layout.rows.empty());
}

TEST(PrintLayoutTest, PageExactlyFullThenOneRowMore)
{
    // The bar takes h + L = 25, the space test counts L = 15 for it: rows of 30
    // fit while Top + 25 + 30 n <= Lowest - 15 + 25 ... computed row by row.
    const int rowHeight = 30;
    // The first row needs 30 + 15 from y = Top; afterwards y = Top + 25 + 30 k.
    int fit = 1;
    // With Top 110 and Lowest 900 the loop ends at fit = 25. At that point 135 + 30 * 26 = 915
    // exceeds 900, and the last row ends at 135 + 750 = 885.
    while (Top + 25 + fit * rowHeight + rowHeight <= Lowest)
        ++fit;
    const TChannelTableLayout full = LayoutChannelTable(Rows(GroupA, fit, rowHeight), Geometry);
    EXPECT_EQ(full.pageCount, 1);
    // The last row ends fit rows of 30 below the bar's bottom, Top + 25.
    EXPECT_EQ(full.rows.back().rowTop + rowHeight, Top + 25 + fit * rowHeight);

    const TChannelTableLayout more = LayoutChannelTable(Rows(GroupA, fit + 1, rowHeight), Geometry);
    EXPECT_EQ(more.pageCount, 2);
    // back() is the extra row and the only one on page index 1, the second page.
    const TRowPlacement& first = more.rows.back();
    EXPECT_EQ(first.page, 1);
    // The group goes on under a new bar at the top of the next page.
    EXPECT_TRUE(first.groupBar);
    EXPECT_EQ(first.barTop, Top);
    EXPECT_EQ(first.rowTop, Top + 25);
}

TEST(PrintLayoutTest, RowsFollowEachOtherAndBarsOpenGroups)
{
    // Rows 0 and 1 belong to group A and rows 2 and 3 to group B; row 2 is 45 high.
    std::vector<TChannelTableRow> rows = Rows(GroupA, 2, 30);
    rows.push_back({GroupB, 45});
    rows.push_back({GroupB, 30});
    const TChannelTableLayout layout = LayoutChannelTable(rows, Geometry);
    ASSERT_EQ(layout.rows.size(), 4u);
    EXPECT_TRUE(layout.rows[0].groupBar);
    EXPECT_EQ(layout.rows[0].rowTop, Top + 25);
    EXPECT_FALSE(layout.rows[1].groupBar);
    EXPECT_EQ(layout.rows[1].rowTop, Top + 25 + 30);
    EXPECT_TRUE(layout.rows[2].groupBar);
    // The B bar starts right after the two A rows of 30, and its first row starts 25 below the
    // bar.
    EXPECT_EQ(layout.rows[2].barTop, Top + 25 + 60);
    EXPECT_EQ(layout.rows[2].rowTop, Top + 25 + 60 + 25);
    EXPECT_FALSE(layout.rows[3].groupBar);
    EXPECT_EQ(layout.rows[3].rowTop, layout.rows[2].rowTop + 45);
}

TEST(PrintLayoutTest, RowTallerThanAPageLeavesNoBlankPage)
{
    // First on the first page: it stays there and runs past the margin.
    std::vector<TChannelTableRow> rows{{GroupA, 5000}, {GroupA, 30}};
    TChannelTableLayout layout = LayoutChannelTable(rows, Geometry);
    // The tall row keeps page index 0, and the next row goes to page index 1, so no page is left
    // blank.
    EXPECT_EQ(layout.pageCount, 2);
    EXPECT_EQ(layout.rows[0].page, 0);
    EXPECT_EQ(layout.rows[1].page, 1);

    // After other rows: a new page, where it stands alone.
    rows = {{GroupA, 30}, {GroupA, 5000}, {GroupB, 30}};
    layout = LayoutChannelTable(rows, Geometry);
    // The tall row moves to page 1 alone, with a new bar at Top, and the B row then opens page 2.
    EXPECT_EQ(layout.pageCount, 3);
    EXPECT_EQ(layout.rows[1].page, 1);
    EXPECT_EQ(layout.rows[1].rowTop, Top + 25);
    EXPECT_EQ(layout.rows[2].page, 2);
}

// combine picks how a list joins its objects. In the cases, 0 gives (x) or (and), and 1 gives
// (MaxOf), (MinOf) or (or), depending on the list.
struct THeadingCase {
    uint8_t kind;
    uint8_t listType;
    uint8_t combine;
    const char* heading;
};

TEST(PrintLayoutTest, ListHeadingsByTypeKindAndCombine)
{
    // Each heading has one leading blank and two trailing ones. ECNT, TMR, HCNT and MEM call
    // blocking lists Resetting, and ECNT also calls activating lists Increasing and locking lists
    // Decreasing.
    const std::vector<THeadingCase> cases = {
        {ctIAC, oltControllingPos, 0, " Controlling objects + (x)  "},
        {ctIAC, oltControllingPos, 1, " Controlling objects + (MaxOf)  "},
        {ctCOUT, oltLimitingPos, 1, " Limiting objects + (MinOf)  "},
        {ctCOUT, oltControllingNeg, 1, " Controlling objects - (MaxOf)  "},
        {ctCOUT, oltLimitingNeg, 0, " Limiting objects - (x)  "},
        {ctDOUT, oltActivating, 0, " Activating objects (and)  "},
        {ctDOUT, oltBlocking, 1, " Blocking objects (or)  "},
        {ctDOUT, oltLocking, 1, " Locking objects (or)  "},
        {ctECNT, oltActivating, 0, " Increasing objects (and)  "},
        {ctECNT, oltBlocking, 0, " Resetting objects (and)  "},
        {ctECNT, oltLocking, 1, " Decreasing objects (or)  "},
        {ctTMR, oltBlocking, 0, " Resetting objects (and)  "},
        {ctHCNT, oltBlocking, 0, " Resetting objects (and)  "},
        {ctMEM, oltBlocking, 1, " Resetting objects (or)  "},
        {ctMEM, oltActivating, 1, " Activating objects (or)  "},
    };
    for (const THeadingCase& test : cases)
        EXPECT_EQ(PrintListHeading(test.kind, test.listType, test.combine), test.heading)
            << ChannelKindAbbrevs[test.kind] << " " << int(test.listType);
}

TEST(PrintLayoutTest, ValueTextsEndInThreeBlanks)
{
    const TReportLocale us = reporttest::UsLocale();
    const TReportLocale german(QLocale(QLocale::German, QLocale::Germany));
    // Fixed values count 1/256, so 3200 is 12.5. Every value text ends in three blanks.
    EXPECT_EQ(FixedValue(us, 3200), "12.50   ");
    EXPECT_EQ(FixedValue(german, 3200), "12,50   ");
    // FixedValue0 rounds to the nearest whole number, so 12.25 gives 12 and -12.75 gives -13.
    EXPECT_EQ(FixedValue0(us, 3136), "12   ");   // 12.25
    EXPECT_EQ(FixedValue0(us, -3264), "-13   ");  // -12.75
    EXPECT_EQ(IntValue(-120), "-120   ");
    EXPECT_EQ(UnsignedValue(4000000000u), "4000000000   ");
    EXPECT_EQ(YesNoValue(true), "Yes   ");
    EXPECT_EQ(YesNoValue(false), "No   ");
    // When not enabled the text is No whatever the value is. Once enabled, 256 prints as 1.00.
    EXPECT_EQ(EnabledValue(us, false, 3200), "No   ");
    EXPECT_EQ(EnabledValue(us, true, 256), "1.00   ");

    TChannel din(ctDIN);
    // A DIN that is not simulated shows No. When simulated, SimValue 0 shows Low and 5 shows High.
    din.ModuleType = 0;
    EXPECT_EQ(SimulatedStateValue(din), "No   ");
    din.Simulated = true;
    din.SimValue = 0;
    EXPECT_EQ(SimulatedStateValue(din), "Low   ");
    din.SimValue = 5;
    EXPECT_EQ(SimulatedStateValue(din), "High   ");
    TChannel vin(ctVIN);
    EXPECT_EQ(SimulatedValue(us, vin), "No   ");
    vin.Simulated = true;
    // A simulated VIN shows its value in 1/256: 512 gives 2.00.
    vin.SimValue = 512;
    EXPECT_EQ(SimulatedValue(us, vin), "2.00   ");
}
