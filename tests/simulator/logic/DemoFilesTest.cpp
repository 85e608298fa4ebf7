// The demo files that the README has the user make (the simulator's gateway
// and its graph log, the emulator's measuring demo) show what a user's own
// files would: every application passes the application check, so Send is
// offered, without a warning of a text the master receives changed, and the
// graph log has the tool's default look and was recorded on a real day.

#include "EndsWithTest.h"
#include "TempDir.h"

#include "model/ApplInfo.h"
#include "model/DateTime.h"
#include "model/GraphInfo.h"
#include "model/MasterTextChanges.h"
#include "platform/protect/StartupKey.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace vexa;

namespace {

// Runs a program that writes demo files and ends.
void RunWriter(const QString& program, const QStringList& arguments)
{
    QProcess writer;
    test::EndWithThisProcess(writer);
    writer.start(program, arguments);
    ASSERT_TRUE(writer.waitForFinished(60000)) << program.toStdString();
    ASSERT_EQ(writer.exitStatus(), QProcess::NormalExit) << program.toStdString();
    ASSERT_EQ(writer.exitCode(), 0) << program.toStdString() << ": " << writer.readAllStandardError().toStdString();
}

// Every demo file the programs write into the folder.
std::vector<std::filesystem::path> WriteDemoFiles(const TempDir& dir)
{
    RunWriter(QStringLiteral(VEXA_SIM_DEMO_FILES_PROGRAM), {QString::fromStdString(dir.Path())});
    RunWriter(QStringLiteral(VEXA_MASTER_EMULATOR_PTY_PROGRAM),
              {QStringLiteral("--write-demo"), QString::fromStdString(dir.File("demo.idt"))});
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ErrorKinds(const TApplInfo& appl)
{
    std::string kinds;
    for (const TAppError& error : appl.Errors)
        kinds += std::to_string(error.Kind) + " ";
    return kinds;
}

} // namespace

TEST(DemoFiles, EveryDemoApplicationPassesTheCheck)
{
    // The user who sends is written into the application: one whose name the
    // master keeps, whatever this machine's account is called.
    SetStartupKeyId("engineer");
    SetStartupKeyLabel("Service engineer");
    TempDir dir;
    const std::vector<std::filesystem::path> files = WriteDemoFiles(dir);
    int checked = 0;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        TApplInfo appl;
        if (file.extension() == ".idt") {
            appl.LoadFromFile(file.string(), false);
        } else if (file.extension() == ".idl") {
            TGraphInfo log;
            log.ApplInfo = &appl;
            log.LoadFromFile(file.string(), false);
        } else {
            ADD_FAILURE() << "a demo file of an unknown kind";
            continue;
        }
        ASSERT_FALSE(appl.IsEmpty());
        appl.CheckApplication();
        EXPECT_TRUE(appl.Errors.empty()) << "errors of kinds " << ErrorKinds(appl);
        // Nor does the send warn of a text the master would receive changed.
        for (const TMasterTextChange& change : FindMasterTextChanges(appl))
            ADD_FAILURE() << change.Field << ": \"" << change.Text << "\" arrives as \"" << change.Received << "\"";
        ++checked;
    }
    // gateway.idt, the application inside crane-run.idl, demo.idt.
    EXPECT_EQ(checked, 3);
}

TEST(DemoFiles, TheDemoGraphLogHasTheToolsDefaultLook)
{
    TempDir dir;
    WriteDemoFiles(dir);
    TApplInfo appl;
    TGraphInfo log;
    log.ApplInfo = &appl;
    log.LoadFromFile(dir.File("crane-run.idl"), false);

    // The defaults of the tool's "Graph" settings.
    EXPECT_TRUE(log.ShowGrid);
    EXPECT_EQ(log.BackgroundColor, 0);
    EXPECT_EQ(log.GridColor, 0x8000);
    EXPECT_EQ(log.LineWidth, 1);
    EXPECT_EQ(log.ActiveLineWidth, 2);
    const std::array<int32_t, GraphSlotCount> colours = {0xFFFFFF, 0xFFFF00, 0xFF00FF, 0xFF0000, 0x00FFFF,
                                                        0x00FF00, 0x0000FF, 0xC0C0C0, 0x808080, 0x808000};
    EXPECT_EQ(log.ChannelColors, colours);
}

// The printout and the graph's readout show when the run was recorded: a day
// of this century, never the day count's origin (30 Dec 1899), and the same
// day each time the files are written.
TEST(DemoFiles, TheDemoGraphLogWasRecordedOnAFixedRealDay)
{
    std::array<TDateTime, 2> starts{};
    for (TDateTime& start : starts) {
        TempDir dir;
        WriteDemoFiles(dir);
        TApplInfo appl;
        TGraphInfo log;
        log.ApplInfo = &appl;
        log.LoadFromFile(dir.File("crane-run.idl"), false);
        start = log.StartTime;
    }
    const TDateTimeParts day = DecodeDateTime(starts[0]);
    const int thisYear =
        int(std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())).year());
    EXPECT_GE(day.Year, 2000);
    EXPECT_LE(day.Year, thisYear);
    EXPECT_EQ(starts[1], starts[0]);
}
