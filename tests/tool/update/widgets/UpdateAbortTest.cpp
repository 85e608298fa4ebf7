// The progress window's Abort during the system-software update, from the
// window, with the master-module emulator on a pseudo-terminal: pressed while
// the loader goes out (step 2) it ends the update in that step, before any
// record of the system software; pressed while the kept application is sent
// back (step 3) it ends the send. Either way the master has lost its
// application, and the kept file is offered as after a failed download.
// Under a window manager the click also comes as the platform delivers it
// (xdotool), in the middle of the download's waits.

#include "ToolTestEnvironment.h"

#include "MasterBootMode.h"
#include "MasterWholeApplication.h"
#include "PtyMasterEmulator.h"
#include "SettledWindow.h"
#include "UpdateCommandLine.h"
#include "UpdateFolder.h"

#include "link/BootDownload.h"
#include "linkui/CommProgressDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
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
#include <QTimer>
#include <QtTest>

#include <atomic>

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

} // namespace

class UpdateAbortTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        SettingsStore().setValue("Splash/DontShow", true);
        DeleteBackupFile();
        interaction_ = InstallScriptedInteraction();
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

        TWholeMaster whole;
        whole.Report.Software = TVersion(3, 66);
        TPtyMasterEmulator emulator(true);
        TeachWholeApplication(emulator.Emulator(), whole);
        TMasterBootMode boot(emulator, emulator.Emulator(), mtHVQ);
        boot.NewMajor = 3;
        boot.NewMinor = 70;
        std::atomic<bool> downloaded = false;
        boot.OnCompleted = [&whole, &downloaded] {
            whole.Application.ModuleIds.clear();
            whole.Application.ChannelIds.clear();
            whole.Report.Software = TVersion(3, 70);
            downloaded = true;
        };
        emulator.Start();
        SettingsStore().setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
        SettingsStore().setValue("Communication/BaudRate", Baud);

        // The master holds an application of some channels: its send back
        // takes a request for each.
        QTemporaryDir dir;
        TApplInfo original;
        original.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
        for (uint8_t number = 1; number <= 8; ++number) {
            auto channel = std::make_unique<TChannel>(ctVIN);
            channel->SetId(MakeChannelId(ctVIN, mtHVQ, 0, number));
            channel->Name1 = "Boom angle " + std::to_string(number);
            original.AddChannel(std::move(channel));
        }
        original.Description = "Crane north";
        const QString appFile = dir.filePath(QStringLiteral("app.idt"));
        original.SaveToFile(appFile.toStdString());
        QCOMPARE(updatetest::RunSendCommandLine(appFile), 0);
        emulator.Locked([&](TMasterEmulator&) { QCOMPARE(whole.Application.ChannelIds.size(), size_t(8)); });

        SettingsStore().setValue("Paths/BootCodeFolder", dir.path());
        updatetest::UpdateFile update;
        update.Major = 3;
        update.Minor = 70;
        update.Image(2048);
        const QString idoFile = QString::fromStdString(updatetest::WriteUpdateFolder(dir.path().toStdString(), update));

        TStartOptions options;
        TProgramBody program(options);
        program.Start();
        TMainWindow* window = program.MainWindow();
        QVERIFY(window);
        auto* progress = window->findChild<TCommProgressDlg*>(QStringLiteral("CommProgressDlg"));
        QVERIFY(progress);
        if (realClick)
            QVERIFY(Settled(*window));

        interaction_->shown.clear();
        interaction_->OnShown = [&](const std::string& text) {
            if (text == RestartPromptText(mtHVQ))
                emulator.Locked([&](TMasterEmulator&) { boot.Enter(); });
        };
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
            if (step == 3 && downloaded)
                press();
        });
        watch.start(5);

        QTimer accept;
        connect(&accept, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<TidoFileInfoDlg*>(QApplication::activeModalWidget()))
                dialog->btnYes->click();
        });
        accept.start(20);
        const bool updated = window->UpdateSystemSoftware(idoFile);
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
        QCOMPARE(window->ApplInfo().GetChannelCount(), size_t(8));
        emulator.Locked([&](TMasterEmulator&) {
            if (step == 2) {
                // Ended in the step the click came in: no record of the
                // system software went out.
                QVERIFY(!boot.Completed());
                QVERIFY2(boot.Records().empty(), std::to_string(boot.Records().size()).c_str());
            } else {
                QVERIFY(boot.Completed());
                QVERIFY(whole.Application.ChannelIds.size() < 8);
            }
        });
        program.Finish();
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(UpdateAbortTest)
#include "UpdateAbortTest.moc"
