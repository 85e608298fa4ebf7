// The progress window's Abort during the system-software update, from the
// window, with the master-module emulator on a pseudo-terminal: pressed while
// the loader goes out (step 2) it ends the update in that step, before any
// record of the system software; pressed while the kept application is sent
// back (step 3) it ends the send. Either way the master has lost its
// application, and the kept file is offered as after a failed download.
// Pressed late in step 1 (between the stored values, or while the kept file is
// saved and nothing looks at the input), or given as step 2 readies the
// restart prompt, it ends the update before that prompt: the master keeps its
// application and nothing is offered; pressed
// while the master answers the last request of step 3 it offers nothing either,
// as the master holds its application again.
// Under a window manager the click also comes as the platform delivers it
// (xdotool), in the middle of the download's waits.

#include "ToolTestEnvironment.h"

#include "MasterBootMode.h"
#include "MasterWholeApplication.h"
#include "PtyMasterEmulator.h"
#include "SettledWindow.h"
#include "ThreadWaits.h"
#include "UpdateCommandLine.h"
#include "UpdateFolder.h"
#include "WaitUntil.h"

#include "link/BootDownload.h"
#include "linkui/CommProgressDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/TempPaths.h"
#include "model/Version.h"
#include "tool/CommandLine.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/update/idoFileInfoDlg.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QInputDevice>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr int Baud = 57600;
const char* const LoaderMessage = "Sending loader code...";

// A click on the button as a user makes it: xdotool on the X screen while the
// program goes on waiting for the master. False where it could not be made.
bool StartRealClick(QProcess& xdotool, QPushButton& button)
{
    const QPoint centre = button.mapToGlobal(button.rect().center());
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(centre.x()),
                                               QString::number(centre.y()), QStringLiteral("click"),
                                               QStringLiteral("1")});
    return xdotool.waitForStarted(5000);
}

// The scripted user, who also sees the busy cursor come and go: the kept
// application is saved inside it.
class BusyWatchingInteraction : public ScriptedInteraction {
public:
    void SetBusy(bool busy) override
    {
        if (OnBusy)
            OnBusy(busy);
    }
    std::function<void(bool)> OnBusy;
};

// The master's application: a crane of eight input channels and two that
// keep a value the master stores (their values are read one by one).
void FillCraneApplication(TApplInfo& application)
{
    application.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
    for (uint8_t number = 1; number <= 8; ++number) {
        auto channel = std::make_unique<TChannel>(ctVIN);
        channel->SetId(MakeChannelId(ctVIN, mtHVQ, 0, number));
        channel->Name1 = "Boom angle " + std::to_string(number);
        application.AddChannel(std::move(channel));
    }
    for (const auto& [kind, number] : {std::pair{ctECNT, uint8_t(0)}, std::pair{ctMEM, uint8_t(2)}}) {
        auto channel = std::make_unique<TChannel>(kind);
        channel->SetId(MakeChannelId(kind, mtHVQ, 0, number));
        channel->Name1 = kind == ctECNT ? "Lifts" : "Load peak";
        channel->StoreValue = true;
        application.AddChannel(std::move(channel));
    }
    application.Description = "Crane north";
}

// The master on a pseudo-terminal at the tool's rate, with the crane
// application that the command line sent it, ready for an update of its
// system software from 3.66 to 3.70 (boot code and update file in dir).
struct TUpdateRig {
    TWholeMaster whole;
    TPtyMasterEmulator emulator{true};
    std::optional<TMasterBootMode> boot;
    // The module runs its new system software.
    std::atomic<bool> downloaded = false;
    QTemporaryDir dir;
    size_t channels = 0;
    QString idoFile;

    // first, where given, is consulted before the master's own answers.
    bool Prepare(int baud, TMasterEmulator::TRequestHandler first = {})
    {
        whole.Report.Software = TVersion(3, 66);
        emulator.Emulator().SetBaudRate(baud);
        if (first)
            emulator.Emulator().AddHandler(std::move(first));
        TeachWholeApplication(emulator.Emulator(), whole);
        boot.emplace(emulator, emulator.Emulator(), mtHVQ);
        boot->NewMajor = 3;
        boot->NewMinor = 70;
        boot->OnCompleted = [this] {
            whole.Application.ModuleIds.clear();
            whole.Application.ChannelIds.clear();
            whole.Report.Software = TVersion(3, 70);
            downloaded = true;
        };
        emulator.Start();
        SettingsStore().setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
        SettingsStore().setValue("Communication/BaudRate", baud);

        // The master holds an application of some channels: its send back
        // takes a request for each.
        TApplInfo original;
        FillCraneApplication(original);
        channels = original.GetChannelCount();
        const QString appFile = dir.filePath(QStringLiteral("app.idt"));
        original.SaveToFile(appFile.toStdString());
        if (updatetest::RunSendCommandLine(appFile) != 0)
            return false;
        bool sent = false;
        emulator.Locked([&](TMasterEmulator&) { sent = whole.Application.ChannelIds.size() == channels; });
        if (!sent)
            return false;

        SettingsStore().setValue("Paths/BootCodeFolder", dir.path());
        updatetest::UpdateFile update;
        update.Major = 3;
        update.Minor = 70;
        update.Image(2048);
        idoFile = QString::fromStdString(updatetest::WriteUpdateFolder(dir.path().toStdString(), update));
        return true;
    }

    // Starts the program on the master, its window settled where a click is
    // to be made on it; the user turns the module off and on at the restart
    // prompt (the master enters its boot mode).
    bool StartProgram(TProgramBody& program, bool settle, ScriptedInteraction& user)
    {
        program.Start();
        TMainWindow* window = program.MainWindow();
        if (!window || !window->findChild<TCommProgressDlg*>(QStringLiteral("CommProgressDlg")))
            return false;
        if (settle && !Settled(*window))
            return false;
        user.shown.clear();
        user.OnShown = [this](const std::string& text) {
            if (text == RestartPromptText(mtHVQ))
                emulator.Locked([this](TMasterEmulator&) { boot->Enter(); });
        };
        return true;
    }
};

} // namespace

class UpdateAbortTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        SettingsStore().setValue("Splash/DontShow", true);
        DeleteBackupFile();
        auto interaction = std::make_unique<BusyWatchingInteraction>();
        busy_ = interaction.get();
        InstallUserInteraction(interaction.get());
        interaction_ = std::move(interaction);
    }

    void cleanup()
    {
        CommandLineSend = false;
        RemoveScriptedInteraction(interaction_);
    }

    void abortEndsTheUpdateInItsStepAndOffersTheKeptApplication_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("realClick");
        QTest::newRow("step 2, the button pressed") << 2 << false;
        QTest::newRow("step 2, a click as the platform delivers it") << 2 << true;
        QTest::newRow("step 3, the button pressed") << 3 << false;
    }

    void abortEndsTheUpdateInItsStepAndOffersTheKeptApplication()
    {
        QFETCH(int, step);
        QFETCH(bool, realClick);
        if (realClick && !UnderWindowManager())
            QSKIP("a click as the platform delivers it needs the X screen of the window-manager tests");

        TUpdateRig rig;
        QVERIFY(rig.Prepare(Baud));

        TStartOptions options;
        TProgramBody program(options);
        QVERIFY(rig.StartProgram(program, realClick, *interaction_));
        TMainWindow* window = program.MainWindow();
        auto* progress = window->findChild<TCommProgressDlg*>(QStringLiteral("CommProgressDlg"));
        // OK to the restart prompt, Yes to the offer.
        interaction_->answers = {mrOk, mrYes};

        QProcess xdotool;
        bool clickMade = false;
        const auto press = [&] {
            if (clickMade || !progress->isVisible())
                return;
            clickMade = true;
            if (realClick)
                QVERIFY(StartRealClick(xdotool, *progress->StopBtn));
            else
                QTest::mouseClick(progress->StopBtn, Qt::LeftButton);
        };
        // Step 2: while the loader goes out, a byte every 5 ms for two seconds.
        // Step 3: once the module runs its new system software, while the
        // kept application goes back.
        if (step == 2) {
            connect(progress, &TCommProgressDlg::OnMessage, window, [&](const QString& text) {
                if (text == QLatin1String(LoaderMessage))
                    QTimer::singleShot(200, window, press);
            });
        }
        QTimer watch;
        connect(&watch, &QTimer::timeout, window, [&] {
            if (step == 3 && rig.downloaded)
                press();
        });
        watch.start(5);

        QTimer accept;
        connect(&accept, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<TidoFileInfoDlg*>(QApplication::activeModalWidget()))
                dialog->btnYes->click();
        });
        accept.start(20);
        const bool updated = window->UpdateSystemSoftware(rig.idoFile);
        accept.stop();
        watch.stop();
        interaction_->OnShown = nullptr;
        if (realClick) {
            QVERIFY(xdotool.state() == QProcess::NotRunning || xdotool.waitForFinished(10000));
            QCOMPARE(xdotool.exitCode(), 0);
        }
        QVERIFY(clickMade);

        std::string all;
        for (const auto& box : interaction_->shown)
            all += box.text + " | ";
        QVERIFY2(!updated, all.c_str());
        // No box for the abort itself; the kept application is offered.
        QCOMPARE(interaction_->shown.size(), size_t(2));
        QCOMPARE(interaction_->shown.front().text, RestartPromptText(mtHVQ));
        QCOMPARE(interaction_->shown.back().text, updatetest::KeptApplicationOffer());
        // Yes opened the kept application, whole.
        QCOMPARE(window->ApplInfo().Description, std::string("Crane north"));
        QCOMPARE(window->ApplInfo().GetChannelCount(), rig.channels);
        rig.emulator.Locked([&](TMasterEmulator&) {
            if (step == 2) {
                // Ended in the step the click came in: no record of the
                // system software went out.
                QVERIFY(!rig.boot->Completed());
                QVERIFY2(rig.boot->Records().empty(), std::to_string(rig.boot->Records().size()).c_str());
            } else {
                QVERIFY(rig.boot->Completed());
                QVERIFY(rig.whole.Application.ChannelIds.size() < rig.channels);
            }
        });
        program.Finish();
    }

    // Abort late in step 1, or while the master answers the update's last
    // request: "stored value" holds the master's answer to the first stored
    // value of the read until the press is taken; "save" gives Esc through
    // the window system while the kept file is saved, when no wait looks at
    // the input; "prompt" gives it once step 2 has shown its status line,
    // just before the restart prompt; "last request" holds the answer to the
    // restart of the master that ends the send back.
    void lateAbortEndsTheUpdateAndOffersNothing_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("realClick");
        QTest::addColumn<int>("baud");
        QTest::newRow("between the stored values, the button pressed")
            << QStringLiteral("stored value") << false << Baud;
        QTest::newRow("between the stored values at 9600 baud, the button pressed")
            << QStringLiteral("stored value") << false << 9600;
        QTest::newRow("between the stored values, a click as the platform delivers it")
            << QStringLiteral("stored value") << true << Baud;
        QTest::newRow("while the kept file is saved, Esc held by the window system")
            << QStringLiteral("save") << false << Baud;
        QTest::newRow("as step 2 readies the restart prompt, Esc held by the window system")
            << QStringLiteral("prompt") << false << Baud;
        QTest::newRow("as step 2 readies the restart prompt at 9600 baud, Esc held by the window system")
            << QStringLiteral("prompt") << false << 9600;
        QTest::newRow("during the last request of step 3") << QStringLiteral("last request") << false << Baud;
    }

    void lateAbortEndsTheUpdateAndOffersNothing()
    {
        QFETCH(QString, moment);
        QFETCH(bool, realClick);
        QFETCH(int, baud);
        if (realClick && !UnderWindowManager())
            QSKIP("a click as the platform delivers it needs the X screen of the window-manager tests");
        const bool inStepOne = moment != QLatin1String("last request");

        // Before the master's own answers: the request the press is made in
        // is held until the progress window has taken it.
        std::atomic<bool> armed = false;
        std::atomic<bool> held = false;
        std::atomic<bool> taken = false;
        const auto holds = [&moment](const TIDPMsg& request) {
            if (moment == QLatin1String("stored value"))
                return request.GetCommand() == cmdGetValue;
            if (moment == QLatin1String("last request"))
                return request.GetCommand() == cmdControl && request.GetDataLength() >= 2 && request.GetWord(0) == 1;
            return false;
        };
        const TMasterEmulator::TRequestHandler first = [&](const TIDPMsg& request) -> std::optional<TIDPMsg> {
            if (armed && holds(request) && !held.exchange(true))
                WaitUntil([&] { return taken.load(); }, EventWaitMs);
            return std::nullopt;
        };
        TUpdateRig rig;
        QVERIFY(rig.Prepare(baud, first));

        TStartOptions options;
        TProgramBody program(options);
        QVERIFY(rig.StartProgram(program, realClick, *interaction_));
        TMainWindow* window = program.MainWindow();
        auto* progress = window->findChild<TCommProgressDlg*>(QStringLiteral("CommProgressDlg"));
        interaction_->answers = {mrOk, mrYes};

        // The press while a request is held.
        QProcess xdotool;
        bool clickMade = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, window, [&] {
            if (held && !clickMade && progress->isVisible()) {
                clickMade = true;
                if (realClick)
                    QVERIFY(StartRealClick(xdotool, *progress->StopBtn));
                else
                    QTest::mouseClick(progress->StopBtn, Qt::LeftButton);
            }
            if (clickMade && progress->Aborted())
                taken = true;
        });
        watch.start(5);

        // Esc while the kept file is saved, or once step 2 has shown its
        // status line before the restart prompt, when the program runs plain
        // code: its sender waits, on a thread of its own, for the program to
        // take it; the program goes on meanwhile.
        std::thread typist;
        std::atomic<pid_t> typistThread = 0;
        std::atomic<bool> typed = false;
        bool keyHeld = false;
        const auto holdEsc = [&] {
            if (typist.joinable() || !progress->isVisible())
                return;
            QWindow* dialogWindow = progress->windowHandle();
            // The keyboard the window system reports keys of, made on this thread.
            QInputDevice::primaryKeyboard();
            typist = std::thread([&, dialogWindow] {
                typistThread = pid_t(::syscall(SYS_gettid));
                // Pressed and let go through the window system, as the platform
                // delivers a key from its own thread.
                qt_handleKeyEvent(dialogWindow, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                qt_handleKeyEvent(dialogWindow, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
                typed = true;
            });
            keyHeld = WaitUntil([&] {
                if (typistThread == 0)
                    return false;
                const auto call = BlockedSystemCall(::getpid(), typistThread);
                return call && IsLockWait(*call);
            });
        };
        busy_->OnBusy = [&](bool busy) {
            if (busy && moment == QLatin1String("save")
                && progress->windowTitle() == QLatin1String("Step 1 of 3: Receiving application..."))
                holdEsc();
        };
        const QMetaObject::Connection statusLines =
            connect(progress, &TCommProgressDlg::OnMessage, window, [&](const QString& text) {
                if (moment == QLatin1String("prompt") && text == QLatin1String("Waiting for system restart..."))
                    holdEsc();
            });

        QTimer accept;
        connect(&accept, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<TidoFileInfoDlg*>(QApplication::activeModalWidget()))
                dialog->btnYes->click();
        });
        accept.start(20);
        armed = true;
        const bool updated = window->UpdateSystemSoftware(rig.idoFile);
        armed = false;
        taken = true;
        accept.stop();
        watch.stop();
        busy_->OnBusy = nullptr;
        disconnect(statusLines);
        interaction_->OnShown = nullptr;
        if (typist.joinable()) {
            QTRY_VERIFY_WITH_TIMEOUT(typed, EventWaitMs);
            typist.join();
            QVERIFY(keyHeld);
        }
        if (realClick) {
            QVERIFY(xdotool.state() == QProcess::NotRunning || xdotool.waitForFinished(10000));
            QCOMPARE(xdotool.exitCode(), 0);
        }
        QVERIFY(moment == QLatin1String("save") || moment == QLatin1String("prompt") ? keyHeld : clickMade);

        std::string all;
        for (const auto& box : interaction_->shown)
            all += box.text + " | ";
        QVERIFY2(!updated, all.c_str());
        QVERIFY(progress->Aborted());
        if (inStepOne) {
            // No restart prompt, no box, nothing offered: the master keeps its
            // system software and its application.
            QVERIFY2(interaction_->shown.empty(), all.c_str());
            rig.emulator.Locked([&](TMasterEmulator& master) {
                QCOMPARE(master.BaudRate(), baud);
                QVERIFY(!rig.boot->Active());
                QVERIFY(!rig.boot->Completed());
                QCOMPARE(rig.whole.Application.ChannelIds.size(), rig.channels);
            });
        } else {
            // The master answered the last request of the send back: it
            // holds its application again, and the kept copy is not offered.
            QCOMPARE(interaction_->shown.size(), size_t(1));
            QCOMPARE(interaction_->shown.front().text, RestartPromptText(mtHVQ));
            rig.emulator.Locked([&](TMasterEmulator&) {
                QVERIFY(rig.boot->Completed());
                QCOMPARE(rig.whole.Application.ChannelIds.size(), rig.channels);
            });
        }
        // A Get reads the master's application rig.whole.
        window->miGetClick();
        QCOMPARE(window->ApplInfo().Description, std::string("Crane north"));
        QCOMPARE(window->ApplInfo().GetChannelCount(), rig.channels);
        program.Finish();
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
    BusyWatchingInteraction* busy_ = nullptr;
};

VEXA_TOOL_TEST_MAIN(UpdateAbortTest)
#include "UpdateAbortTest.moc"
