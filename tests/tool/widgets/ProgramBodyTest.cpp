// The development tool's start-up and shutdown, run in-process without a display
// and without a serial port.

#include "ToolTestEnvironment.h"

#include "FileWithMode.h"

#include "desktop/QtUserInteraction.h"
#include "link/AppCodeSettings.h"
#include "link/ComInterface.h"
#include "link/FakeLinkPort.h"
#include "linkui/AppCodesDlg.h"
#include "model/AppCodeCipher.h"
#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"
#include "model/AppCodeTable.h"
#include "model/ApplInfo.h"
#include "model/CodeTransform.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/NameDisplay.h"
#include "model/TempPaths.h"
#include "tool/documents/BackupFile.h"
#include "tool/documents/DocumentController.h"
#include "tool/CommandLine.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/MainWindowSettings.h"
#include "tool/ProgramBody.h"
#include "desktop/SplashForm.h"
#include "tool/StatusPanels.h"
#include "tool/ToolProperties.h"
#include "tool/measuring/Multimeter.h"
#include "editors/ChannelDlg.h"
#include "editors/NavigatorForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cstdlib>
#include <functional>

using namespace vexa;
using namespace vexa::test;

namespace {

// No serial port: the configured device does not exist.
// Unique per test process: the serial port layer takes a lock named after the
// device, which parallel runs would otherwise share.
const QString MissingPort = QStringLiteral("/nonexistent/ttyVEXA%1").arg(QCoreApplication::applicationPid());

// Builds start options with the given command-line arguments and everything else left at its
// default. Tests that need a fake link port set makeLinkPort on the result.
TStartOptions Options(const QStringList& arguments = {})
{
    TStartOptions options;
    options.arguments = arguments;
    return options;
}

// Every start without a port tells the user once, naming the device and where
// it is set, then runs offline.
void TakePortMessage(ScriptedInteraction& interaction)
{
    // The port message must have been recorded before the caller takes it.
    QVERIFY(!interaction.shown.empty());
    // A damaged code file is reported before it: the port message waits for the main window.
    if (interaction.shown.size() > 1 && interaction.shown.front().text.starts_with("The application code file"))
        std::swap(interaction.shown[0], interaction.shown[1]);
    // After the possible swap, the port message is at the front.
    const QString text = QString::fromStdString(interaction.shown.front().text);
    // The text must name the missing device followed by a period, and must say where the device is
    // set: the ComPort key of the Communication section in the settings file.
    QVERIFY2(text.startsWith(QStringLiteral("Port is missing: serial port ") + MissingPort + QLatin1Char('.')),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\"ComPort\" of the section \"Communication\" in ") +
                           SettingsFileName()),
             qPrintable(text));
    // The message is an error with an OK button only.
    QCOMPARE(interaction.shown.front().kind, mkError);
    QCOMPARE(interaction.shown.front().buttons, unsigned(mbOK));
    // The port message is removed from the record, so the caller's checks of shown see only the
    // boxes that came besides it.
    interaction.shown.erase(interaction.shown.begin());
    // Without a port, the global LinkOnline stays false.
    QVERIFY(!LinkOnline);
}

// Every caption a main window of the tool takes, in order.
class TitleWatcher : public QObject {
public:
    // The filter is installed on the whole application when the watcher is built and removed when
    // it is destroyed. Captions are therefore recorded only while it is in scope.
    explicit TitleWatcher(QStringList& captions) : captions_(captions) { qApp->installEventFilter(this); }
    ~TitleWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only title changes of main windows are recorded. Returning false lets every event go on
        // to its target.
        if (event->type() == QEvent::WindowTitleChange && qobject_cast<TMainWindow*>(watched))
            captions_ << static_cast<QWidget*>(watched)->windowTitle();
        return false;
    }

private:
    // This is a reference to the caller's list, which must outlive the watcher.
    QStringList& captions_;
};

// The application last sent: one master module, described as "Backup".
void WriteBackupFile()
{
    // The backup holds one module and the description "Backup". Later tests compare that
    // description to tell a backup-based document apart.
    TApplInfo backup;
    backup.AddModule(TModuleId(mtHVQ << 8));
    backup.SetDescription("Backup");
    // It is written where the start looks for a backup, so the start offers it.
    backup.SaveToFile(BackupFilePath().toStdString());
}

// The application code file in the settings folder.
QString AppCodesFilePath()
{
    // This is the code file name used in the settings folder the tests prepare.
    return QString::fromStdString(AppCodesFileName(SettingsFolder().toStdString()));
}

// At the end of the scope the code file at path is removed, and the copy of
// it kept as damaged.
auto RemoveCodeFilesAtEnd(const QString& path)
{
    // The path is captured by value. The guard runs when the scope ends, even when a QVERIFY
    // returns early. Removing a file that is not there simply does nothing.
    return qScopeGuard([path] {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".bad"));
    });
}

// Runs the code manager on the window, which is looked at, adds the code and
// saves with OK.
void RunManagerAdding(TMainWindow* window, const std::string& code,
                      const std::function<void(TAppCodesDlg&)>& look = {})
{
    // RunAppCodeManager shows the manager modally and blocks, so this zero-time timer fires inside
    // its loop. A failing QVERIFY here leaves only the lambda, and the mrOk comparison below then
    // fails.
    QTimer::singleShot(0, [code, look] {
        auto* manager = qobject_cast<TAppCodesDlg*>(QApplication::activeModalWidget());
        QVERIFY(manager);
        if (look)
            look(*manager);
        // The code is added and then confirmed with OK, which saves the list.
        manager->AddCode(code);
        manager->btnOk->click();
    });
    QCOMPARE(RunAppCodeManager(window), int(mrOk));
}

// After the code manager saved over a damaged code file at path: the file
// was kept as it was beside the new one (".bad"), and the new one reads
// whole with the codes.
void CheckKeptBesideSaved(const QString& path, const QByteArray& damaged, const std::vector<std::string>& codes)
{
    QFile kept(path + QStringLiteral(".bad"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The kept copy must equal the damaged bytes exactly.
    QCOMPARE(kept.readAll(), damaged);
    TAppCodeList saved;
    // LoadAppCodes reports success with an empty string, and the list must read back in the
    // expected order.
    QCOMPARE(LoadAppCodes(saved, SettingsFolder().toStdString(), AppCodePassText()), std::string());
    QCOMPARE(saved.Items(), codes);
}

} // namespace

// Each test starts from an offline first start whose configured port is MissingPort, with message
// boxes recorded by the script. Most tests start a TProgramBody, take the port message first,
// check their case, then call Finish.
class ProgramBodyTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // With the configured device missing, every start fails to open the port and reports it,
        // unless a test supplies makeLinkPort.
        PrepareOfflineFirstStart(MissingPort);
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup()
    {
        RemoveScriptedInteraction(interaction_);
    }

    void firstStartRunsOfflineAndStopsCleanly()
    {
        // The screen size is read first; the placement expectations below are derived from it.
        const QSize screen = QGuiApplication::primaryScreen()->size();
        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);

        TMainWindow* window = program.MainWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // Without arguments, the start has no reason to end at once, and no send was asked on the
        // command line.
        QVERIFY(!program.Ending());
        QVERIFY(!CommandLineSend);
        // No display name: the platform adds nothing to the window titles,
        // which name the program once ("VEXAdevelop - NoName.idt").
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        // Every window shows the program's icon.
        const QIcon icon = QApplication::windowIcon();
        // The icon must exist and offer 16, 32 and 48 pixel sizes. Each top-level window must use
        // the very same icon, compared by cache key.
        QVERIFY(!icon.isNull());
        for (int size : {16, 32, 48})
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        for (QWidget* shown : QApplication::topLevelWidgets())
            QCOMPARE(shown->windowIcon().cacheKey(), icon.cacheKey());
        // Offline: no port, and nothing asked or reported.
        QVERIFY(!window->StatusPanels()->Online());
        QVERIFY(interaction_->shown.empty());
        QCOMPARE(window->StatusPanels()->Message(), QStringLiteral("Welcome to VEXAdevelop"));
        QVERIFY(window->History().isEmpty());
        // The window starts with the empty document.
        QCOMPARE(window->DocumentKind(), 0);
        QCOMPARE(window->windowTitle(), QStringLiteral("VEXAdevelop - NoName.idt"));
        QCOMPARE(window->CurrentChannelId(), -1);
        // There are only two tabs, because the empty document has no module pages.
        QCOMPARE(window->PageControl()->count(), 2);
        QCOMPARE(window->PageControl()->tabText(0), QStringLiteral("System overview"));
        QCOMPARE(window->PageControl()->tabText(1), QStringLiteral("Graph"));
        // The splash is shown because Splash/DontShow was never set.
        QVERIFY(window->Splash());
        QVERIFY(window->Splash()->isVisible());
        // The table holds one entry even without a code file. The long-codes test shows that slot
        // 0 holds an empty transform.
        QCOMPARE(AppCodeTable.AppCodeCount(), 1);

        // The window opens at the top right, 700 wide (or the screen width), at
        // most 800 high, its whole frame on the screen.
        const TWindowPlacement placement = window->CurrentPlacement();
        QCOMPARE(placement.windowState, int(wsNormal));
        QCOMPARE(placement.top, 0);
        // For example, on a 1920 × 1080 screen the width is 700 and the height is min(800, 1050) =
        // 800. The left edge is 1920 minus the frame width, never below 0.
        QCOMPARE(placement.width, std::min(700, screen.width()));
        QCOMPARE(placement.left, std::max(0, screen.width() - window->windowHandle()->frameGeometry().width()));
        QCOMPARE(placement.height, std::min(800, screen.height() - 30));

        // Closing the window ends the event loop; the settings are then on disk.
        QTimer::singleShot(0, window, [window] { window->close(); });
        QCOMPARE(program.RunEventLoop(), 0);
        QVERIFY(window->Closing());
        program.Finish();
        // After Finish, the program no longer has a main window.
        QVERIFY(!program.MainWindow());

        // SettingsOnDisk reads the file itself, so these values were really written at the end,
        // not only kept in memory.
        const auto settings = SettingsOnDisk();
        QCOMPARE(settings->value("MainWindow/WindowState").toInt(), 0);
        QCOMPARE(settings->value("MainWindow/Top").toInt(), 0);
        QCOMPARE(settings->value("MainWindow/Left").toInt(), placement.left);
        QCOMPARE(settings->value("MainWindow/Width").toInt(), placement.width);
        QCOMPARE(settings->value("MainWindow/Height").toInt(), placement.height);
        QCOMPARE(settings->value("Splash/DontShow").toBool(), false);
        QCOMPARE(settings->value("Block/AutoStart").toBool(), true);
        // The folders default to the one the program was started in, kept absolute.
        QCOMPARE(settings->value("Paths/FilePath").toString(), QDir::currentPath() + QLatin1Char('/'));
        QCOMPARE(settings->value("Paths/omKTFilePath").toString(), QDir::currentPath() + QLatin1Char('/'));
        // No file was opened, so no history group is written.
        QVERIFY(!settings->childGroups().contains(QStringLiteral("HistoryList")));
        QVERIFY(interaction_->shown.empty());
    }

    void busyPortIsReportedAndTheProgramRunsOffline()
    {
        TVirtualClock clock;
        TStartOptions options = Options();
        // The factory replaces the serial port with a fake whose open reports Busy. The configured
        // name is still MissingPort, as the message shows.
        options.makeLinkPort = [&clock] {
            auto port = std::make_unique<TFakeLinkPort>(clock);
            port->SetOpenResult(TPortOpenResult::Busy);
            return port;
        };
        TProgramBody program(std::move(options));
        program.Start();
        // Only one box is shown: the busy message takes the place of the missing-port message, so
        // TakePortMessage does not apply.
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QVERIFY(QString::fromStdString(interaction_->shown[0].text)
                    .startsWith("Serial port " + MissingPort +
                                " is already open. Please close the program that is using the port or use another "
                                "port.\n\nChoose the port in File > \"Properties...\""));
        QVERIFY(!LinkOnline);
        QVERIFY(!program.MainWindow()->StatusPanels()->Online());
        // The global ComInterface is the window's link while the program runs, and Finish clears
        // it.
        QCOMPARE(ComInterface, program.MainWindow()->Link());
        program.Finish();
        QVERIFY(!ComInterface);
    }

    void openPortShowsOnlineAndClosesAtExit()
    {
        TVirtualClock clock;
        TFakeLinkPort* port = nullptr;
        TStartOptions options = Options();
        // The factory keeps a raw pointer to the port it makes, so the test can close and reopen
        // it. The program owns the port.
        options.makeLinkPort = [&clock, &port] {
            auto made = std::make_unique<TFakeLinkPort>(clock);
            port = made.get();
            return made;
        };
        TProgramBody program(std::move(options));
        program.Start();
        QVERIFY(interaction_->shown.empty());
        QVERIFY(LinkOnline);
        TMainWindow* window = program.MainWindow();
        QVERIFY(window->StatusPanels()->Online());
        // The lamp follows the port.
        port->Close();
        QVERIFY(!window->StatusPanels()->Online());
        QString failure;
        // failure would receive the reason if the open failed; it is not checked here.
        port->Open(failure);
        QVERIFY(window->StatusPanels()->Online());
        window->close();
        program.Finish();
        QVERIFY(!ComInterface);
        QVERIFY(!LinkOnline);
    }

    void splashIsSkippedWhenTheUserSaidSo()
    {
        // Written as another program might write a boolean: the start must not rewrite it.
        SettingsStore().setValue("Splash/DontShow", "1");
        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        QVERIFY(!program.MainWindow()->Splash());
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TSplashForm*>(window));
        program.Finish();
        // The stored value is still the string "1", so the start read it as true without writing
        // it back as a boolean.
        QCOMPARE(SettingsOnDisk()->value("Splash/DontShow").toString(), QStringLiteral("1"));
    }

    // "TextMode" chooses the names shown from the start (only its low byte counts).
    void namesFollowTheTextModeFromTheStart()
    {
        // 258 is 0x0102. Only its low byte, 2, counts, so NameDisplay must become 2.
        SettingsStore().setValue("Properties/TextMode", 258);
        // NameDisplay is a global. It is cleared before the start, so the 2 can only come from the
        // start, and after, so later tests begin from 0.
        NameDisplay = 0;
        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        QCOMPARE(int(NameDisplay), 2);
        program.Finish();
        NameDisplay = 0;
    }

    void splashIsCentredOverTheSavedWindow()
    {
        // The fields are state, top, left, height and width, as the maximised test's stored keys
        // show: here top 10, left 20, height 450, width 700.
        WriteWindowPlacement({wsNormal, 10, 20, 450, 700});
        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        TSplashForm* splash = program.MainWindow()->Splash();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        // 20 + 700 / 2 - 600 / 2 = 70; 10 + 450 / 2 - 350 / 2 = 60.
        QCOMPARE(splash->pos(), QPoint(70, 60));
        program.Finish();
    }

    void splashStaysOnTopAsThePropertySays_data()
    {
        QTest::addColumn<QVariant>("alwaysOnTop");
        QTest::addColumn<bool>("staysOnTop");
        // When the setting is absent, the splash still stays on top.
        QTest::newRow("default") << QVariant() << true;
        QTest::newRow("on") << QVariant(true) << true;
        QTest::newRow("off") << QVariant(false) << false;
    }

    void splashStaysOnTopAsThePropertySays()
    {
        QFETCH(QVariant, alwaysOnTop);
        QFETCH(bool, staysOnTop);
        // Only rows with a value write the setting; the default row leaves it absent.
        if (alwaysOnTop.isValid())
            SettingsStore().setValue("Properties/AlwaysOnTop", alwaysOnTop);
        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        QVERIFY(program.MainWindow()->Splash());
        QCOMPARE(program.MainWindow()->Splash()->windowFlags().testFlag(Qt::WindowStaysOnTopHint), staysOnTop);
        program.Finish();
    }

    // This reuses the three rows: absent, on and off.
    void satellitesFollowTheStoredSettingFromTheStart_data() { splashStaysOnTopAsThePropertySays_data(); }

    void satellitesFollowTheStoredSettingFromTheStart()
    {
        QFETCH(QVariant, alwaysOnTop);
        QFETCH(bool, staysOnTop);
        if (alwaysOnTop.isValid())
            SettingsStore().setValue("Properties/AlwaysOnTop", alwaysOnTop);
        // A new process: nothing read yet.
        ToolProperties = {};
        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        TMainWindow* main = program.MainWindow();
        // The four satellite windows are the measuring form, the navigator, the channel editor and
        // the program's communication info dialog. Each must already have a native window.
        const QList<QWidget*> satellites{main->MeasureForm(), main->Navigator(), main->ChannelDlg(),
                                         program.CommInfoDlg()};
        for (QWidget* satellite : satellites) {
            QVERIFY(satellite && satellite->windowHandle());
            // On: a tool window of the main window; off: a window of its own.
            QCOMPARE(satellite->windowType() != Qt::Window, staysOnTop);
            QCOMPARE(satellite->windowHandle()->transientParent(), staysOnTop ? main->windowHandle() : nullptr);
            // In neither case does a satellite carry the stay-on-top hint itself.
            QVERIFY(!satellite->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
        program.Finish();
    }

    void savedPlacementIsKeptOnTheDesktop_data()
    {
        QTest::addColumn<int>("savedTop");
        QTest::addColumn<int>("savedLeft");
        QTest::addColumn<int>("expectedTop");
        QTest::addColumn<int>("expectedLeft");
        // A top of 5000 lies below the desktop and becomes 0. The left edge, 20, is kept.
        QTest::newRow("below the desktop") << 5000 << 20 << 0 << 20;
        QTest::newRow("wholly left of it") << 10 << -800 << 10 << 0;
        // Its whole frame comes onto the screen.
        QTest::newRow("partly left of it") << 10 << -600 << 10 << 0;
        QTest::newRow("on it") << 40 << 30 << 40 << 30;
    }

    void savedPlacementIsKeptOnTheDesktop()
    {
        QFETCH(int, savedTop);
        QFETCH(int, savedLeft);
        QFETCH(int, expectedTop);
        QFETCH(int, expectedLeft);
        WriteWindowPlacement({wsNormal, savedTop, savedLeft, 450, 700});
        // The store is closed after writing, so the start reads the placement back from the file.
        CloseSettingsStore();

        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        const TWindowPlacement placement = program.MainWindow()->CurrentPlacement();
        QCOMPARE(placement.top, expectedTop);
        QCOMPARE(placement.left, expectedLeft);
        QCOMPARE(placement.width, 700);
        QCOMPARE(placement.height, 450);
        program.Finish();
    }

    void maximisedWindowStoresItsNormalRectangle()
    {
        WriteWindowPlacement({wsMaximized, 30, 20, 400, 500});
        CloseSettingsStore();
        {
            TProgramBody program(Options());
            program.Start();
            TakePortMessage(*interaction_);
            // The window starts maximised, as the stored state says.
            QVERIFY(program.MainWindow()->isMaximized());
            program.MainWindow()->close();
            program.Finish();
        }
        {
            const auto settings = SettingsOnDisk();
            // The maximised state is stored as 2, together with the normal rectangle: top 30, left
            // 20, height 400, width 500, not the size of the screen.
            QCOMPARE(settings->value("MainWindow/WindowState").toInt(), 2);
            QCOMPARE(settings->value("MainWindow/Top").toInt(), 30);
            QCOMPARE(settings->value("MainWindow/Left").toInt(), 20);
            QCOMPARE(settings->value("MainWindow/Height").toInt(), 400);
            QCOMPARE(settings->value("MainWindow/Width").toInt(), 500);
        }
        // A maximised window closed from normal size: back to normal at the next start.
        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        TMainWindow* window = program.MainWindow();
        QVERIFY(window->isMaximized());
        window->showNormal();
        // After showNormal, the window takes the stored normal rectangle again.
        QCOMPARE(window->CurrentPlacement(), (TWindowPlacement{wsNormal, 30, 20, 400, 500}));
        program.Finish();
        // Closed from normal size, the window stores the normal state again.
        QCOMPARE(SettingsOnDisk()->value("MainWindow/WindowState").toInt(), 0);
    }

    void longCodesStayKnownButOutOfTheTable()
    {
        TAppCodeList codes;
        // Twenty-five short codes plus one 16-character code gives 26 codes in the file.
        for (int i = 0; i < 25; ++i)
            codes.Add("code-" + std::to_string(i));
        const std::string longCode = "sixteen-chars-xx";
        QCOMPARE(longCode.size(), size_t(16));
        codes.Add(longCode);
        SaveAppCodes(codes, SettingsFolder().toStdString());

        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        QCOMPARE(KnownAppCodes.Count(), size_t(26));
        QVERIFY(KnownAppCodes.Contains(longCode));
        // The table holds 20 entries: the empty slot 0 plus code-0 to code-18 in slots 1 to 19.
        // The remaining short codes and the long code are known but not in the table.
        QCOMPARE(AppCodeTable.AppCodeCount(), 20);
        QCOMPARE(AppCodeTable.CurrentAppCode(), 0);
        QVERIFY(AppCodeTable.Slot(0) == TAppCodeTransform{});
        QVERIFY(AppCodeTable.Slot(1) == MakeCodeTransform("code-0"));
        QVERIFY(AppCodeTable.Slot(19) == MakeCodeTransform("code-18"));
        QVERIFY(!AppCodeTable.HoldsTransform(MakeCodeTransform(longCode)));
        program.Finish();
        // The code file is removed so that later starts run without it.
        QFile::remove(AppCodesFilePath());
    }

    void damagedCodeFileIsReportedAndStartGoesOn()
    {
        // An entry that cannot be deciphered beside a good one: the good code is
        // known, the file and the entry are named, and the file is kept until
        // the code manager saves the codes.
        QDir().mkpath(SettingsFolder());
        const QString path = AppCodesFilePath();
        // Count says 2. Entry A cannot be deciphered, and entry B is "Kran-7" encrypted with the
        // pass text.
        const QByteArray damaged = QByteArray("[Application codes]\nCount=2\nA=!!!notbase64***\nB=")
                                   + QByteArray::fromStdString(EncryptText("Kran-7", AppCodePassText())) + "\n";
        const auto removeFiles = RemoveCodeFilesAtEnd(path);
        // The file is written with mode 0600, readable and writable by the owner only.
        QVERIFY(WriteFileWithMode(path.toStdString(), damaged.toStdString(), 0600));

        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        QVERIFY(program.MainWindow()->isVisible());
        // After the port message, exactly one box is left: the warning about key A.
        QCOMPARE(interaction_->shown.size(), size_t(1));
        const QString text = QString::fromStdString(interaction_->shown[0].text);
        QVERIFY2(text.startsWith(QStringLiteral("The application code file \"%1\" holds entries that cannot be "
                                                "deciphered (key A);").arg(path)),
                 qPrintable(text));
        QCOMPARE(interaction_->shown[0].kind, mkWarning);
        QCOMPARE(KnownAppCodes.Items(), std::vector<std::string>{"Kran-7"});
        // The table holds two entries: the empty slot 0 and Kran-7 in slot 1.
        QCOMPARE(AppCodeTable.AppCodeCount(), 2);
        QVERIFY(AppCodeTable.Slot(1) == MakeCodeTransform("Kran-7"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The start did not rewrite the damaged file.
            QCOMPARE(file.readAll(), damaged);
        }

        // The manager saves the codes it was given, one more among them.
        RunManagerAdding(program.MainWindow(), "Kran-8");
        program.Finish();
        CheckKeptBesideSaved(path, damaged, {"Kran-7", "Kran-8"});
        // The kept copy must not be readable or writable by the group or by others.
        QCOMPARE(QFile::permissions(path + QStringLiteral(".bad"))
                     & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // A "Count" line that says fewer codes than the file holds (or more, or
    // none, or no number): every code is known, the file is named once, and
    // the code manager's save keeps every one of them and the file as it was.
    void aDamagedCodeCountCostsNoCodeThroughTheManager()
    {
        QDir().mkpath(SettingsFolder());
        const QString path = AppCodesFilePath();
        const std::vector<std::string> codes = {"Kran-1", "Kran-2", "Kran-3", "Kran-4"};
        // The file uses CRLF line endings and says Count=2 while four entries follow, keyed by
        // AppCodeKey.
        QByteArray damaged = "[Application codes]\r\nCount=2\r\n";
        for (size_t i = 0; i < codes.size(); ++i)
            damaged += QByteArray::fromStdString(AppCodeKey(i) + "=" + EncryptText(codes[i], AppCodePassText())) + "\r\n";
        const auto removeFiles = RemoveCodeFilesAtEnd(path);
        QVERIFY(WriteFileWithMode(path.toStdString(), damaged.toStdString(), 0600));

        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        QCOMPARE(interaction_->shown.size(), size_t(1));
        // The warning gives both numbers, 4 entries against a count of 2, and names the file and
        // its future ".bad" copy.
        QCOMPARE(QString::fromStdString(interaction_->shown[0].text),
                 QStringLiteral("The application code file \"%1\" holds 4 entries, but its count of codes says 2; "
                                "every entry is read. The file is left as it is; when codes are saved, it is first "
                                "kept as \"%1.bad\".")
                     .arg(path));
        QCOMPARE(KnownAppCodes.Items(), codes);

        RunManagerAdding(program.MainWindow(), "Kran-5", [](TAppCodesDlg& manager) {
            // The manager counts the four entries read, not the 2 the file says.
            QCOMPARE(manager.lblCount->text(), QStringLiteral("Count: 4"));
        });
        program.Finish();
        // All four old codes survive the save, with Kran-5 appended.
        CheckKeptBesideSaved(path, damaged, {"Kran-1", "Kran-2", "Kran-3", "Kran-4", "Kran-5"});
    }

    void damagedSettingsFileIsNamedOnceAndKept()
    {
        // The settings of this start: no port, then a line that cannot be read.
        CloseSettingsStore();
        const QString path = SettingsFileName();
        CloseSettingsStore();
        QByteArray damaged = "[Communication]\nComPort=" + MissingPort.toUtf8() + "\n\x01\x02\x03 garbage\n";
        // The next tests start from sound settings whatever happens here.
        const auto removeDamaged = qScopeGuard([&] {
            // The store is closed before the damaged file is deleted, so the next test opens fresh
            // settings.
            CloseSettingsStore();
            QFile::remove(path);
        });
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged);
        }
        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        QCOMPARE(interaction_->shown.size(), size_t(1));
        const QString text = QString::fromStdString(interaction_->shown[0].text);
        QVERIFY2(text.contains(QStringLiteral("\"%1\" holds lines that cannot be read (line 3)").arg(path)),
                 qPrintable(text));
        QCOMPARE(interaction_->shown[0].kind, mkWarning);
        program.Finish();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Finish left the damaged file exactly as it was written.
        QCOMPARE(file.readAll(), damaged);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ending");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << QStringList{} << false << QString();
        // /send with no file neither ends the start nor shows a box.
        QTest::newRow("/send alone") << QStringList{"/send"} << false << QString();
        // The arguments after /send are joined with spaces into one path: "/nowhere/My" and
        // "Apps/test.idt" give "/nowhere/My Apps/test.idt". The start then ends.
        QTest::newRow("/send file") << QStringList{"/send", "/nowhere/My", "Apps/test.idt"} << true
                                    << "Cannot find file: /nowhere/My Apps/test.idt";
        // The upper-case "/SEND" is not taken as the switch. The whole line, "/SEND x.idt", is
        // taken as a file name.
        QTest::newRow("/SEND is a file") << QStringList{"/SEND", "x.idt"} << false
                                         << "Cannot find file: /SEND x.idt";
        QTest::newRow("file") << QStringList{"/nowhere/plan.idt"} << false
                              << "Cannot find file: /nowhere/plan.idt";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ending);
        QFETCH(QString, message);

        TProgramBody program(Options(arguments));
        program.Start();
        TakePortMessage(*interaction_);
        QCOMPARE(program.Ending(), ending);
        // CommandLineSend is set exactly when the start ends, in every row.
        QCOMPARE(CommandLineSend, ending);
        if (message.isEmpty()) {
            QVERIFY(interaction_->shown.empty());
        } else {
            QCOMPARE(interaction_->shown.size(), size_t(1));
            QCOMPARE(QString::fromStdString(interaction_->shown[0].text), message);
            QCOMPARE(interaction_->shown[0].kind, mkError);
            QCOMPARE(interaction_->shown[0].buttons, unsigned(mbOK));
            QCOMPARE(interaction_->shown[0].defaultButton, 2);
        }
        // The loop returns 1 here, against 0 after a normal close.
        if (ending) {
            // The event loop ends as soon as it starts, saying that nothing was sent.
            QCOMPARE(program.RunEventLoop(), 1);
        }
        program.Finish();
    }

    void backupFileIsOfferedAndDeletedAtExit()
    {
        WriteBackupFile();
        // The offer is answered No. The backup must still exist while the program runs, and Finish
        // deletes it.
        interaction_->answers = {mrNo};
        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        QCOMPARE(interaction_->shown.size(), size_t(1));
        const ShownMessage& offer = interaction_->shown[0];
        QCOMPARE(offer.text, std::string(BackupOfferText));
        QCOMPARE(offer.kind, mkConfirmation);
        QCOMPARE(offer.buttons, unsigned(mbYes | mbNo));
        QCOMPARE(offer.helpContext, 0);
        QCOMPARE(offer.defaultButton, 2);
        QVERIFY(BackupFileExists());
        program.Finish();
        QVERIFY(!BackupFileExists());
    }

    void backupFileAcceptedIsANewDocumentWhoseSaveSurvivesTheExit()
    {
        WriteBackupFile();
        interaction_->answers = {mrYes};
        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        QCOMPARE(interaction_->shown.size(), size_t(1));
        TMainWindow* window = program.MainWindow();
        QVERIFY(window->isVisible());
        // The backup's application, as a new document that is not saved yet.
        QCOMPARE(window->DocumentKind(), 1);
        QCOMPARE(window->ApplInfo().Description, std::string("Backup"));
        QVERIFY(!window->ApplInfo().Saved);
        QCOMPARE(window->windowTitle(), QStringLiteral("VEXAdevelop - NoName.idt"));
        QVERIFY(window->History().isEmpty());

        // Save asks for a name; the file saved there outlives the normal exit.
        QTemporaryDir folder;
        const QString saved = folder.filePath(QStringLiteral("Crane.idt"));
        std::vector<std::string> offered;
        // The hook takes the place of the save dialog. It records the name offered and returns the
        // path to save under.
        window->Documents().Hooks.chooseFileToSave = [&](TSaveDialogState& state) -> std::optional<std::string> {
            offered.push_back(state.fileName);
            return saved.toStdString();
        };
        window->miSaveClick();
        // The new document offers NoName.idt as its name.
        QCOMPARE(offered, std::vector<std::string>{"NoName.idt"});
        QCOMPARE(window->DocumentKind(), 2);
        QCOMPARE(window->windowTitle(), QStringLiteral("VEXAdevelop - ") + saved);
        window->close();
        program.Finish();
        // The backup is gone after Finish, but the saved file stays and reads back with the
        // backup's description. It also heads the history.
        QVERIFY(!BackupFileExists());
        QVERIFY(QFile::exists(saved));
        TApplInfo reread;
        reread.LoadFromFile(saved.toStdString(), false);
        QCOMPARE(reread.Description, std::string("Backup"));
        const auto settings = SettingsOnDisk();
        QCOMPARE(settings->value("HistoryList/File0").toString(), saved);
    }

    void rememberedFolderIsWhereTheFileDialogsStart()
    {
        QTemporaryDir folder;
        SettingsStore().setValue("Paths/FilePath", folder.path());
        TProgramBody program(Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        // The folder is expected with a trailing slash, although it was stored without one.
        const std::string expected = (folder.path() + QLatin1Char('/')).toStdString();
        std::vector<std::string> openFolders;
        window->Documents().Hooks.chooseFileToOpen = [&](const std::string& start) -> std::optional<std::string> {
            openFolders.push_back(start);
            // Returning nullopt cancels each dialog, so nothing is opened or saved; only the
            // starting folders are recorded.
            return std::nullopt;
        };
        std::vector<std::string> saveFolders;
        window->Documents().Hooks.chooseFileToSave = [&](TSaveDialogState& state) -> std::optional<std::string> {
            saveFolders.push_back(state.initialFolder);
            return std::nullopt;
        };
        window->miOpenClick();
        window->miSaveAsClick();
        QCOMPARE(openFolders, std::vector<std::string>{expected});
        QCOMPARE(saveFolders, std::vector<std::string>{expected});
        program.Finish();
        QCOMPARE(SettingsOnDisk()->value("Paths/FilePath").toString(), folder.path() + QLatin1Char('/'));
    }

    void theBackupFileNeverNamesTheDocument()
    {
        WriteBackupFile();
        TProgramBody program(Options());
        // The answer is set before Start, so the backup offer during the start gets No.
        interaction_->answers = {mrNo};
        program.Start();
        TMainWindow* window = program.MainWindow();
        // However it is reached (recent files, a drop, the command line).
        window->OpenFile(BackupFilePath());
        QCOMPARE(window->DocumentKind(), 1);
        QCOMPARE(window->ApplInfo().Description, std::string("Backup"));
        QCOMPARE(window->windowTitle(), QStringLiteral("VEXAdevelop - NoName.idt"));
        program.Finish();
    }

    void startUpBoxesHaveTheMainWindowAsParentAndNoSplashAboveThem()
    {
        WriteBackupFile();
        // Real Qt message boxes are used here instead of the script, so their parents and the
        // splash state can be seen.
        InstallQtUserInteraction();
        struct TSeen {
            QString text;
            QWidget* parent = nullptr;
            bool splashVisible = true;
        };
        std::vector<TSeen> seen;
        // Answers each box as it comes up: the port message, then the backup offer (No).
        QTimer answerer;
        // Every 20 ms the timer looks at the active modal widget while Start blocks in the boxes.
        answerer.setInterval(20);
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            const QLabel* label = box ? box->findChild<QLabel*>(QStringLiteral("Lbl")) : nullptr;
            // A box is recorded only if it has a label named "Lbl" and its text differs from the
            // last one recorded. Each box is then recorded once, although the timer fires many
            // times while it is up.
            if (!label || (!seen.empty() && seen.back().text == label->text()))
                return;
            bool splashVisible = false;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<TSplashForm*>(window) && window->isVisible())
                    splashVisible = true;
            seen.push_back({label->text(), box->parentWidget(), splashVisible});
            QPushButton* answer = nullptr;
            for (QPushButton* button : box->findChildren<QPushButton*>())
                if (button->isVisible() && (!answer || button->text().contains(QStringLiteral("No"))))
                    answer = button;
            answer->click();
        });
        answerer.start();
        TProgramBody program(Options());
        program.Start();
        // Start returns only after both modal boxes were answered. The script is then installed
        // again for the rest of the test and for cleanup.
        answerer.stop();
        InstallUserInteraction(interaction_.get());
        QCOMPARE(seen.size(), size_t(2));
        QVERIFY(seen[0].text.startsWith(QStringLiteral("Port is missing")));
        QCOMPARE(seen[1].text, QString::fromLatin1(BackupOfferText));
        for (const TSeen& box : seen) {
            QCOMPARE(box.parent, static_cast<QWidget*>(program.MainWindow()));
            QVERIFY(!box.splashVisible);
        }
        QVERIFY(!program.MainWindow()->Splash() || !program.MainWindow()->Splash()->isVisible());
        program.Finish();
    }

    void sendCommandLineSkipsTheBackupOffer()
    {
        WriteBackupFile();
        TProgramBody program(Options({"/send", "/nowhere/a.idt"}));
        program.Start();
        TakePortMessage(*interaction_);
        // With /send, the only box after the port message is the file-not-found error: no backup
        // offer.
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QVERIFY(interaction_->shown[0].text.starts_with("Cannot find file: "));
        program.Finish();
        // The backup that was not offered is still deleted by Finish.
        QVERIFY(!BackupFileExists());
    }

    void backupFolderIsPrivate()
    {
        const QFileInfo folder(QString::fromStdString(PrivateTempFolder()));
        QVERIFY(folder.isDir());
        // No permission bit for group or others may be set on the private temp folder.
        QCOMPARE(int(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                             QFile::ReadOther | QFile::WriteOther | QFile::ExeOther)),
                 0);
    }

    // A file on the command line while the port cannot be opened: the port's
    // box comes first, then the file is shown and stays the document (clicks
    // and pending events never turn it back into an empty "NoName.idt").
    void commandLineFileStaysTheDocumentThroughAStartWithoutPort()
    {
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("crane.idt"));
        {
            TApplInfo appl;
            appl.AddModule(TModuleId(mtHVQ << 8));
            appl.SetDescription("Crane");
            appl.SaveToFile(file.toStdString());
        }
        const QString shown = QStringLiteral("VEXAdevelop - ") + file;
        QStringList captions;
        TitleWatcher watcher(captions);
        QStringList captionsAtBoxes;
        // Records the caption the main window had when each box came up. QStringList::value gives
        // an empty string while no caption has been recorded yet.
        interaction_->OnShown = [&](const std::string&) { captionsAtBoxes << captions.value(captions.size() - 1); };
        TProgramBody program(Options({file}));
        program.Start();
        TakePortMessage(*interaction_);
        QVERIFY(interaction_->shown.empty());
        QCOMPARE(captionsAtBoxes.size(), 1);
        // The one box, the port message, came before the file's caption was shown.
        QVERIFY(!captionsAtBoxes.front().contains(file));
        TMainWindow* window = program.MainWindow();
        QCOMPARE(window->windowTitle(), shown);
        // What the user does first: a click into the window, then anything pending.
        QTest::mouseClick(window->PageControl(), Qt::LeftButton);
        QTest::mouseClick(window->StatusPanels(), Qt::LeftButton);
        // The 300 ms wait lets pending events run after the clicks.
        QTest::qWait(300);
        QCOMPARE(window->windowTitle(), shown);
        QCOMPARE(window->DocumentKind(), 2);
        QVERIFY(interaction_->shown.empty());
        // Shown once, and never replaced once shown.
        const qsizetype first = captions.indexOf(shown);
        QVERIFY(first >= 0);
        for (qsizetype i = first; i < captions.size(); ++i)
            QCOMPARE(captions[i], shown);
        program.Finish();
    }

    void storedSatellitePlacesAreKept()
    {
        const QPoint editor(30, 40);
        const QPoint navigator(50, 60);
        const QPoint meter(70, 80);
        SettingsStore().setValue("ChannelDlg/Left", editor.x());
        SettingsStore().setValue("ChannelDlg/Top", editor.y());
        SettingsStore().setValue("NavForm/Left", navigator.x());
        SettingsStore().setValue("NavForm/Top", navigator.y());
        SettingsStore().setValue("MeasForm/Left", meter.x());
        SettingsStore().setValue("MeasForm/Top", meter.y());
        TProgramBody program(Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        for (const char* command : {"miChanDlg", "miNavigator", "miMultimeter"})
            window->findChild<QAction*>(QString::fromLatin1(command))->trigger();
        QCOMPARE(window->ChannelDlg()->pos(), editor);
        QCOMPARE(window->Navigator()->pos(), navigator);
        QCOMPARE(window->MeasureForm()->pos(), meter);
        // Moved by the user and hidden, the multimeter comes back where it was put.
        window->MeasureForm()->move(90, 100);
        window->MeasureForm()->hide();
        window->MeasureForm()->show();
        QCOMPARE(window->MeasureForm()->pos(), QPoint(90, 100));
        program.Finish();
    }

    void historyIsReadAndWrittenBack()
    {
        // The history is written and the store closed, so the start reads both entries from the
        // file.
        WriteHistory({"/a.idt", "/b.idl"});
        CloseSettingsStore();
        TProgramBody program(Options());
        program.Start();
        TakePortMessage(*interaction_);
        QCOMPARE(program.MainWindow()->History(), (QStringList{"/a.idt", "/b.idl"}));
        program.Finish();
        const auto settings = SettingsOnDisk();
        settings->beginGroup("HistoryList");
        // Both entries are written back under File0 and File1, in the same order.
        QCOMPARE(settings->childKeys(), (QStringList{"File0", "File1"}));
        QCOMPARE(settings->value("File1").toString(), QStringLiteral("/b.idl"));
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

// Creates the application the tool tests need and runs this class's slots as a QtTest.
VEXA_TOOL_TEST_MAIN(ProgramBodyTest)

#include "ProgramBodyTest.moc"
