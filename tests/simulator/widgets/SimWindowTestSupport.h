#pragma once
// What the simulator's main-window tests share: the bus the window starts on
// and the test program's main (private settings, cache and runtime folders,
// offscreen, the CAN plug-ins quiet).

#include "desktop/SettingsStore.h"
#include "simulator/CanBinding.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

namespace vexa::test {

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.canbus.plugins.*=false"));
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace vexa::test

#define VEXA_SIM_WINDOW_TEST_MAIN(Test)                                                                        \
    int main(int argc, char** argv) { return vexa::test::RunSimWindowTest<Test>(argc, argv); }
