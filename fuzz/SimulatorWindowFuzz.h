#pragma once
// The simulator's main window for the fuzz targets of its files: a new window
// for every input (offscreen, its settings, cache and runtime folders in the
// scratch folder, no CAN interface, no office and no spreadsheet plug-in for
// the links) with a small application of every simulated module type open, so
// that an input read alone meets the same window as in the run that found it.
// Message boxes take their default answers; questions for an application code
// are cancelled. Shared by the libFuzzer targets and the corpus replay tests,
// which keep their own application object.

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
#include "platform/spreadsheet/OfficeSessionLoader.h"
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

// Settings for a window without a bus and without an office: the spreadsheet
// plug-in is looked for nowhere, so the links' office is never loaded.
inline void UseQuietSimulatorSettings()
{
    using namespace vexa;
    ::setenv(spreadsheet::PluginPathVariable, "", 1);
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

// A new window for the next input, with the application open; the window of
// the input before goes first, and the settings and the versions are set anew
// (the first call also makes the application object, unless there is one).
// The last window stays to the end of the process, as a program's would.
inline vexa::sim::TMainWindow& FreshSimulatorWindow()
{
    static const std::string application = [] {
        // A test program has made its application object (and its folders) already.
        if (!QCoreApplication::instance()) {
            PrepareSimulatorEnvironment();
            static int argc = 1;
            static char name[] = "vexa_fuzz";
            static char* argv[] = {name, nullptr};
            static QApplication qtApplication(argc, argv);
        }
        return WriteSimulatorApplication("fuzz.idt");
    }();
    static vexa::sim::TMainWindow* window = nullptr;
    delete window;
    // What the old window left to be deleted later goes with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UseQuietSimulatorSettings();
    window = new vexa::sim::TMainWindow();
    // Nobody enters application codes: a file of an unknown code is refused.
    vexa::InstallAppCodeEntry(nullptr);
    window->OpenSimulationFile(QString::fromStdString(application), false);
    return *window;
}

inline QByteArray ReadScratchBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vexafuzz
