// The channel report's edge cases: references, operands, function sections,
// list headings and object lines, J1939 data lines, and stored values outside
// their tables.

#include "reports/ChannelReport.h"

#include "model/AnaObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/DigObject.h"
#include "model/MathObject.h"
#include "model/Module.h"
#include "model/NameDisplay.h"
#include "reports/ChannelReportParts.h"
#include "reports/ObjectListReport.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vexa;
using namespace reporttest;
using Lines = std::vector<std::string>;

namespace {

// Matches whole lines only, so a line with extra text before or after the expected one does not
// count.
bool Contains(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Tests for a prefix with `rfind` from position 0, and keeps the matching lines in report order so
// tests can compare them as an ordered list.
Lines StartingWith(const Lines& lines, const std::string& prefix)
{
    Lines found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

// Each test gets a fresh `TApplInfo` holding one HVQ module; channels made through `Add` belong to
// it.
class ChannelReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global name display setting is reset before every test, so no test sees a value that
        // an earlier test left behind.
        NameDisplay = 0;
        appl.AddModule(MakeModuleId(mtHVQ, 0));
    }
    // Ownership of the new channel passes to `appl`; the returned pointer is what `AddChannel`
    // gives back and is used until the channel is removed.
    TChannel* Add(uint8_t kind, uint8_t number, const std::string& name = {}, const std::string& unit = {})
    {
        auto channel = std::make_unique<TChannel>(kind);
        channel->ModuleType = mtHVQ;
        channel->Number = number;
        channel->Name1 = name;
        channel->Unit1 = unit;
        return appl.AddChannel(std::move(channel));
    }

    TApplInfo appl;
};

} // namespace

// A reference to a removed channel and the reference -1 both print as "Unknown"; a constant
// register prints its stored number, 384, unchanged.
TEST_F(ChannelReportTest, DeletedReferenceIsUnknownAndConstantsAreTheStoredNumber)
{
    TChannel* enabling = Add(ctFP, 0, "Enable");
    TChannel* pid = Add(ctPID, 0);
    pid->ChannelRef1 = enabling->GetId();
    pid->ChannelRef2 = -1;
    pid->RegP = {TValueRec::vkConstant, 384};
    EXPECT_TRUE(Contains(ReportLines(*pid), "  Enabling channel=Enable"));
    // The same PID channel is reported before and after the removal, so only the lookup of the
    // enabling channel changes its line.
    appl.RemoveChannel(enabling);
    const Lines lines = ReportLines(*pid);
    EXPECT_TRUE(Contains(lines, "  Enabling channel=Unknown"));
    EXPECT_TRUE(Contains(lines, "  Command channel=Unknown"));
    EXPECT_TRUE(Contains(lines, "  P-regulator=384"));
}

// After the state selection line come eight blocks, one per state, each a "Function n:" heading
// and five list headings; nothing else follows.
TEST_F(ChannelReportTest, StateSelectionGivesEightSectionsOfFiveHeadings)
{
    TChannel* selector = Add(ctSSC, 0, "Selector");
    TChannel* cout = Add(ctCOUT, 0);
    cout->MultiState = true;
    cout->ChannelRef2 = selector->GetId();
    const Lines lines = ReportLines(*cout);
    const auto first = std::find(lines.begin(), lines.end(), "  State selection channel=Selector");
    ASSERT_NE(first, lines.end());
    const Lines block(first + 1, lines.end());
    // 8 states times 6 lines (one heading plus five list headings) gives 48 lines.
    ASSERT_EQ(block.size(), 8u * 6u);
    for (size_t n = 0; n < 8; ++n) {
        const Lines section(block.begin() + static_cast<long>(n * 6), block.begin() + static_cast<long>(n * 6 + 6));
        EXPECT_EQ(section, (Lines{"Function " + std::to_string(n) + ":", "  Controlling objects (+) (x)",
                                  "  Controlling objects (-) (x)", "  Locking objects (or)",
                                  "  Limiting objects (+) (MinOf)", "  Limiting objects (-) (MinOf)"}));
    }
}

// Each counter, timer, memory and alarm kind ends its report with "Function:" and three list
// headings that depend on the kind.
TEST_F(ChannelReportTest, CountersAndTimersNameWhatTheirListsDo)
{
    struct Case {
        uint8_t kind;
        Lines headings;
    };
    const Case cases[] = {
        {ctECNT, {"  Increasing objects (or)", "  Resetting objects (or)", "  Decreasing objects (or)"}},
        {ctTMR, {"  Activating objects (or)", "  Resetting objects (or)", "  Locking objects (or)"}},
        {ctHCNT, {"  Activating objects (or)", "  Resetting objects (or)", "  Locking objects (or)"}},
        {ctMEM, {"  Activating objects (or)", "  Resetting objects (or)", "  Locking objects (or)"}},
        {ctALRM, {"  Activating objects (or)", "  Blocking objects (or)", "  Locking objects (or)"}},
    };
    for (const Case& c : cases) {
        const Lines lines = ReportLines(*Add(c.kind, 0));
        ASSERT_GE(lines.size(), 4u);
        // Only the last four lines are compared; on failure the message names the kind through its
        // abbreviation.
        EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
                  (Lines{"Function:", c.headings[0], c.headings[1], c.headings[2]}))
            << ChannelKindAbbrevs[c.kind];
    }
}

// An analog object prints its input's name, unit and scaling, then its mode: "Freeze", or, without
// freeze, "Return to zero" in a controlling list and "Return to 100" in a limiting list. An object
// on a digital input prints Low and High instead of numbers.
TEST_F(ChannelReportTest, AnalogObjectsCarryTheirModeAndDigitalObjectsTheirDescription)
{
    TChannel* level = Add(ctVIN, 0, "Level", "%");
    TChannel* door = Add(ctDIN, 0, "Door");
    TChannel* iac = Add(ctIAC, 0);
    auto analog = [&](int list, TChannelId input, bool freeze) {
        auto object = std::make_unique<TAnaObject>();
        object->InputChannel = input;
        object->Freeze = freeze;
        iac->List(0, list).Objects.push_back(std::move(object));
    };
    analog(oltControllingPos, level->GetId(), true);
    analog(oltControllingPos, level->GetId(), false);
    analog(oltLimitingPos, level->GetId(), false);
    analog(oltLimitingNeg, door->GetId(), true);
    // No VIN channel number 9 was ever added, so this object's input resolves to nothing and
    // prints "Channel undefined".
    analog(oltControllingNeg, MakeChannelId(ctVIN, mtHVQ, 0, 9), true);
    const Lines lines = ReportLines(*iac);
    const auto function = std::find(lines.begin(), lines.end(), "Function:");
    ASSERT_NE(function, lines.end());
    EXPECT_EQ(Lines(function + 1, lines.end()),
              (Lines{"  Controlling objects (+) (x)", "    Level [%] (0.00->0.00; 100.00->100.00) (Freeze)",
                     "    Level [%] (0.00->0.00; 100.00->100.00) (Return to zero)",
                     "  Controlling objects (-) (x)", "    Channel undefined", "  Locking objects (or)",
                     "  Limiting objects (+) (MinOf)", "    Level [%] (0.00->0.00; 100.00->100.00) (Return to 100)",
                     "  Limiting objects (-) (MinOf)", "    Door (Low->0.00; High->100.00)"}));
}

// Three math steps with operator 1, each taking step result i as its second operand, print as
// lettered lines under "Function:" with no list heading.
TEST_F(ChannelReportTest, MathStepsAreLetteredWithoutHeading)
{
    TChannel* mdc = Add(ctMDC, 0);
    for (int i = 0; i < 3; ++i) {
        auto step = CreateObjectForList(oltDigMath);
        auto& math = dynamic_cast<TMathObject&>(*step);
        math.Operator = 1;
        math.Operand2 = {TOperand::okStepResult, i};
        mdc->List(0, oltDigMath).Objects.push_back(std::move(step));
    }
    const Lines lines = ReportLines(*mdc);
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()), (Lines{"Function:", "  A: not A", "  B: not B", "  C: not C"}));

    // Letters run from A at 0 through Z at 25 up to "~" at 61; 62 and anything larger give "?".
    const std::pair<size_t, const char*> letters[] = {{0, "A"}, {25, "Z"}, {61, "~"}, {62, "?"}, {1000, "?"}};
    for (const auto& [index, letter] : letters)
        EXPECT_EQ(MathStepLetter(index), letter) << index;
}

// A state selector names its eight sections "1: Idle" for a named state and "(n)" for unnamed
// ones; a fresh digital object prints "True". A mode selector gets four "Mode n" sections and,
// with no enabling channel set, "Unknown".
TEST_F(ChannelReportTest, SelectorStatesAndModesHeadTheirSections)
{
    TChannel* ssc = Add(ctSSC, 0);
    ssc->StateNames[0] = "Idle";
    // A digital object as it starts: always true.
    ssc->List(0, oltActivating).Objects.push_back(std::make_unique<TDigObject>());
    const Lines lines = ReportLines(*ssc);
    EXPECT_EQ(StartingWith(lines, "Function - "),
              (Lines{"Function - 1: Idle:", "Function - (2):", "Function - (3):", "Function - (4):",
                     "Function - (5):", "Function - (6):", "Function - (7):", "Function - (8):"}));
    EXPECT_TRUE(Contains(lines, "    True"));

    const Lines msc = ReportLines(*Add(ctMSC, 0));
    EXPECT_EQ(StartingWith(msc, "Function - "),
              (Lines{"Function - Mode 1:", "Function - Mode 2:", "Function - Mode 3:", "Function - Mode 4:"}));
    EXPECT_TRUE(Contains(msc, "  Enabling channel=Unknown"));
}

// In standard format a digital J1939 input reports only its offset, in bits, and prints neither a
// length nor an SPN line.
TEST_F(ChannelReportTest, J1939DataLines)
{
    TChannel* jdin = Add(ctJDIN, 0);
    jdin->J1939StdFormat = true;
    jdin->DataOffsetBits = 12;
    jdin->DataLengthBits = 2;
    const Lines lines = ReportLines(*jdin);
    EXPECT_EQ(StartingWith(lines, "  Data "), (Lines{"  Data offset [bit]=12"}));
    EXPECT_TRUE(StartingWith(lines, "  SPN=").empty());

    // The length code maps 0 to 0 and any other code n up to 32 to 2 to the power n-1, so 3 gives
    // 4 and 32 gives 2147483648; codes above 32 give "?".
    const std::pair<uint32_t, const char*> lengths[] = {
        {0, "0"}, {1, "1"}, {2, "2"}, {3, "4"}, {4, "8"}, {32, "2147483648"}, {33, "?"}, {0xFFFFFFFFu, "?"}};
    for (const auto& [code, text] : lengths)
        EXPECT_EQ(J1939ByteLengthText(code), text) << code;

    // An analog J1939 input reports offset and length in bytes; a length code of 0 prints "0".
    TChannel* jain = Add(ctJAIN, 0);
    jain->J1939StdFormat = true;
    jain->DataOffsetBits = 2;
    jain->DataLengthBits = 0;
    EXPECT_EQ(StartingWith(ReportLines(*jain), "  Data "),
              (Lines{"  Data offset [Byte]=2", "  Data length [Byte]=0"}));
}

// Any stored value except 0 prints "High", including negative ones.
TEST_F(ChannelReportTest, SimulatedDigitalInputIsLowOnlyForZero)
{
    const std::pair<int32_t, const char*> cases[] = {{0, "Low"}, {1, "High"}, {2, "High"}, {129, "High"}, {-1, "High"}};
    for (const auto& [value, text] : cases) {
        TChannel* din = Add(ctDIN, 3);
        din->Simulated = true;
        din->SimValue = value;
        EXPECT_EQ(ReportLines(*din).back(), std::string("  Simulated value=") + text) << value;
        // Removing the channel lets the next iteration add channel number 3 again without a
        // duplicate.
        appl.RemoveChannel(din);
    }
}

// The channel is built on the stack and never added to `appl`; a kind of 39 falls outside the kind
// tables, so the third line shows "?" for both the name and the abbreviation.
TEST_F(ChannelReportTest, KindOutsideTheTableIsAQuestionMark)
{
    TChannel channel(ctVIN);
    channel.Kind = 39;
    const Lines lines = ReportLines(channel);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "Channel type=? (?)");
}

// With a German locale the stored minimum 3200 prints with a decimal comma, as "12,50".
TEST_F(ChannelReportTest, CommaLocaleWritesCommas)
{
    TChannel* fp = Add(ctFP, 0);
    fp->ScaledMin = 3200;
    TTextReport report(TReportLocale(QLocale(QLocale::German, QLocale::Germany)));
    WriteReport(*fp, report);
    EXPECT_TRUE(Contains(SplitLines(report.Bytes()), "  Min=12,50"));
}
