/*
 * Exports applications as text reports and checks the bytes. It covers a small plant built in code
 * against a golden file, the same plant under a German locale, the fixed header of an empty
 * application, line endings and language names. It also covers a save-and-load round trip, that
 * exporting changes nothing, and how failed writes are reported. BuildSmallApplication fills one
 * application whose channels refer to each other by id. ReportBytes writes a report into memory
 * through WriteReport, while ExportText writes to a file in the fixture's TempDir. Line-by-line
 * comparisons come before whole-byte comparisons, so a failure shows the lines that differ.
 */
#include "reports/ApplTextReport.h"

#include "model/AnaMathObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/DigObject.h"
#include "model/Exceptions.h"
#include "model/Module.h"
#include "model/NameDisplay.h"

#include "FailureText.h"
#include "ReportTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexa;
using namespace reporttest;

namespace {

// Both ids use the same kind, module and number as the VIN and MAC channels built below, so
// operands that use them resolve to the names Pressure and Flow.
const TChannelId PressureId = MakeChannelId(ctVIN, mtGJA, 1, 0);
const TChannelId FlowId = MakeChannelId(ctMAC, mtHVQ, 0, 0);

// Returns the channel as stored by the application, so the caller can still set its fields after
// ownership has moved.
TChannel* AddChannel(TApplInfo& appl, uint8_t kind, uint8_t moduleType, uint8_t moduleNumber, uint8_t number)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = moduleType;
    channel->ModuleNumber = moduleNumber;
    channel->Number = number;
    return appl.AddChannel(std::move(channel));
}

// Each call appends one step to the state-0 math list. Steps appear in the report in the order
// they were added, as A, B and C.
void AddMathStep(TChannel& channel, uint8_t op, TOperand a, TOperand b)
{
    auto step = std::make_unique<TAnaMathObject>();
    step->Operator = op;
    step->Operand1 = a;
    step->Operand2 = b;
    channel.List(0, oltAnaMath).Objects.push_back(std::move(step));
}

// Only Operand2, Operator2 and Operand3 are set. The report writes such an object as "(input name)
// op limit", with the limit scaled by 256, so 2560 shows as 10.00.
void AddComparison(TObjectListEntry& list, TChannelId input, uint8_t op, int32_t limit)
{
    auto object = std::make_unique<TDigObject>();
    object->Operand2 = {TOperand::okChannel, input};
    object->Operator2 = op;
    object->Operand3 = {TOperand::okConstant, limit};
    list.Objects.push_back(std::move(object));
}

// An HVQ and a GJA module, a VIN with alarms, a MAC with three steps and an
// IDC with two lists that hold objects.
void BuildSmallApplication(TApplInfo& appl)
{
    appl.Description = "Pump station";
    appl.Version = TVersion(1, 5);
    // The comment is stored as UTF-8. The golden test expects its ä as the single Windows-1252
    // byte E4.
    appl.Comment = "Test bench \xC3\xA4";
    appl.LatestChangeKeyId = "K-17";
    appl.LatestChangeKeyLabel = "Service";
    appl.LatestChangeDate = EncodeDateTime({2026, 3, 14, 9, 5, 7, 0});
    appl.Language1 = 0;
    appl.Language2 = 1;
    appl.DefaultLanguage = 1;

    TModule* master = appl.AddModule(MakeModuleId(mtHVQ, 0));
    // 3000000000 lies above the largest signed 32-bit value.
    master->SerialNumber = 3000000000u;
    master->HardwareVersion = TVersion(2, 1);
    master->SoftwareVersion = TVersion(5, 10);
    master->Name1 = "Master";
    master->Name2 = "Steuerung";
    master->PropertiesPinUsed = true;
    master->GsmPinUsed = false;
    master->CycleTime = 50;
    master->ErrorLogStopWhenFull = true;
    master->EventLogStopWhenFull = false;
    master->SmsEnabled = true;
    master->AllowAnswer = false;
    TModule* valves = appl.AddModule(MakeModuleId(mtGJA, 1));
    valves->SerialNumber = 12345;
    valves->HardwareVersion = TVersion(1, 0);
    valves->SoftwareVersion = TVersion(2, 30);
    valves->Name1 = "Valves";
    valves->Name2 = "Ventile";

    TChannel* vin = AddChannel(appl, ctVIN, mtGJA, 1, 0);
    vin->Name1 = "Pressure";
    vin->Name2 = "Druck";
    vin->Unit1 = "bar";
    vin->Unit2 = "kPa";
    vin->Min = 500;
    vin->Max = 4500;
    vin->ScaledMin = 0;
    // Values in 1/256 steps: ScaledMax 64000 is 250.00, ErrorValue -256 is -1.00, AlarmLow 2560 is
    // 10.00 and AlarmHigh 51200 is 200.00.
    vin->ScaledMax = 64000;
    vin->ErrorValue = -256;
    vin->AlarmLowOn = vin->AlarmHighOn = true;
    vin->AlarmLow = 2560;
    vin->AlarmHigh = 51200;
    vin->Filter = 3;

    TChannel* mac = AddChannel(appl, ctMAC, mtHVQ, 0, 0);
    mac->Name1 = "Flow";
    mac->Name2 = "Durchfluss";
    mac->Unit1 = mac->Unit2 = "l/min";
    // The first step's constant 384 is 1.50 and the third step's 512 is 2.00. The comma test looks
    // for these as "A: sin(1,50)" and "C: B + 2,00".
    AddMathStep(*mac, 1, {}, {TOperand::okConstant, 384});
    AddMathStep(*mac, 7, {TOperand::okStepResult, 0}, {TOperand::okChannel, PressureId});
    AddMathStep(*mac, 3, {TOperand::okStepResult, 1}, {TOperand::okConstant, 512});

    TChannel* idc = AddChannel(appl, ctIDC, mtHVQ, 0, 0);
    idc->Name1 = "Run";
    idc->Name2 = "Lauf";
    idc->DelayOn = 100;
    idc->DelayOff = 200;
    idc->Toggle = true;
    // Activating when Pressure exceeds 2560 (10.00). Blocking when the MAC channel Flow falls
    // below 1280 (5.00).
    AddComparison(idc->List(0, oltActivating), PressureId, coGreater, 2560);
    idc->List(0, oltBlocking).Combine = 0;
    AddComparison(idc->List(0, oltBlocking), FlowId, coLess, 1280);
}

std::string ReportBytes(const TApplInfo& appl)
{
    // The US locale gives points in numbers and the month/day/year date that the golden file
    // holds.
    TTextReport report(UsLocale());
    WriteReport(appl, report);
    return report.Bytes();
}

class ApplTextReportTest : public ::testing::Test {
protected:
    // NameDisplay is reset before each test, so a value set elsewhere cannot change how names
    // appear in these reports.
    void SetUp() override { NameDisplay = 0; }
    TempDir dir;
};

} // namespace

TEST_F(ApplTextReportTest, SmallApplicationMatchesTheGoldenFileByteForByte)
{
    TApplInfo appl;
    BuildSmallApplication(appl);
    const std::string path = dir.File("plant.txt");
    ExportText(appl, path, UsLocale());
    const std::string golden = ReadBytes(VEXA_REPORTS_GOLDEN_DIR "/SmallApplication.txt");
    // Stops early if the golden file is missing or empty, instead of comparing against nothing.
    ASSERT_FALSE(golden.empty());
    const std::string written = ReadBytes(path);
    EXPECT_EQ(SplitLines(written), SplitLines(golden));
    EXPECT_EQ(written, golden);
    // Windows-1252, no byte-order mark, CR LF after the last line too.
    EXPECT_NE(written.find("Comment=Test bench \xE4\r\n"), std::string::npos);
    // The report must begin with its own text, so no byte-order mark comes before "Application ".
    EXPECT_EQ(written.substr(0, 12), "Application ");
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
    // No two empty lines may follow one another anywhere in the report.
    EXPECT_EQ(written.find("\r\n\r\n\r\n"), std::string::npos);
}

// Under a comma locale every number of the report carries the comma, those in
// the objects' descriptions too; only versions keep their point and the date
// follows the locale's own form.
TEST_F(ApplTextReportTest, CommaLocaleWritesEveryNumberWithAComma)
{
    TApplInfo appl;
    BuildSmallApplication(appl);
    const std::string path = dir.File("plant.txt");
    ExportText(appl, path, TReportLocale(QLocale(QLocale::German, QLocale::Germany)));
    const std::vector<std::string> written = SplitLines(ReadBytes(path));
    const std::vector<std::string> golden = SplitLines(ReadBytes(VEXA_REPORTS_GOLDEN_DIR "/SmallApplication.txt"));
    ASSERT_EQ(written.size(), golden.size());
    for (size_t i = 0; i < golden.size(); ++i) {
        // Version lines keep their point and the date follows the German form, so these lines are
        // left out of the point-to-comma rule.
        if (golden[i].find("version=") != std::string::npos || golden[i].find("date and time=") != std::string::npos)
            continue;
        std::string expected = golden[i];
        // Turns each point between two digits into a comma. For example, "Alarm low=10.00" is
        // expected as "Alarm low=10,00".
        for (size_t p = 1; p + 1 < expected.size(); ++p)
            if (expected[p] == '.' && std::isdigit(static_cast<unsigned char>(expected[p - 1])) &&
                std::isdigit(static_cast<unsigned char>(expected[p + 1])))
                expected[p] = ',';
        EXPECT_EQ(written[i], expected) << "line " << i + 1;
    }
    // Lines from the objects' descriptions, which are built separately from the plain field lines.
    for (const char* line : {"  A: sin(1,50)", "  C: B + 2,00", "    (Pressure) > 10,00", "    (Flow) < 5,00"})
        EXPECT_NE(std::find(written.begin(), written.end(), line), written.end()) << line;
}

TEST_F(ApplTextReportTest, EmptyApplicationGivesTheNineHeaderLines)
{
    TApplInfo appl;
    appl.LatestChangeDate = EncodeDateTime({2025, 12, 1, 0, 0, 0, 0});
    // A default application shows version 0.00, language numbers 0 as English and default 0 as
    // Language 1. The set date prints in the US short form 12/1/25.
    const std::vector<std::string> expected = {
        "Application description=",
        "Application version=0.00",
        "Comment=",
        "Latest change, key id=",
        "Latest change, key label=",
        "Latest change, date and time=12/1/25",
        "Language 1=English",
        "Language 2=English",
        "Default language=Language 1",
    };
    EXPECT_EQ(SplitLines(ReportBytes(appl)), expected);
}

TEST_F(ApplTextReportTest, LinesOfAMultiLineTextEndInCarriageReturnAndLineFeed)
{
    TApplInfo appl;
    // The text mixes a bare LF and a CR LF. Both must become a single CR LF.
    appl.Comment = "Line one\nLine two\r\nLine three";
    const std::string bytes = ReportBytes(appl);
    const std::vector<std::string> lines = SplitLines(bytes);
    // Nine header lines, with the comment taking three of them instead of one.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[2], "Comment=Line one");
    EXPECT_EQ(lines[3], "Line two");
    EXPECT_EQ(lines[4], "Line three");
    // A CR already in the text must not be doubled by the CR LF that the report adds.
    EXPECT_EQ(bytes.find("\r\r"), std::string::npos);
}

TEST_F(ApplTextReportTest, HeaderLanguages)
{
    struct Case {
        uint8_t language1, language2, defaultLanguage;
        const char* line1;
        const char* line2;
        const char* defaultLine;
    };
    // Default language 0 gives Language 1, while both 1 and 7 give Language 2.
    const Case cases[] = {
        {0, 1, 0, "Language 1=English", "Language 2=German", "Default language=Language 1"},
        {1, 9, 1, "Language 1=German", "Language 2=Danish", "Default language=Language 2"},
        {4, 2, 7, "Language 1=Portugese", "Language 2=French", "Default language=Language 2"},
        // A language number outside the table (only in a damaged file).
        {10, 255, 0, "Language 1=?", "Language 2=?", "Default language=Language 1"},
    };
    for (const Case& c : cases) {
        TApplInfo appl;
        appl.Language1 = c.language1;
        appl.Language2 = c.language2;
        appl.DefaultLanguage = c.defaultLanguage;
        const std::vector<std::string> lines = SplitLines(ReportBytes(appl));
        // Any language values still give exactly the nine header lines.
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines[6], c.line1);
        EXPECT_EQ(lines[7], c.line2);
        EXPECT_EQ(lines[8], c.defaultLine);
    }
}

TEST_F(ApplTextReportTest, SavedLoadedAndExportedAgainGivesTheSameBytes)
{
    TApplInfo appl;
    BuildSmallApplication(appl);
    // Saving stamps the latest change; the report of the saved application is the reference.
    appl.SaveToFile(dir.File("plant.idt"));
    const std::string first = dir.File("first.txt");
    ExportText(appl, first, UsLocale());

    TApplInfo loaded;
    loaded.LoadFromFile(dir.File("plant.idt"), false);
    const std::string second = dir.File("second.txt");
    ExportText(loaded, second, UsLocale());
    // The round trip must keep every field that the report shows.
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
}

TEST_F(ApplTextReportTest, ExportLeavesTheApplicationUnchanged)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtGJA2, 0));
    // Channels 2 and 3 on one GJA2 module: 2 is the even partner of 3.
    TChannel* even = AddChannel(appl, ctCOUT, mtGJA2, 0, 2);
    TChannel* odd = AddChannel(appl, ctCOUT, mtGJA2, 0, 3);
    even->Dither = 180;
    odd->Dither = 90;
    appl.SaveToFile(dir.File("before.idt"));
    // Saved is set only after the save, so any change that the export made would show as the flag
    // cleared.
    appl.Saved = true;

    ExportText(appl, dir.File("report.txt"), UsLocale());

    // The odd channel reports the dither of its even partner ...
    const std::vector<std::string> lines = SplitLines(ReadBytes(dir.File("report.txt")));
    std::vector<std::string> dithers;
    for (const std::string& line : lines)
        if (line.rfind("  Dither=", 0) == 0)
            dithers.push_back(line);
    // Both channels print 180, the even channel's dither.
    EXPECT_EQ(dithers, (std::vector<std::string>{"  Dither=180", "  Dither=180"}));
    // ... without taking it over: the application is as it was.
    EXPECT_EQ(odd->Dither, 90);
    EXPECT_TRUE(appl.Saved);
    appl.SaveToFile(dir.File("after.idt"));
    // A save after the export must match the save before it byte for byte.
    EXPECT_EQ(ReadBytes(dir.File("after.idt")), ReadBytes(dir.File("before.idt")));
}

TEST_F(ApplTextReportTest, FailedWriteLeavesTheOldReportAndNoPartialFile)
{
    TApplInfo appl;
    BuildSmallApplication(appl);
    // Thirty-nine extra FP channels make the report larger than the 4096-byte limit set below.
    for (int i = 1; i < 40; ++i)
        AddChannel(appl, ctFP, mtHVQ, 0, static_cast<uint8_t>(i))->Name1 = "Parameter " + std::to_string(i);
    const std::string path = dir.File("report.txt");
    WriteBytes(path, "old report\r\n");

    // The disk is full after a few kilobytes.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG ("File too large") instead of
    // ending the process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string failure = FailureText<EWriteError>([&] { ExportText(appl, path, UsLocale()); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limits and signal are restored before the checks, so the reads and later tests are not cut
    // short.
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(failure, "Cannot save file \"" + path + "\". File too large.");
    EXPECT_EQ(ReadBytes(path), "old report\r\n");
    // The export must leave no temporary file next to the target.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"report.txt"})) << "a temporary file was left behind";
}

TEST_F(ApplTextReportTest, FailuresNameTheFileAndTheReason)
{
    TApplInfo appl;
    // The folder does not exist, so the file cannot be created.
    const std::string missing = dir.File("no-such-folder/report.txt");
    EXPECT_EQ(FailureText<EFileError>([&] { ExportText(appl, missing, UsLocale()); }),
              "Cannot save file \"" + missing + "\". No such file or directory.");

    const std::string readOnly = dir.File("locked.txt");
    WriteBytes(readOnly, "kept");
    ::chmod(readOnly.c_str(), 0444);
    // Mode 0444 makes the file read-only. The old bytes must stay untouched.
    EXPECT_EQ(FailureText<EFileError>([&] { ExportText(appl, readOnly, UsLocale()); }),
              "Cannot save file \"" + readOnly + "\". File is read-only.");
    EXPECT_EQ(ReadBytes(readOnly), "kept");
}
