#pragma once
// What the simulator's main-window tests share: the peer that hosts the test
// bus, what each case opens and closes, the bus the window starts on and the
// test program's main (private settings, cache and runtime folders,
// offscreen unless under a window manager, the CAN plug-ins quiet).

#include "CanBusPeer.h"
#include "ScriptedUserInteraction.h"
#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/ModuleTypes.h"
#include "model/TempPaths.h"
#include "simulator/CanBinding.h"
#include "simulator/DebugLog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace vexa::test {

// Before the first case: the simulator's settings, and the peer (the master
// module, or a bare peer of the bus) that hosts this program's bus before
// anything else opens one. False when the peer is not on the bus.
template <typename Peer>
[[nodiscard]] bool HostTestBus(std::unique_ptr<Peer>& peer)
{
    SetSettingsProgram(QStringLiteral("VEXAsimulate"));
    peer = std::make_unique<Peer>(TestBusUrl());
    return peer->Connected();
}

// The debug log in this program's private temporary folder; false when it
// does not open.
[[nodiscard]] inline bool OpenTestDebugLog()
{
    return sim::OpenDebugLog(QString::fromStdString(PrivateTempFolder()));
}

// Before each case: the user's answers scripted, and the debug log open.
[[nodiscard]] inline bool OpenCase(std::unique_ptr<ScriptedUserInteraction>& interaction)
{
    interaction = std::make_unique<ScriptedUserInteraction>();
    return OpenTestDebugLog();
}

// The texts of the debug log's lines in their order: without the time of a
// timed line, start lines whole, no empty line.
inline QStringList DebugLogLines()
{
    QFile file(sim::DebugLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        QString text = QString::fromUtf8(line).remove(QLatin1Char('\r'));
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0)
            text = text.mid(tab + 1);
        if (!text.isEmpty())
            lines << text;
    }
    return lines;
}

// After each case, once its windows are gone: the debug log closed, the bus
// interface let go and the scripted answers dropped.
inline void CloseCase(std::unique_ptr<ScriptedUserInteraction>& interaction)
{
    sim::CloseDebugLog();
    sim::CanBus().ResetInterface();
    interaction.reset();
}

// After the last case: the settings the cases wrote cleared and closed, and
// the peer that hosted the bus gone.
template <typename Peer>
void EndCases(std::unique_ptr<Peer>& peer)
{
    SettingsStore().clear();
    CloseSettingsStore();
    peer.reset();
}

// An application with a GJA at address 0, saved under `path`; the path.
inline QString SaveGjaApplication(const QString& path)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtGJA, 0));
    appl.SaveToFile(path.toStdString());
    return path;
}

// The settings store names the bus (plug-in, interface) that the next main
// window starts on; everything else in the store is cleared.
inline void UseBus(const QString& plugin, const QString& interfaceName)
{
    SettingsStore().clear();
    SettingsStore().setValue(QStringLiteral("CAN/Plugin"), plugin);
    SettingsStore().setValue(QStringLiteral("CAN/Interface"), interfaceName);
    sim::ReadCanSettings(SettingsStore());
    sim::CanActive = true;
}

inline void UseBus(const QString& interfaceName) { UseBus(QStringLiteral("virtualcan"), interfaceName); }

template <typename Test>
int RunSimWindowTest(int argc, char** argv)
{
    QTemporaryDir root;
    qputenv("XDG_CONFIG_HOME", QDir(root.path()).filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", QDir(root.path()).filePath(QStringLiteral("cache")).toUtf8());
    // A runtime folder of the program's own unless the test run gives one.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", root.path().toUtf8());
    // Offscreen, unless a test runs under a window manager on purpose
    // (tests/support/under-window-manager.sh).
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("VEXA_TEST_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.canbus.plugins.*=false"));
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace vexa::test

#define VEXA_SIM_WINDOW_TEST_MAIN(Test)                                                                        \
    int main(int argc, char** argv) { return vexa::test::RunSimWindowTest<Test>(argc, argv); }
