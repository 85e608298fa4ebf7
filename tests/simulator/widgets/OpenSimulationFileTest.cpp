// Opening an application in the simulator's main window: the panels and
// simulated modules built for it, against a master on the virtual bus.
#include "CanMaster.h"
#include "CanMasterModels.h"
#include "NodeLossNote.h"
#include "PlainBusNode.h"
#include "ScriptedUserInteraction.h"
#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Exceptions.h"
#include "model/ModuleTypes.h"
#include "platform/can/virtualbus/VirtualBusNode.h"
#include "simulator/CanBinding.h"
#include "simulator/CanStart.h"
#include "simulator/DebugLog.h"
#include "simulator/KeepAlive.h"
#include "simulator/MainWindow.h"
#include "simulator/SimStatusBar.h"
#include "simulator/SimulationFiles.h"
#include "simulator/ThreadCAN.h"
#include "simulator/engine/VEXAsystem.h"
#include "simulator/controls/DoubleLedPanel.h"
#include "simulator/controls/Led.h"
#include "simulator/controls/LedButton.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/GJF2Panel.h"
#include "simulator/panels/ModulePanel.h"

#include "SimWindowTestSupport.h"
#include "WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace vexa;
using namespace vexa::sim;

namespace {

// Gja0Identity is the frame id of the identity answer from the GJA at 0.
constexpr uint32_t Gja0Identity = 11;
// Hz2OwnIdentity is the frame id the HZ2 answers with, distinct from the GJF2 it is shown as.
constexpr uint32_t Hz2OwnIdentity = 51;
// WykSimulateId is the frame id the master awaits after a WYK8 is opened.
constexpr uint32_t WykSimulateId = 1810;

} // namespace

class OpenSimulationFileTest : public QObject {
    Q_OBJECT

private slots:
    // The test bus and its master are created once and shared by every case.
    void initTestCase()
    {
        QVERIFY(test::HostTestBus(master_));
    }

    // Each case gets a fresh interaction script and a new window on the test bus. The window must
    // report CanRunning before its receive thread is started.
    void init()
    {
        QVERIFY(test::OpenCase(interaction_));
        test::UseBus(test::TestBusUrl());
        window_ = std::make_unique<TMainWindow>();
        QCOMPARE(window_->CanState(), CanRunning);
        window_->StartCanThread();
    }

    void cleanup()
    {
        // The window is destroyed before its case's interaction is closed.
        window_.reset();
        test::CloseCase(interaction_);
    }

    void cleanupTestCase()
    {
        test::EndCases(master_);
    }

    void AnHvqAloneHasNoUsefulModule()
    {
        const QString file = Application({{mtHVQ, 0}});
        // The mark is taken before opening, so AwaitAnswer only considers frames sent after this
        // point.
        const size_t from = master_->Mark();
        window_->OpenSimulationFile(file, false);
        QCOMPARE(interaction_->Texts(),
                 std::vector<std::string>{"The opened application doesn't contain any useful module."});
        QCOMPARE(window_->PanelCount(), 0);
        // Even with no useful module, a frame 5e0003 goes out on id 0. The title still names the
        // file.
        const auto reset = master_->AwaitAnswer(0, 5000, from);
        QVERIFY(reset);
        QCOMPARE(reset->data, QByteArray::fromHex("5e0003"));
        QCOMPARE(window_->windowTitle(), QStringLiteral("VEXAsimulate - ") + file);
        const QStringList lines = test::DebugLogLines();
        // The receive thread is suspended around the .idt load and resumed afterwards, each step
        // leaving its own debug-log line.
        for (const char* line : {"CANthread Suspending", "CANthread Suspended", "Opening .idt", "Opening .idt Done",
                                 "CANthread Resuming", "CANthread Done"})
            QVERIFY2(lines.contains(QString::fromLatin1(line)), line);
        QVERIFY(lines.contains(QStringLiteral("Opened file: ") + file));
    }

    void AWyk8GetsOnePanelAndSimulateMode()
    {
        const QString file = Application({{mtWYK8, 0}});
        const size_t from = master_->Mark();
        window_->OpenSimulationFile(file, false);
        QVERIFY(interaction_->Texts().empty());
        QCOMPARE(window_->PanelCount(), 1);
        QCOMPARE(window_->GetPanel(0)->ModuleType(), uint8_t(mtWYK8));
        QVERIFY(window_->FindPanel(MakeModuleId(mtWYK8, 0)));
        // For a WYK8 alone, Restart is disabled and the WYK menu is enabled.
        QVERIFY(!window_->miRestart->isEnabled());
        QVERIFY(window_->miWYK->isEnabled());
        const auto simulate = master_->AwaitAnswer(WykSimulateId, 5000, from);
        QVERIFY(simulate);
        QCOMPARE(simulate->data, QByteArray::fromHex("c102"));
    }

    void AnHz2IsAGjf2AtTenUntilTheNextOpen()
    {
        // An HZ2 appears as a GJF2 panel numbered 10, findable under that id.
        window_->OpenSimulationFile(Application({{mtHZ2, 0}}), false);
        QCOMPARE(window_->PanelCount(), 1);
        TModulePanel* panel = window_->GetPanel(0);
        QCOMPARE(panel->ModuleType(), uint8_t(mtGJF2));
        QCOMPARE(panel->ModuleNumber(), uint8_t(10));
        QCOMPARE(window_->FindPanel(MakeModuleId(mtGJF2, 10)), panel);
        size_t from = master_->Mark();
        master_->RequestIdentity(0);
        QVERIFY(master_->AwaitAnswer(Hz2OwnIdentity, 5000, from));
        // Opening another file removes the GJF2-at-10 panel and its module.
        window_->OpenSimulationFile(Application({{mtGJA, 0}}), false);
        QCOMPARE(window_->PanelCount(), 1);
        QVERIFY(!window_->FindPanel(MakeModuleId(mtGJF2, 10)));
        from = master_->Mark();
        master_->RequestIdentity(0);
        QVERIFY(master_->AwaitAnswer(Gja0Identity, 5000, from));
        // The 100 ms wait is only a short check that the HZ2's own identity answer no longer
        // comes.
        QVERIFY(!master_->AwaitAnswer(Hz2OwnIdentity, 100, from));
    }

    void PanelsAreWiredToTheirModules()
    {
        const QString file = Application({{mtGJA, 0}, {mtGJE, 1}, {mtNuv, 0}, {mtGJA2, 0}, {mtGJH, 0}, {mtGJF2, 0}});
        window_->OpenSimulationFile(file, false);
        QCOMPARE(window_->PanelCount(), 6);
        QVERIFY(window_->miRestart->isEnabled());
        QVERIFY(!window_->miWYK->isEnabled());
        // Every panel's module answers the identity broadcast; a module switched off does not.
        window_->GetPanel(1)->SetPower(false);
        const size_t from = master_->Mark();
        master_->RequestIdentity(0);
        QVERIFY(master_->AwaitAnswer(Gja0Identity, 5000, from));
        // 22 is the GJE at 1's identity answer id, as the trailing note says.
        QVERIFY(!master_->AwaitAnswer(22, 100, from)); // the GJE at 1
        // The GJA's output frames reach its panel's bar: 4095 is 1500 mA.
        const auto group0 = test::GjaOutputs(0, 0, 0, {4095, 0, 0});
        const auto group1 = test::GjaOutputs(0, 1, 0, {0, 0, 0});
        master_->SendFrame(group0.first, group0.second);
        master_->SendFrame(group1.first, group1.second);
        auto* gja = window_->FindPanel(MakeModuleId(mtGJA, 0));
        QVERIFY(gja);
        // Frames arrive through the receive thread and reach the panel by queued delivery, hence
        // QTRY_COMPARE.
        QTRY_COMPARE(gja->CurrentOutputs()->Bar(0)->Value(), 1500);
    }

    void UnknownTypesAreRefusedBeforeAnythingChanges()
    {
        window_->OpenSimulationFile(Application({{mtGJA, 0}}), false);
        QCOMPARE(window_->PanelCount(), 1);
        const int linesBefore = test::DebugLogLines().size();
        bool refused = false;
        try {
            // The extension is checked before anything else. The panel count and debug log stay as
            // they were, and the error text quotes the extension.
            window_->OpenSimulationFile(folder_.filePath(QStringLiteral("errors.ide")), false);
        } catch (const EFileError& error) {
            refused = true;
            QCOMPARE(std::string(error.what()), std::string("Unknown file type: '.ide'"));
        }
        QVERIFY(refused);
        QCOMPARE(window_->PanelCount(), 1);
        QCOMPARE(test::DebugLogLines().size(), linesBefore);
        // Capitals are accepted: a simulation file.
        const QString upper = folder_.filePath(QStringLiteral("CRANE.IST"));
        // QFile::copy does not overwrite an existing file, so any leftover copy is removed first.
        QFile::remove(upper);
        QVERIFY(QFile::copy(Application({{mtGJE, 0}}), upper));
        window_->OpenSimulationFile(upper, false);
        QCOMPARE(window_->PanelCount(), 1);
        QCOMPARE(window_->GetPanel(0)->ModuleType(), uint8_t(mtGJE));
    }

    // A file that cannot be read is refused with its name; the application
    // that runs stays, with its panels, and the bus runs on.
    void AFailedReadNamesTheFileAndChangesNothing()
    {
        const QString running = Application({{mtGJA, 0}});
        window_->OpenSimulationFile(running, false);
        TModulePanel* panel = window_->GetPanel(0);
        const QString broken = folder_.filePath(QStringLiteral("broken.idt"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not an application");
        file.close();
        // A failed read makes OpenSimulationFile return false. It shows one error box containing
        // the full path.
        QVERIFY(!window_->OpenSimulationFile(broken, false));
        QCOMPARE(interaction_->boxes.size(), size_t(1));
        QCOMPARE(interaction_->boxes[0].Kind, mkError);
        QVERIFY(interaction_->boxes[0].Text.find(broken.toStdString()) != std::string::npos);
        QCOMPARE(window_->windowTitle(), QStringLiteral("VEXAsimulate - ") + running);
        QCOMPARE(window_->CurrentFile(), running);
        QCOMPARE(window_->PanelCount(), 1);
        QCOMPARE(window_->GetPanel(0), panel);
        // The receive thread was paused for the first file only.
        QCOMPARE(test::DebugLogLines().count(QStringLiteral("CANthread Suspending")), 1);
        // Paused() may clear only after the thread runs on, hence the retrying check.
        QTRY_VERIFY(!window_->CanThread()->Paused());
        const size_t from = master_->Mark();
        master_->RequestIdentity(0);
        QVERIFY(master_->AwaitAnswer(Gja0Identity, 1000, from));
    }

    void ModulesBeyondTheTablesGetNothing()
    {
        // The GJE at 6 gets no panel and no engine module; only the GJA at 0 is built.
        window_->OpenSimulationFile(Application({{mtGJA, 0}, {mtGJE, 6}}), false);
        QCOMPARE(window_->PanelCount(), 1);
        QVERIFY(!window_->Engine()->ExpansionBeyondTable(MakeModuleId(mtGJE, 6)));
        // The debug log states the type and number of the module that got no panel.
        QVERIFY(test::DebugLogLines().contains(QStringLiteral("No panel for module 3 number 6")));
    }

    void ASimulationFilesPanelsShowTheirChannels()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJE, 0));
        // The single DIN channel at number 2, named Horn, enables its button and prefixes its
        // tooltip.
        auto channel = std::make_unique<TChannel>(ctDIN);
        channel->ModuleType = mtGJE;
        channel->Number = 2;
        channel->Name1 = "Horn";
        appl.AddChannel(std::move(channel));
        const QString path = folder_.filePath(QStringLiteral("horn.ist"));
        appl.SaveToFile(path.toStdString());
        window_->OpenSimulationFile(path, false);
        QCOMPARE(window_->PanelCount(), 1);
        TLedButton* horn = window_->GetPanel(0)->DigitalInputs()->Button(2);
        QVERIFY(horn->isEnabled());
        QVERIFY(horn->toolTip().startsWith(QStringLiteral("Horn")));
        // Button 1 has no channel and stays disabled.
        QVERIFY(!window_->GetPanel(0)->DigitalInputs()->Button(1)->isEnabled());
    }

    void TwoTimeOutsRestartTheInterfaceOnce()
    {
        window_->OpenSimulationFile(Application({{mtGJA, 0}, {mtGJE, 0}}), false);
        QCOMPARE(window_->CanState(), CanRunning);
        // The first module time-out moves the state to CanTimedOut. The status bar and the GJA
        // panel's tooltip then report the CAN error.
        window_->ModuleTimeout(MakeModuleId(mtGJA, 0), true);
        QTRY_COMPARE(window_->CanState(), CanTimedOut);
        QCOMPARE(window_->StatusBar()->PanelText(CanPanel), test::TestBusUrl() + QStringLiteral(": Timeout error"));
        QCOMPARE(window_->GetPanel(0)->StatusLed()->toolTip(), QStringLiteral("Status: CAN error"));
        // The call comes from another thread and is joined. Its effect, flag bit 6 on the GJE
        // panel, arrives on the GUI thread, hence QTRY_VERIFY.
        std::thread([this] { window_->ModuleTimeout(MakeModuleId(mtGJE, 0), true); }).join();
        QTRY_VERIFY(window_->GetPanel(1)->ErrorFlags() & (1u << 6));
        // A second time-out while already timed out leaves the state unchanged rather than
        // restarting again.
        QCOMPARE(window_->CanState(), CanTimedOut);
        // The master talks again (reported on the receive thread).
        std::thread([this] { window_->ModuleTimeout(MakeModuleId(mtGJA, 0), false); }).join();
        // Recovery reported from another thread returns the state to CanRunning. It restores "OK"
        // and clears the GJA panel's flags.
        QTRY_COMPARE(window_->CanState(), CanRunning);
        QCOMPARE(window_->StatusBar()->PanelText(CanPanel), test::TestBusUrl() + QStringLiteral(": OK"));
        QCOMPARE(window_->GetPanel(0)->ErrorFlags(), uint16_t(0));
    }

    void RepeatedOpensDuringMasterCycles()
    {
        const QString gja = Application({{mtGJA, 0}});
        const QString gje = Application({{mtGJE, 1}});
        std::atomic<bool> running{true};
        // A background thread keeps sending network commands and identity requests every 5 ms
        // while the window reopens files.
        std::thread cycles([&] {
            while (running) {
                master_->NetworkCommand(10, 5);
                master_->NetworkCommand(21, 4);
                master_->RequestIdentity(0);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        for (int i = 0; i < 20; ++i)
            window_->OpenSimulationFile(i % 2 ? gje : gja, false);
        running = false;
        cycles.join();
        QCOMPARE(window_->PanelCount(), 1);
        QCOMPARE(window_->GetPanel(0)->ModuleType(), uint8_t(mtGJE));
        // After the last open only the GJE at 1 answers: the GJA of the open before is gone.
        // The keep-alive of the quiet bus comes after every answer to the cycles.
        const size_t quiet = master_->Mark();
        // Waiting for the keep-alive, which the test's own comment places after every answer to
        // the cycles, keeps late answers from earlier opens out of the identity check that
        // follows.
        QVERIFY(master_->AwaitAnswer(KeepAliveId, 5000, quiet));
        const size_t from = master_->Mark();
        master_->RequestIdentity(0);
        QVERIFY(master_->AwaitAnswer(22, 5000, from));
        QVERIFY(!master_->AwaitAnswer(Gja0Identity, 100, from));
    }

    // The receive thread paused while a flood came: the window's node holds
    // all it has room for and drops every new frame. Whatever restarts the
    // interface then, the module answers again once the thread goes on.
    void AFullNodeIsHeardAgainAfterARestart_data()
    {
        // Two rows: the interface restarts through a module's time-out, or through the CAN light
        // clicked off and on.
        QTest::addColumn<bool>("timeOut");
        QTest::newRow("a module's time-out") << true;
        QTest::newRow("the CAN light off and on") << false;
    }

    void AFullNodeIsHeardAgainAfterARestart()
    {
        QFETCH(bool, timeOut);
        window_->OpenSimulationFile(Application({{mtGJA, 0}}), false);
        QTRY_VERIFY(!window_->CanThread()->Paused());
        // Pausing the receive thread stops the window's node being read, so it fills up.
        window_->CanThread()->Pause();
        // A plain socket on the test bus port sends the flood; a negative value means joining
        // failed.
        const int sender = test::JoinBusAsPlainNode(test::TestBusPort());
        QVERIFY(sender >= 0);
        // The frame is repeated MaxUnreadFrames plus CanReadFrames plus 1000 times. That is more
        // than the paused node can hold, so it must drop frames.
        const std::string flood = QByteArray("can0:1999##01\n")
                                      .repeated(TVirtualBusNode::MaxUnreadFrames + CanReadFrames + 1000)
                                      .toStdString();
        const bool sent = test::WriteToBus(sender, flood);
        ::close(sender);
        QVERIFY(sent);
        // The debug-log note of lost frames is waited for, for up to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(test::HasNodeLossNote(test::DebugLogLines()), 30000);
        if (timeOut) {
            // The state is forced to CanRunning first, so the time-out has a running state to
            // leave for CanTimedOut.
            window_->SetCanState(CanRunning, QStringLiteral("OK"));
            window_->ModuleTimeout(MakeModuleId(mtGJA, 0), true);
            QTRY_COMPARE(window_->CanState(), CanTimedOut);
        } else {
            // The first click stops the interface and the second restarts it.
            window_->CanLightClick();
            QCOMPARE(window_->CanState(), CanStopped);
            window_->CanLightClick();
            QCOMPARE(window_->CanState(), CanRunning);
        }
        window_->CanThread()->Resume();
        // Resuming lets the node be read again. IdentityAnswered retries, because the full node
        // drops requests until a read makes room.
        QVERIFY(IdentityAnswered(Gja0Identity));
    }

private:
    // Whether the module answers the master's identity request, asked again
    // and again for some seconds: a full node drops it until a read makes room.
    bool IdentityAnswered(uint32_t answerId)
    {
        // The mark is taken once, so an answer to any of the repeated requests counts.
        const size_t from = master_->Mark();
        // The deadline is twice EventWaitMs. Each round sends a new request and waits up to 200 ms
        // for an answer.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * test::EventWaitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            master_->RequestIdentity(0);
            if (master_->AwaitAnswer(answerId, 200, from))
                return true;
        }
        return false;
    }

    // An application file of the given modules (type, number).
    QString Application(std::initializer_list<std::pair<uint8_t, uint8_t>> modules)
    {
        TApplInfo appl;
        for (const auto& [type, number] : modules)
            appl.AddModule(MakeModuleId(type, number));
        // files_ is incremented before use, giving appl1.idt, appl2.idt and so on. Every call
        // writes a new path, even for the same module list.
        const QString path = folder_.filePath(QStringLiteral("appl%1.idt").arg(++files_));
        appl.SaveToFile(path.toStdString());
        return path;
    }

    // master_ is filled by HostTestBus in initTestCase and released by EndCases.
    std::unique_ptr<test::TCanMaster> master_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
    QTemporaryDir folder_;
    // files_ counts the application files written, for their names.
    int files_ = 0;
};

VEXA_SIM_WINDOW_TEST_MAIN(OpenSimulationFileTest)

#include "OpenSimulationFileTest.moc"
