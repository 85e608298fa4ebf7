#pragma once
// What the tool's widget tests share: private configuration and cache folders
// (set before anything reads them), a clean slate between tests, and a user
// interaction that records every message box and answers from a script.

#include "model/UserInteraction.h"
#include "tool/LastChanceHandler.h"
#include "tool/documents/BackupFile.h"
#include "desktop/SettingsStore.h"
#include "reports/SystemPrinters.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexa::test {

struct ShownMessage {
    std::string text;
    TMsgKind kind;
    unsigned buttons;
    int helpContext;
    int defaultButton;
};

// Records every box; questions take their answers from `answers` in order.
class ScriptedInteraction : public UserInteraction {
public:
    int ShowMessageBox(const std::string& text, TMsgKind kind, unsigned buttons, int helpContext,
                       int defaultButton) override
    {
        shown.push_back({text, kind, buttons, helpContext, defaultButton});
        if (OnShown)
            OnShown(text);
        // A box with one button has one answer; the script is for questions.
        if (answers.empty() || buttons == mbOK)
            return DefaultButtonResult(buttons, defaultButton);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void SetBusy(bool) override {}

    std::vector<ShownMessage> shown;
    std::deque<int> answers;
    // Called with each box's text while it is shown (the test acts as the user would).
    std::function<void(const std::string&)> OnShown;
};

// The printers the tool's print command learns in a test: a list of its own
// with a default printer, as a desktop has, that is no queue of any system (a
// queue's name holds no blank). So a test chooses its printer itself (the PDF
// file) and never prints on the machine's printers.
inline constexpr const char* TestDefaultPrinter = "Test laser (no queue)";
inline TSystemPrinters TestSystemPrinters()
{
    return {{QStringLiteral("Test plotter (no queue)"), QString::fromLatin1(TestDefaultPrinter)},
            QString::fromLatin1(TestDefaultPrinter)};
}

// The folders every test program of the tool runs in: set in main() before the
// application object exists, so the settings store, the private temporary
// folder and the peer sockets land inside them.
class ToolTestFolders {
public:
    ToolTestFolders()
    {
        qputenv("XDG_CONFIG_HOME", QDir(root_.path()).filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CACHE_HOME", QDir(root_.path()).filePath(QStringLiteral("cache")).toUtf8());
        // Offscreen, unless a test runs under a window manager on purpose
        // (tests/support/under-window-manager.sh).
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("VEXA_TEST_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
        // The peer sockets of the tools and simulators a test starts stay among themselves.
        const QString runtime = RuntimeFolder();
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        InstallSystemPrinters(TestSystemPrinters);
    }
    QString ConfigFolder() const { return QDir(root_.path()).filePath(QStringLiteral("config")); }
    QString RuntimeFolder() const { return QDir(root_.path()).filePath(QStringLiteral("runtime")); }

private:
    QTemporaryDir root_;
};

// Forgets every setting: the next start is a first start.
inline void EraseAllSettings()
{
    SettingsStore().clear();
    SettingsStore().sync();
    CloseSettingsStore();
}

// A first start of the tool that stays offline: no settings, a serial port
// that does not exist, no backup left by an earlier session.
inline void PrepareOfflineFirstStart(const QString& missingPort = QStringLiteral("/dev/vexa-no-such-port"))
{
    EraseAllSettings();
    SettingsStore().setValue("Communication/ComPort", missingPort);
    DeleteBackupFile();
}

// A fresh scripted interaction in place of the message boxes, for one test.
inline std::unique_ptr<ScriptedInteraction> InstallScriptedInteraction()
{
    auto interaction = std::make_unique<ScriptedInteraction>();
    InstallUserInteraction(interaction.get());
    return interaction;
}

// Takes the test's scripted interaction away again before it is freed.
inline void RemoveScriptedInteraction(std::unique_ptr<ScriptedInteraction>& interaction)
{
    InstallUserInteraction(nullptr);
    interaction.reset();
}

// The settings as another process would read them from disk.
inline std::unique_ptr<QSettings> SettingsOnDisk()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VEXA"),
                                       QStringLiteral("VEXAdevelop"));
}

} // namespace vexa::test

// main() of a tool test program: private folders, the tool's application object.
#define VEXA_TOOL_TEST_MAIN(TestClass)                           \
    int main(int argc, char** argv)                              \
    {                                                            \
        vexa::test::ToolTestFolders folders;                     \
        vexa::TToolApplication application(argc, argv);          \
        TestClass test;                                          \
        return QTest::qExec(&test, argc, argv);                  \
    }
