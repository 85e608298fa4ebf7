/*
 * Tests the simulator's runtime rules: the CAN interface probe, the CAN settings group, status-bar
 * sizes, hints and colours, the stored window place, the debug log and its size bound, the CAN
 * thread release limit and the single-instance lock. ReadCanSettings fills the globals
 * CanPluginName, CanInterfaceName and CanBaudRate, so the settings test sets them back before it
 * ends. The debug log is one open file at a time: OpenDebugLog starts it in a folder, Write calls
 * append to it, and CloseDebugLog ends it. Files go into QTemporaryDir folders, so nothing is left
 * behind between tests.
 */
#include "simulator/CanBinding.h"
#include "simulator/DebugLog.h"
#include "simulator/ProgramBody.h"
#include "simulator/SimWindowPlacement.h"
#include "simulator/SingleInstance.h"
#include "simulator/CanStart.h"
#include "simulator/StatusBarRules.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace vexa::sim {
namespace {

// Builds the list from Latin-1 literals, keeping order and duplicates.
QStringList Names(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list;
}

TEST(OpenCanInterfaceProbe, TheProbeOrder)
{
    // The configured name is tried first, then the scan from can0 upward, so can0 appears twice
    // when it is the configured name.
    const QStringList upTo3 = Names({"can0", "can0", "can1", "can2", "can3"});
    QStringList downTo3 = Names({"can0"});
    for (int n = 32; n >= 3; --n)
        downTo3 << QStringLiteral("can%1").arg(n);
    QStringList upAll = Names({"can7"});
    for (int n = 0; n <= 32; ++n)
        upAll << QStringLiteral("can%1").arg(n);

    const struct {
        const char* configured;
        std::set<QString> present;
        bool upward;
        const char* found;
        QStringList tried;
    } cases[] = {
        {"can0", {"can0"}, true, "can0", Names({"can0"})},
        {"can5", {"can0", "can5"}, true, "can5", Names({"can5"})},
        {"can0", {"can3"}, true, "can3", upTo3},
        {"can0", {"can3"}, false, "can3", downTo3},
        {"can7", {}, true, "can32", upAll},
        {"can0", {}, false, "can0", [] {
             QStringList all = Names({"can0"});
             for (int n = 32; n >= 0; --n)
                 all << QStringLiteral("can%1").arg(n);
             return all;
         }()},
    };
    for (const auto& c : cases) {
        QStringList tried;
        // Presence is answered from the case's set, and each name tried is recorded in order.
        const QString found = FindCanInterfaceName(
            QString::fromLatin1(c.configured), c.upward, [&](const QString& name) { return c.present.count(name) > 0; },
            &tried);
        EXPECT_EQ(found.toStdString(), c.found) << c.configured << (c.upward ? " up" : " down");
        EXPECT_EQ(tried, c.tried) << c.configured << (c.upward ? " up" : " down");
    }
}

TEST(CanSettings, TheGroupCanWithItsDefaults)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    // An empty settings file yields the defaults socketcan, can0 and 250000.
    ReadCanSettings(settings);
    EXPECT_EQ(CanPluginName.toStdString(), "socketcan");
    EXPECT_EQ(CanInterfaceName.toStdString(), "can0");
    EXPECT_EQ(CanBaudRate, 250000);
    settings.setValue(QStringLiteral("CAN/Plugin"), QStringLiteral("virtualcan"));
    settings.setValue(QStringLiteral("CAN/Interface"), QStringLiteral("tcp://127.0.0.1:4000/can0"));
    settings.setValue(QStringLiteral("CAN/BitRate"), 125000);
    ReadCanSettings(settings);
    EXPECT_EQ(CanPluginName.toStdString(), "virtualcan");
    EXPECT_EQ(CanInterfaceName.toStdString(), "tcp://127.0.0.1:4000/can0");
    EXPECT_EQ(CanBaudRate, 125000);
    // A bit rate that is not a number falls back to 250000.
    settings.setValue(QStringLiteral("CAN/BitRate"), QStringLiteral("fast"));
    ReadCanSettings(settings);
    EXPECT_EQ(CanBaudRate, 250000);
    // The globals are reset to the defaults, so tests that run later do not see this test's
    // values.
    CanPluginName = QStringLiteral("socketcan");
    CanInterfaceName = QStringLiteral("can0");
}

TEST(StatusBarRulesTest, PanelWidths)
{
    // The width stays at 110 up to 80 and is the argument plus 30 above it: 81 gives 111 and 200
    // gives 230.
    EXPECT_EQ(CanPanelWidth(50), 110);
    EXPECT_EQ(CanPanelWidth(80), 110);
    EXPECT_EQ(CanPanelWidth(81), 111);
    EXPECT_EQ(CanPanelWidth(200), 230);
    // The width is the window width minus the CAN panel minus 189, but never below 120: 767 - 110
    // - 189 = 468, and 430 - 120 - 189 = 121.
    EXPECT_EQ(HintPanelWidth(767, 110), 468);
    EXPECT_EQ(HintPanelWidth(400, 110), 120);
    EXPECT_EQ(HintPanelWidth(429, 120), 120);
    EXPECT_EQ(HintPanelWidth(430, 120), 121);
}

TEST(StatusBarRulesTest, HintsByPanel)
{
    EXPECT_EQ(ApplicationHint(true, true).toStdString(), "Application description.");
    EXPECT_EQ(ApplicationHint(false, true).toStdString(),
              "Application description. Application is protected by an application code.");
    EXPECT_EQ(ApplicationHint(false, false).toStdString(),
              "Application description. Application is not protected by an application code.");
    // Any positive count means traffic, zero means none, and a negative value means the handler
    // has ended.
    EXPECT_EQ(TrafficHint(5).toStdString(), "Incoming CAN traffic...");
    EXPECT_EQ(TrafficHint(0).toStdString(), "No CAN traffic.");
    EXPECT_EQ(TrafficHint(-1).toStdString(), "CAN handler has terminated. Please restart!");
}

TEST(StatusBarRulesTest, LightAndTrafficBar)
{
    const QColor face(0xF0, 0xF0, 0xF0);
    EXPECT_EQ(LightColour(CanRunning, face), QColor(0, 255, 0));
    EXPECT_EQ(LightColour(CanTimedOut, face), QColor(255, 255, 0));
    EXPECT_EQ(LightColour(CanStopped, face), face);
    // A lost connection that is opened again: an error, and a click stops it.
    EXPECT_EQ(LightColour(CanLost, face), QColor(255, 0, 0));
    // The light is drawn lowered in every state except stopped.
    EXPECT_TRUE(LightLowered(CanRunning));
    EXPECT_TRUE(LightLowered(CanTimedOut));
    EXPECT_FALSE(LightLowered(CanStopped));
    EXPECT_TRUE(LightLowered(CanLost));

    const struct {
        int level;
        QColor colour;
        int height;
    } bars[] = {{7, QColor(0, 255, 0), 7}, {200, QColor(0, 255, 0), 17}, {0, face, 17}, {-1, QColor(255, 0, 0), 17}};
    for (const auto& b : bars) {
        const TTrafficBar bar = TrafficBar(b.level, 17, face);
        EXPECT_EQ(bar.colour, b.colour) << b.level;
        EXPECT_EQ(bar.height, b.height) << b.level;
    }
}

// The stored place comes back as stored, also one beside the first screen or
// on none: the frame place brings the window onto a screen as it is shown.
TEST(SimWindowPlacementTest, DefaultsAndStoredPlacesAsStored)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    // Empty settings give state 0, place 0,0, height 560 and width 767.
    TSimWindowPlacement placement = ReadSimWindowPlacement(settings);
    EXPECT_EQ(placement.windowState, 0);
    EXPECT_EQ(placement.top, 0);
    EXPECT_EQ(placement.left, 0);
    EXPECT_EQ(placement.height, 560);
    EXPECT_EQ(placement.width, 767);

    // The fields are, in order, window state, top, left, height and width.
    placement = {2, 100, 200, 600, 800};
    WriteSimWindowPlacement(settings, placement);
    const TSimWindowPlacement read = ReadSimWindowPlacement(settings);
    EXPECT_EQ(read.windowState, 2);
    EXPECT_EQ(read.top, 100);
    EXPECT_EQ(read.left, 200);
    EXPECT_EQ(read.height, 600);
    EXPECT_EQ(read.width, 800);

    const struct {
        int top, left;
    } cases[] = {{60, 1150}, {5000, 30}, {-1, 30}, {30, -1500}, {1024, 1280}};
    for (const auto& c : cases) {
        WriteSimWindowPlacement(settings, {0, c.top, c.left, 560, 767});
        const TSimWindowPlacement p = ReadSimWindowPlacement(settings);
        EXPECT_EQ(p.top, c.top) << c.top << "," << c.left;
        EXPECT_EQ(p.left, c.left) << c.top << "," << c.left;
    }
}

TEST(DebugLogTest, StartLinesAndEventLines)
{
    // A fixed time keeps the start lines the same from run to run.
    const QDateTime when(QDate(2026, 12, 12), QTime(23, 5));
    const QStringList lines = DebugLogStartLines(QStringLiteral("5.00"), 17, when, QStringLiteral("Linux 6.1 #1 x86_64"),
                                                 CanDriverDescription(QStringLiteral("socketcan")));
    ASSERT_EQ(lines.size(), 3);
    // The version and the build number are joined as "5.00.17".
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("VEXAsimulate 5.00.17 started "))) << lines[0].toStdString();
    EXPECT_EQ(lines[1].toStdString(), "Linux 6.1 #1 x86_64");
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("CAN socketcan, Qt Serial Bus 6."))) << lines[2].toStdString();
    // With no system text and no driver text, only the first line is produced.
    EXPECT_EQ(DebugLogStartLines(QStringLiteral("5.00"), 1, when, QString(), QString()).size(), 1);

    QTemporaryDir folder;
    {
        // A file left from an earlier run must not survive OpenDebugLog.
        QFile old(folder.filePath(QString::fromLatin1(DebugLogFileName)));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("from the run before\r\n");
    }
    ASSERT_TRUE(OpenDebugLog(folder.path()));
    WriteDebugText(QStringLiteral("first"));
    WriteDebugLine(QStringLiteral("MainWin Creating"));
    // Unbuffered: the lines are on disk before the log is closed.
    QFile file(folder.filePath(QString::fromLatin1(DebugLogFileName)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    CloseDebugLog();
    EXPECT_FALSE(text.contains("run before"));
    // Lines end in "\r\n"; WriteDebugText writes the text alone, while WriteDebugLine puts a
    // number and a tab before it.
    const QList<QByteArray> parts = text.split('\n');
    ASSERT_GE(parts.size(), 2);
    EXPECT_EQ(parts[0], QByteArray("first\r"));
    const QList<QByteArray> event = parts[1].split('\t');
    ASSERT_EQ(event.size(), 2);
    bool isNumber = false;
    event[0].toInt(&isNumber);
    EXPECT_TRUE(isNumber);
    EXPECT_EQ(event[1], QByteArray("MainWin Creating\r"));
    // The log file must not be readable by group or others.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    // Without a log nothing happens.
    WriteDebugLine(QStringLiteral("lost"));
    EXPECT_EQ(BoolToText(true).toStdString(), "true");
    EXPECT_EQ(BoolToText(false).toStdString(), "false");
}

TEST(DebugLogTest, ALineThatWouldPassTheBoundIsLeftOutWithOneLastLineAndSoAreAllAfterIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(OpenDebugLog(folder.path()));
    const QString text(100, QLatin1Char('x'));
    // Twice the bound in 100-character lines, alternating between the two write calls, is more
    // than enough to reach the limit.
    const int lines = int(2 * MaxDebugLogBytes / text.size());
    for (int i = 0; i < lines; ++i)
        (i % 2 ? WriteDebugLine(text) : WriteDebugText(text));
    QFile file(folder.filePath(QString::fromLatin1(DebugLogFileName)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    CloseDebugLog();
    EXPECT_LE(written.size(), MaxDebugLogBytes);
    // The log must fill to within two lines, with 20 bytes each for the prefix and line end, of
    // its bound.
    EXPECT_GT(written.size(), MaxDebugLogBytes - 2 * (text.size() + 20)) << "the log is filled up to its bound";
    EXPECT_EQ(written.count(DebugLogFullText), 1);
    // DebugLogFullText appears exactly once, as the last event line.
    EXPECT_TRUE(written.endsWith(QByteArray("\t") + DebugLogFullText + "\r\n"));
    // Every line before the last is whole.
    const QList<QByteArray> kept = written.chopped(2).split('\n');
    for (qsizetype i = 0; i + 1 < kept.size(); ++i)
        ASSERT_TRUE(kept[i].endsWith(text.toLatin1() + '\r')) << i;

    // A new log has the whole room again.
    ASSERT_TRUE(OpenDebugLog(folder.path()));
    WriteDebugLine(text);
    QFile again(folder.filePath(QString::fromLatin1(DebugLogFileName)));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Reopening resets the count, so a single line does not trigger the full notice.
    EXPECT_FALSE(again.readAll().contains(DebugLogFullText));
    CloseDebugLog();
}

TEST(CanThreadRelease, LateAfter2000Ms)
{
    // 2000 ms itself is not late; only values above it are.
    EXPECT_FALSE(CanThreadReleaseLate(0));
    EXPECT_FALSE(CanThreadReleaseLate(2000));
    EXPECT_TRUE(CanThreadReleaseLate(2001));
}

TEST(SingleInstanceTest, ASecondLockIsRefusedAndTheFirstReleasedOnEnd)
{
    QTemporaryDir folder;
    auto first = std::make_unique<TSingleInstance>();
    ASSERT_TRUE(first->TryLock(folder.path()));
    TSingleInstance second;
    EXPECT_FALSE(second.TryLock(folder.path()));
    // Destroying the holder releases its lock, so a third instance can take it.
    first.reset();
    TSingleInstance third;
    EXPECT_TRUE(third.TryLock(folder.path()));
}

TEST(SingleInstanceTest, TheLockOfACrashedSimulatorIsTakenOver)
{
    QTemporaryDir folder;
    QProcess holder;
    // The helper program takes the lock in the given folder and then prints "locked".
    holder.start(QStringLiteral(VEXA_LOCK_HOLDER_PROGRAM), {folder.path()});
    // The wait allows up to 5000 ms for the helper's first output.
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    ASSERT_TRUE(holder.readAll().startsWith("locked"));
    TSingleInstance whileRunning;
    EXPECT_FALSE(whileRunning.TryLock(folder.path()));
    holder.kill();
    holder.waitForFinished(5000);
    // The lock file is still there after the kill, yet the lock can be taken, so the leftover file
    // alone does not block a new instance.
    EXPECT_TRUE(QFile::exists(folder.filePath(QString::fromLatin1(InstanceLockFileName))));
    TSingleInstance after;
    EXPECT_TRUE(after.TryLock(folder.path()));
}

} // namespace
} // namespace vexa::sim
