#pragma once
// The simulator's main window for the fuzz targets of its files: one window
// per process (offscreen, its settings, cache and runtime folders in the
// scratch folder, no CAN interface, no office for the spreadsheet links) with a
// small application of every simulated module type open. Message boxes take
// their default answers; questions for an application code are cancelled. Shared by the libFuzzer targets and the corpus replay
// tests, which keep their own application object and window.

#include "FuzzScratchFile.h"

#include "desktop/SettingsStore.h"
#include "model/AppCodeEntry.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Identities.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"
#include "simulator/CanBinding.h"
#include "simulator/MainWindow.h"

#include <QApplication>
#include <QFile>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexafuzz {

// The application every window opens: a module of each simulated type (an
// HZ2 master's own inputs and outputs too) with inputs and outputs of each kind
// the panels show. Returns its path.
inline std::string WriteSimulatorApplication(const std::string& name)
{
    using namespace vexa;
    TApplInfo appl;
    appl.Description = "Fuzz";
    appl.Version = TVersion(1, 0);
    const std::vector<std::pair<uint8_t, uint8_t>> modules = {
        {mtHZ2, 0}, {mtGJA, 0}, {mtGJE, 1}, {mtNuv, 0}, {mtGJA2, 0}, {mtGJH, 0}, {mtGJF2, 0}};
    for (const auto& [type, number] : modules) {
        appl.AddModule(MakeModuleId(type, number));
        for (uint8_t kind : {uint8_t{ctVIN}, uint8_t{ctDIN}, uint8_t{ctFIN}, uint8_t{ctCOUT}, uint8_t{ctDOUT}}) {
            auto channel = std::make_unique<TChannel>(kind);
            channel->SetId(MakeChannelId(kind, type, number, 1));
            channel->Name1 = ChannelKindNames[kind];
            appl.AddChannel(std::move(channel));
        }
    }
    const std::string path = (ScratchFolder() / name).string();
    appl.SaveToFile(path);
    return path;
}

// Prepares the process for a simulator window: call before the application object.
inline void PrepareSimulatorEnvironment()
{
    const std::filesystem::path& root = ScratchFolder();
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Settings for a window without a bus and without an office.
inline void UseQuietSimulatorSettings()
{
    using namespace vexa;
    SetSettingsProgram(QStringLiteral("VEXAsimulate"));
    QSettings& settings = SettingsStore();
    settings.clear();
    settings.setValue(QStringLiteral("CAN/Plugin"), QStringLiteral("none"));
    settings.setValue(QStringLiteral("CAN/Interface"), QStringLiteral("none"));
    settings.setValue(QStringLiteral("Spreadsheet/Office"), QString());
    settings.setValue(QStringLiteral("Spreadsheet/Pipe"), QStringLiteral("vexa-fuzz-no-office"));
    sim::ReadCanSettings(settings);
    sim::CanActive = false;
    ProgramVersion.SetVersion(2, 5);
}

// The fuzz targets' window, made on first use with the application open
// (and with the application object, unless there is one).
inline vexa::sim::TMainWindow& FuzzSimulatorWindow()
{
    static vexa::sim::TMainWindow* window = [] {
        // A test program has made its application object (and its folders) already.
        if (!QCoreApplication::instance()) {
            PrepareSimulatorEnvironment();
            static int argc = 1;
            static char name[] = "vexa_fuzz";
            static char* argv[] = {name, nullptr};
            static QApplication application(argc, argv);
        }
        UseQuietSimulatorSettings();
        auto* made = new vexa::sim::TMainWindow();
        // Nobody enters application codes: a file of an unknown code is refused.
        vexa::InstallAppCodeEntry(nullptr);
        made->OpenSimulationFile(QString::fromStdString(WriteSimulatorApplication("fuzz.idt")), false);
        return made;
    }();
    return *window;
}

inline QByteArray ReadScratchBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vexafuzz
