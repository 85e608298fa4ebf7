// The simulator's side of the link to the development tool, with the test
// peer playing the tool in a folder of this test: the announcements, the
// automatic update that keeps the panels' settings, the error notice, "Update
// VEXAdevelop" and a tool that does not answer.
#include "CanMaster.h"
#include "EndsWithTest.h"
#include "ModalDialogDriver.h"
#include "RandomBytes.h"
#include "ScriptedUserInteraction.h"
#include "SpecialFile.h"
#include "ToolTestPeer.h"
#include "UnreadableFile.h"
#include "desktop/HistorySettings.h"
#include "desktop/MessageDlg.h"
#include "desktop/QtUserInteraction.h"
#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/FileWriter.h"
#include "model/ModuleTypes.h"
#include "model/TempPaths.h"
#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/PeerFrame.h"
#include "platform/peerlink/PeerSend.h"
#include "platform/peerlink/SimulatorIpc.h"
#include "simulator/CanBinding.h"
#include "simulator/CanStart.h"
#include "simulator/DebugLog.h"
#include "simulator/EngineDiagWindow.h"
#include "simulator/MainWindow.h"
#include "simulator/SimStatusBar.h"
#include "simulator/ThreadCAN.h"
#include "simulator/ToolLink.h"
#include "simulator/controls/DoubleLedPanel.h"
#include "simulator/controls/LedButton.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/J1939Panel.h"
#include "simulator/panels/ModulePanel.h"
#include "simulator/panels/SliderInputGroup.h"

#include "SimWindowTestSupport.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vexa;
using namespace vexa::sim;

namespace {

constexpr uint32_t ToolId = 424242;
constexpr uint32_t Gja0Identity = 11;

QString BackupPath()
{
    return QDir(QString::fromStdString(PrivateTempFolder())).filePath(QStringLiteral("backup.iss"));
}

// A user whose message boxes let the program's events run while they show, as
// a modal box does; the first box runs a step of the test meanwhile.
class TBoxesWithEvents : public ScriptedUserInteraction {
public:
    std::function<void()> WhileFirstBoxShows;

    int ShowMessageBox(const std::string& text, TMsgKind kind, unsigned buttons, int helpContext,
                       int defaultButton) override
    {
        if (WhileFirstBoxShows) {
            const std::function<void()> step = std::move(WhileFirstBoxShows);
            WhileFirstBoxShows = nullptr;
            step();
            QTest::qWait(50);
        }
        return ScriptedUserInteraction::ShowMessageBox(text, kind, buttons, helpContext, defaultButton);
    }
};

// A tool that leaves the simulator's go-to-channel request unanswered, so the
// simulator waits its whole time-out; while it waits, the tool announces
// itself once more (as a tool does before a file notice) or says nothing.
// Every other frame it answers at once.
class TGotoHoldingTool : public QObject {
public:
    TGotoHoldingTool(uint32_t id, bool announceWhileHeld) : id_(id), announceWhileHeld_(announceWhileHeld)
    {
        connect(&server_, &QLocalServer::newConnection, this, &TGotoHoldingTool::Accept);
    }

    bool Listen(const QString& folder)
    {
        folder_ = folder;
        return server_.listen(QDir(folder).filePath(PeerSocketName(QString::fromLatin1(ToolPeerRole), id_)));
    }

    // The tool's announcement (5) to that simulator.
    TPeerSendResult Announce(uint32_t simulator) const
    {
        const QString socket =
            QDir(folder_).filePath(PeerSocketName(QString::fromLatin1(SimulatorPeerRole), simulator));
        return SendPeerFrame(socket, TPeerFrame::Message(id_, ipcToolPresent, int32_t(id_)));
    }

    int HeldRequests() const { return held_; }
    // What the announcement made while a request was held came to; none made: NoPeer.
    TPeerSendResult AnnouncedWhileHeld() const { return announcedWhileHeld_; }

private:
    void Accept()
    {
        while (QLocalSocket* connection = server_.nextPendingConnection()) {
            auto reader = std::make_shared<TPeerFrameReader>();
            connect(connection, &QLocalSocket::readyRead, this, [this, connection, reader] {
                reader->Append(connection->readAll());
                TPeerFrame frame;
                while (reader->Next(frame) == TPeerFrameReader::TResult::Frame) {
                    if (frame.Kind == TPeerFrameKind::Message && frame.WParam == ipcGotoChannel) {
                        ++held_;
                        if (announceWhileHeld_)
                            QTimer::singleShot(0, this, [this, simulator = frame.SenderId] {
                                announcedWhileHeld_ = Announce(simulator);
                            });
                        continue;
                    }
                    connection->write(EncodePeerFrame(TPeerFrame::Handled(id_)));
                }
            });
        }
    }

    uint32_t id_;
    bool announceWhileHeld_;
    QString folder_;
    QLocalServer server_;
    int held_ = 0;
    TPeerSendResult announcedWhileHeld_ = TPeerSendResult::NoPeer;
};

} // namespace

class ToolLinkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(test::HostTestBus(master_));
    }

    void init()
    {
        QVERIFY(test::OpenCase(interaction_));
        test::UseBus(test::TestBusUrl());
        QFile::remove(BackupPath());
    }

    void cleanup()
    {
        tool_.reset();
        window_.reset();
        test::CloseCase(interaction_);
    }

    void cleanupTestCase()
    {
        test::EndCases(master_);
    }

    void ToolFirstEachAnnouncementIsAnsweredOnce()
    {
        StartTool();
        MakeWindow();
        QCOMPARE(window_->ToolLink()->ToolWindow(), ToolId);
        QCOMPARE(tool_->SimulatorWindow(), window_->ToolLink()->Id());
        // The simulator's own announcement at its start, and one answer to
        // each of the tool's; nothing else.
        QCOMPARE(tool_->MessageCount(ipcSimulatorPresent), 1 + tool_->AnnouncementsHandled);
        QCOMPARE(int(tool_->Received.size()), tool_->MessageCount(ipcSimulatorPresent));
        for (const auto& frame : tool_->Received)
            QCOMPARE(uint32_t(frame.LParam), window_->ToolLink()->Id());
        QVERIFY(window_->miUpdateVEXAdev->isEnabled());
    }

    void SimulatorFirstEachAnnouncementIsAnsweredOnce()
    {
        MakeWindow();
        QVERIFY(!window_->miUpdateVEXAdev->isEnabled());
        StartTool();
        QCOMPARE(window_->ToolLink()->ToolWindow(), ToolId);
        QVERIFY(tool_->SimulatorConnected());
        QCOMPARE(tool_->MessageCount(ipcSimulatorPresent), tool_->AnnouncementsHandled);
        QCOMPARE(int(tool_->Received.size()), tool_->MessageCount(ipcSimulatorPresent));
        QVERIFY(window_->miUpdateVEXAdev->isEnabled());
    }

    void ANoticeWithoutAnOpenFileOpensFreshPanels()
    {
        MakeWindow();
        StartTool();
        // A backup left by an earlier run is never read when nothing was saved.
        WriteFile(BackupPath(), "not a settings block");
        const QString file = Application(QStringLiteral("backup.idt"), "Crane", true);
        QCOMPARE(tool_->SendFileNotice((file + QStringLiteral("|/home/ann/Crane.idt")).toUtf8()),
                 TPeerSendResult::Handled);
        QTRY_COMPARE(window_->PanelCount(), 1);
        QCOMPARE(window_->CurrentFile(), QStringLiteral("/home/ann/Crane.idt"));
        QCOMPARE(window_->windowTitle(), QStringLiteral("VEXAsimulate - /home/ann/Crane.idt"));
        QVERIFY(interaction_->Texts().empty());
        QCOMPARE(ReadFile(BackupPath()), QByteArray("not a settings block"));
        QVERIFY(test::DebugLogLines().contains(QStringLiteral("VEXAdevelop: ") + file));
        // The panel starts from the application's values.
        QCOMPARE(window_->GetPanel(0)->VoltageInputs()->ShortState(1), 0);
    }

    void TheReloadKeepsThePanelsSettings()
    {
        MakeWindow();
        StartTool();
        window_->OpenSimulationFile(Application(QStringLiteral("before.idt"), "Before", true), false);
        TModulePanel* panel = window_->GetPanel(0);
        QVERIFY(panel);
        panel->VoltageInputs()->SetShortState(1, 2);
        panel->VoltageInputs()->ShowValue(2, 3000);
        QCOMPARE(VinRaw(2), 3000);
        panel->CurrentOutputs()->SetMenuRow(0);
        panel->CurrentOutputs()->miOverload->trigger();
        QCOMPARE(int(panel->Overload[0]), 1);

        // The tool's new application: another description, the same channels.
        const QString file = Application(QStringLiteral("backup.idt"), "After", true);
        QCOMPARE(tool_->SendFileNotice((file + QStringLiteral("|/home/ann/After.idt")).toUtf8()),
                 TPeerSendResult::Handled);
        QTRY_COMPARE(QString::fromStdString(window_->ApplInfo().GetDescription()), QStringLiteral("After"));
        panel = window_->GetPanel(0);
        QVERIFY(panel);
        QCOMPARE(panel->VoltageInputs()->ShortState(1), 2);
        QCOMPARE(panel->VoltageInputs()->Edit(1)->text(), QStringLiteral("+VREF"));
        QCOMPARE(VinRaw(2), 3000);
        QCOMPARE(panel->VoltageInputs()->Slider(2)->value(),
                 panel->VoltageInputs()->Slider(2)->maximum() + panel->VoltageInputs()->Slider(2)->minimum() - 3000);
        QCOMPARE(int(panel->Overload[0]), 1);
        // Kept silently: no "exported from" message, no settings file, no backup left.
        QVERIFY(interaction_->Texts().empty());
        QVERIFY(window_->SettingsFile().isEmpty());
        QVERIFY(!QFile::exists(BackupPath()));
        QCOMPARE(window_->windowTitle(), QStringLiteral("VEXAsimulate - /home/ann/After.idt"));
    }

    void TheHistoryHoldsOnlyTheSimulatorsOwnFiles()
    {
        MakeWindow();
        StartTool();
        const QString own = Application(QStringLiteral("own.idt"), "Own", true);
        window_->OpenSimulationFile(own, false);
        // The tool's application, a Get's unnamed document and its graph log
        // (here an application too) each replace the open file.
        const QStringList documents{QStringLiteral("/home/ann/Crane.idt"), QStringLiteral("NoName.idt"),
                                    QStringLiteral("/home/ann/Crane.idl")};
        for (const QString& document : documents) {
            const QString backup = Application(QStringLiteral("backup.idt"), document.toStdString(), true);
            QCOMPARE(tool_->SendFileNotice((backup + QLatin1Char('|') + document).toUtf8()), TPeerSendResult::Handled);
            QTRY_COMPARE(window_->CurrentFile(), document);
        }
        // The file the user had open stays; neither the documents nor the backup enter.
        QCOMPARE(window_->History(), QStringList{own});
        const QString next = Application(QStringLiteral("next.idt"), "Next", true);
        window_->OpenSimulationFile(next, false);
        QCOMPARE(window_->History(), QStringList{own});
        // At the end the open file of the user's leads the stored list.
        QCOMPARE(tool_->SendFileNotice((Application(QStringLiteral("backup.idt"), "Last", true) +
                                        QStringLiteral("|/home/ann/Last.idt")).toUtf8()),
                 TPeerSendResult::Handled);
        QTRY_COMPARE(window_->CurrentFile(), QStringLiteral("/home/ann/Last.idt"));
        window_.reset();
        QCOMPARE(ReadHistory(), (QStringList{next, own}));
        QVERIFY(interaction_->Texts().empty());
    }

    void NoticesInQuickSuccessionAreTakenInTurn()
    {
        MakeWindow();
        StartTool();
        window_->OpenSimulationFile(Application(QStringLiteral("before.idt"), "Before", true), false);
        window_->GetPanel(0)->VoltageInputs()->SetShortState(1, 1);
        const QString second = Application(QStringLiteral("second.idt"), "Second", true);
        const QString third = Application(QStringLiteral("third.idt"), "Third", true);
        QCOMPARE(tool_->SendFileNotice((second + QStringLiteral("|Second.idt")).toUtf8()), TPeerSendResult::Handled);
        QCOMPARE(tool_->SendFileNotice((third + QStringLiteral("|Third.idt")).toUtf8()), TPeerSendResult::Handled);
        QTRY_COMPARE(window_->CurrentFile(), QStringLiteral("Third.idt"));
        QTRY_VERIFY(!QFile::exists(BackupPath()));
        QCOMPARE(QString::fromStdString(window_->ApplInfo().GetDescription()), QStringLiteral("Third"));
        QCOMPARE(window_->GetPanel(0)->VoltageInputs()->ShortState(1), 1);
        QVERIFY(interaction_->Texts().empty());
        const QStringList lines = test::DebugLogLines();
        QCOMPARE(lines.count(QStringLiteral("Opened file: ") + second), 1);
        QCOMPARE(lines.count(QStringLiteral("Opened file: ") + third), 1);
    }

    void NoticesFromAnotherProgramWaitForTheReloadUnderWay()
    {
        MakeWindow();
        window_->OpenSimulationFile(Application(QStringLiteral("before.idt"), "Before", true), false);
        window_->GetPanel(0)->VoltageInputs()->SetShortState(1, 2);
        QStringList notices;
        for (int i = 0; i < 4; ++i) {
            const QString file = Application(QStringLiteral("burst%1.idt").arg(i), "Burst", true);
            notices << QStringLiteral("notice %1|Burst%2.idt").arg(file).arg(i);
        }
        // The program sends each notice as soon as the one before is handled,
        // while the simulator is still reloading.
        QProcess tool;
        tool.start(QStringLiteral(VEXA_SIM_TEST_PEER_PROGRAM),
                   {QStringLiteral("--tool"), QStringLiteral("--folder"), DefaultPeerFolder()});
        QVERIFY(tool.waitForStarted());
        tool.write((notices.join(QLatin1Char('\n')) + QStringLiteral("\nquit\n")).toUtf8());
        QTRY_VERIFY_WITH_TIMEOUT(tool.state() == QProcess::NotRunning, 10000);
        const QString output = QString::fromUtf8(tool.readAllStandardOutput());
        QCOMPARE(output.count(QStringLiteral("notice: handled")), 4);
        QTRY_COMPARE(window_->CurrentFile(), QStringLiteral("Burst3.idt"));
        QTRY_VERIFY(!QFile::exists(BackupPath()));
        QCOMPARE(window_->GetPanel(0)->VoltageInputs()->ShortState(1), 2);
        QCOMPARE(interaction_->Texts(), std::vector<std::string>{});
    }

    void ANoticeDuringAReloadWaitsForIt()
    {
        interaction_.reset();
        auto boxes = std::make_unique<TBoxesWithEvents>();
        TBoxesWithEvents* user = boxes.get();
        interaction_ = std::move(boxes);
        MakeWindow();
        StartTool();
        window_->OpenSimulationFile(Application(QStringLiteral("before.idt"), "Before", true), false);
        // The first reload shows a message; the tool's next notice comes meanwhile.
        TApplInfo masterAlone;
        masterAlone.AddModule(MakeModuleId(mtHVQ, 0));
        const QString first = folder_.filePath(QStringLiteral("master.idt"));
        masterAlone.SaveToFile(first.toStdString());
        const QString second = Application(QStringLiteral("second.idt"), "Second", true);
        user->WhileFirstBoxShows = [&] {
            QCOMPARE(tool_->SendFileNotice((second + QStringLiteral("|Second.idt")).toUtf8()),
                     TPeerSendResult::Handled);
        };
        QCOMPARE(tool_->SendFileNotice((first + QStringLiteral("|Master.idt")).toUtf8()), TPeerSendResult::Handled);
        QTRY_COMPARE(window_->CurrentFile(), QStringLiteral("Second.idt"));
        QTRY_VERIFY(!QFile::exists(BackupPath()));
        QVERIFY(!user->WhileFirstBoxShows);
        const QStringList lines = test::DebugLogLines();
        const qsizetype firstDone = lines.indexOf(QStringLiteral("Opened file: ") + first);
        const qsizetype secondTaken = lines.indexOf(QStringLiteral("VEXAdevelop: ") + second);
        QVERIFY(firstDone >= 0 && secondTaken >= 0);
        QVERIFY(firstDone < secondTaken);
        QCOMPARE(QString::fromStdString(window_->ApplInfo().GetDescription()), QStringLiteral("Second"));
    }

    // A file handed over by a second start or by the tool's automatic update
    // that cannot be read, is damaged or is no regular file (a named pipe
    // would hold the window in its open until someone writes into it), is
    // refused with its name before anything of the running simulation goes:
    // its panels, values, modules on the bus, current file and history stay.
    // The tool's backup of the panels is deleted all the same.
    void ARefusedFileLeavesTheRunningSimulation_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("fromTool");
        for (const char* damage : {"missing", "unreadable", "random bytes", "cut application", "cut settings",
                                   "random graph log", "named pipe", "device", "socket"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, second start").arg(QLatin1String(damage))))
                << QString::fromLatin1(damage) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, automatic update").arg(QLatin1String(damage))))
                << QString::fromLatin1(damage) << true;
        }
    }

    void ARefusedFileLeavesTheRunningSimulation()
    {
        QFETCH(QString, damage);
        QFETCH(bool, fromTool);
        MakeWindow();
        StartTool();
        const QString running = Application(QStringLiteral("running.idt"), "Running", true);
        window_->OpenSimulationFile(running, false);
        window_->OpenSimulationFile(running, false);
        const QStringList history = window_->History();
        QCOMPARE(history, QStringList{running});
        const QString title = window_->windowTitle();
        QPointer<TModulePanel> panel = window_->GetPanel(0);
        QVERIFY(panel);
        panel->VoltageInputs()->ShowValue(1, 1234);
        QCOMPARE(VinRaw(1), 1234);

        // Every file has a good application's name.
        const QString file = folder_.filePath(damage == QLatin1String("cut settings")       ? QStringLiteral("handed.ist")
                                              : damage == QLatin1String("random graph log") ? QStringLiteral("handed.idl")
                                                                                            : QStringLiteral("handed.idt"));
        QFile::remove(file);
        const QString other = Application(QStringLiteral("other.idt"), "Other", true);
        std::unique_ptr<test::TWithoutReadOverride> withoutOverride;
        std::unique_ptr<test::TSpecialFile> special;
        for (const test::TSpecialFileKind kind : test::HandedSpecialFileKinds)
            if (damage == QLatin1String(test::SpecialFileKindName(kind)))
                special = std::make_unique<test::TSpecialFile>(kind, file.toStdString());
        if (special) {
            QVERIFY(special->Made());
        } else if (damage == QLatin1String("unreadable")) {
            QVERIFY(QFile::copy(other, file));
            if (!test::MakeUnreadable(file.toStdString()))
                QSKIP("this process reads a file of mode 000 even without the permission capabilities");
            withoutOverride = std::make_unique<test::TWithoutReadOverride>();
        } else if (damage.startsWith(QLatin1String("random"))) {
            WriteFile(file, test::RandomBytes(600, 85));
        } else if (damage == QLatin1String("cut application")) {
            const QByteArray whole = ReadFile(other);
            WriteFile(file, whole.left(whole.size() / 2));
        } else if (damage == QLatin1String("cut settings")) {
            // A simulation file whose last channel value is cut short.
            {
                TFileWriter writer(file.toStdString());
                window_->ApplInfo().WriteToFile(writer, file.toStdString());
                QVERIFY(window_->WriteSettingsBlock(writer));
                writer.Commit();
            }
            const QByteArray whole = ReadFile(file);
            WriteFile(file, whole.left(whole.size() - 3));
        }

        if (fromTool)
            QCOMPARE(tool_->SendFileNotice((file + QStringLiteral("|/home/ann/Doc.idt")).toUtf8()),
                     TPeerSendResult::Handled);
        else
            QCOMPARE(HandOver(file), TPeerSendResult::Handled);
        QTRY_COMPARE(interaction_->boxes.size(), size_t(1));
        withoutOverride.reset();
        QCOMPARE(interaction_->boxes[0].Kind, mkError);
        QVERIFY2(interaction_->boxes[0].Text.find(file.toStdString()) != std::string::npos,
                 interaction_->boxes[0].Text.c_str());
        if (special) {
            QCOMPARE(QString::fromStdString(interaction_->boxes[0].Text), QString::fromStdString(special->Refusal()));
            QVERIFY(!special->ReaderWaited());
        }
        QVERIFY(panel);
        QCOMPARE(window_->PanelCount(), 1);
        QCOMPARE(window_->GetPanel(0), panel.data());
        QCOMPARE(VinRaw(1), 1234);
        QCOMPARE(window_->CurrentFile(), running);
        QCOMPARE(window_->windowTitle(), title);
        QCOMPARE(window_->History(), history);
        QCOMPARE(QString::fromStdString(window_->ApplInfo().GetDescription()), QStringLiteral("Running"));
        QTRY_VERIFY(!window_->CanThread()->Paused());
        QTRY_VERIFY(!QFile::exists(BackupPath()));
        // The GJA at 0 still answers the master.
        const size_t from = master_->Mark();
        master_->RequestIdentity(0);
        QVERIFY(master_->AwaitAnswer(Gja0Identity, 1000, from));
    }

    void AnErrorNoticeIsShownAndChangesNothing()
    {
        MakeWindow();
        StartTool();
        const QString file = Application(QStringLiteral("open.idt"), "Open", true);
        window_->OpenSimulationFile(file, false);
        const QString title = window_->windowTitle();
        QCOMPARE(tool_->SendFileNotice("*ERROR*|General protection fault no $ffffe301.\rSystem will shut down."),
                 TPeerSendResult::Handled);
        QTRY_COMPARE(interaction_->boxes.size(), size_t(1));
        QCOMPARE(interaction_->boxes[0].Kind, mkWarning);
        QCOMPARE(interaction_->boxes[0].Text,
                 std::string("General protection fault no $ffffe301.\rSystem will shut down."));
        QCOMPARE(window_->CurrentFile(), file);
        QCOMPARE(window_->windowTitle(), title);
        QCOMPARE(window_->PanelCount(), 1);
    }

    void WithoutAutomaticUpdateANoticeIsOnlyLogged()
    {
        MakeWindow();
        StartTool();
        window_->miAutoUpdate->setChecked(false);
        const QString file = Application(QStringLiteral("open.idt"), "Open", true);
        window_->OpenSimulationFile(file, false);
        const QString other = Application(QStringLiteral("other.idt"), "Other", true);
        QCOMPARE(tool_->SendFileNotice((other + QStringLiteral("|Other.idt")).toUtf8()), TPeerSendResult::Handled);
        QTRY_VERIFY(
            test::DebugLogLines().contains(QStringLiteral("VEXAdevelop tried to Use Automatic Update; disabled")));
        QTest::qWait(50);
        QCOMPARE(window_->CurrentFile(), file);
        QCOMPARE(QString::fromStdString(window_->ApplInfo().GetDescription()), QStringLiteral("Open"));
        QVERIFY(interaction_->Texts().empty());
        // A text without a vertical bar is ignored as well.
        window_->miAutoUpdate->setChecked(true);
        QCOMPARE(tool_->SendFileNotice(other.toUtf8()), TPeerSendResult::Handled);
        QTRY_VERIFY(test::DebugLogLines().contains(QStringLiteral("VEXAdevelop: a notice without a file was ignored")));
        QCOMPARE(window_->CurrentFile(), file);
        // The choice is kept.
        window_->miAutoUpdate->setChecked(false);
        window_.reset();
        QCOMPARE(SettingsStore().value(QStringLiteral("MainWindow/AutomaticUpdate")).toBool(), false);
        MakeWindow();
        QVERIFY(!window_->miAutoUpdate->isChecked());
        SettingsStore().remove(QStringLiteral("MainWindow/AutomaticUpdate"));
    }

    // A file that comes while the engine diagnostics window is open (from the
    // J1939 device panel's menu, over that panel) waits until it closes: the
    // tool and the second start are answered at once, the panels stay, and
    // the files open afterwards in the order they came.
    void FilesWaitForTheDiagnosticsWindow_data()
    {
        QTest::addColumn<bool>("handOver");
        QTest::addColumn<bool>("update");
        QTest::newRow("a second start's file") << true << false;
        QTest::newRow("the tool's automatic update") << false << true;
        QTest::newRow("both, the update last") << true << true;
    }

    void FilesWaitForTheDiagnosticsWindow()
    {
        QFETCH(bool, handOver);
        QFETCH(bool, update);
        MakeWindow();
        StartTool();
        const QString gateway = GatewayApplication(QStringLiteral("gateway.idt"), "Gateway");
        window_->OpenSimulationFile(gateway, false);
        QCOMPARE(window_->PanelCount(), 2);
        window_->resize(1200, 800);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QPointer<TModulePanel> device = window_->FindPanel(MakeModuleId(mtGJF2, 4));
        QVERIFY(device);
        const QString other = GatewayApplication(QStringLiteral("other.idt"), "Other");
        const QString backup = GatewayApplication(QStringLiteral("backup.idt"), "Updated");

        bool windowSeen = false;
        bool keptMeanwhile = false;
        testing::ActOnNextDialog<TEngineDiagWindow>([&](TEngineDiagWindow* diagnostics) {
            if (handOver)
                QCOMPARE(HandOver(other), TPeerSendResult::Handled);
            if (update)
                QCOMPARE(tool_->SendFileNotice((backup + QStringLiteral("|/home/ann/Updated.idt")).toUtf8()),
                         TPeerSendResult::Handled);
            // The simulator's events run while the window is open.
            QTest::qWait(400);
            keptMeanwhile = device && window_->PanelCount() == 2 && window_->CurrentFile() == gateway;
            QTest::keyClick(diagnostics, Qt::Key_Escape);
        }, &windowSeen);
        // As the user does: the module menu on the panel's title bar, then its item.
        ChooseModuleMenuItem(*device, qobject_cast<TJ1939Panel*>(device.data())->miEngineDiagnostic);
        QTRY_VERIFY(windowSeen);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(keptMeanwhile);

        const QString last = update ? QStringLiteral("/home/ann/Updated.idt") : other;
        QTRY_COMPARE(window_->CurrentFile(), last);
        QTRY_VERIFY(!QFile::exists(BackupPath()));
        QCOMPARE(QString::fromStdString(window_->ApplInfo().GetDescription()),
                 update ? QStringLiteral("Updated") : QStringLiteral("Other"));
        // New panels; the old ones went once the window had closed.
        QVERIFY(!device);
        QCOMPARE(window_->PanelCount(), 2);
        QVERIFY(interaction_->Texts().empty());
        const QStringList lines = test::DebugLogLines();
        if (handOver && update)
            QVERIFY(lines.indexOf(QStringLiteral("Opened file: ") + other) <
                    lines.indexOf(QStringLiteral("Opened file: ") + backup));
        // The simulator runs on: the new panel hands the user's input on.
        window_->GetPanel(0)->VoltageInputs()->ShowValue(0, 3000);
        const TChannel* vin = window_->ApplInfo().FindChannel(MakeChannelId(ctVIN, mtGJF2, 0, 0));
        QVERIFY(vin);
        QCOMPARE(int(vin->MeasuredInt), 3000);
    }

    // A message box of a panel (a typed value out of range) holds a file
    // that comes meanwhile as well: the panel's edit takes the focus again
    // after the box, then the file opens.
    void AFileWaitsForAPanelsMessageBox()
    {
        InstallQtUserInteraction();
        MakeWindow();
        const QString gateway = GatewayApplication(QStringLiteral("gateway.idt"), "Gateway");
        window_->OpenSimulationFile(gateway, false);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QLineEdit* edit = window_->GetPanel(0)->VoltageInputs()->Edit(0);
        QVERIFY(edit->isEnabled());
        edit->setFocus(Qt::OtherFocusReason);
        edit->setText(QStringLiteral("150"));
        const QString other = Application(QStringLiteral("other.idt"), "Other", true);

        QString boxText;
        bool keptMeanwhile = false;
        testing::ActOnNextDialog<TMessageDlg>([&](TMessageDlg* box) {
            boxText = box->Label()->text();
            QCOMPARE(HandOver(other), TPeerSendResult::Handled);
            QTest::qWait(400);
            keptMeanwhile = window_->CurrentFile() == gateway;
            box->done(mrOk);
        });
        // Enter commits the edit: the range message.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(boxText, QStringLiteral("Pressure is out of range. Must be within the range 0 - 100."));
        QVERIFY(keptMeanwhile);
        QTRY_COMPARE(window_->CurrentFile(), other);
        QCOMPARE(window_->PanelCount(), 1);
    }

    void F2OnAPairWithoutItsFirstChannelShowsTheSecond()
    {
        MakeWindow();
        StartTool();
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJA, 0));
        auto second = std::make_unique<TChannel>(ctCOUT);
        second->ModuleType = mtGJA;
        second->Number = 1;
        appl.AddChannel(std::move(second));
        const QString path = folder_.filePath(QStringLiteral("pair.idt"));
        appl.SaveToFile(path.toStdString());
        window_->OpenSimulationFile(path, false);

        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        TDoubleLedPanel* bar = window_->GetPanel(0)->CurrentOutputs()->Bar(0);
        bar->setFocus(Qt::OtherFocusReason);
        QCOMPARE(window_->GetFocusedChannelId(), MakeChannelId(ctCOUT, mtGJA, 0, 1));
        QTest::keyClick(window_.get(), Qt::Key_F2);
        QTRY_COMPARE(tool_->GotoChannels, std::vector<int32_t>{MakeChannelId(ctCOUT, mtGJA, 0, 1)});

        // The channel's popup offers the same command after the spreadsheet link.
        QMenu* popup = window_->GetPanel(0)->CurrentOutputs()->Menu();
        QCOMPARE(popup->actions().value(0)->text(), QStringLiteral("Link to &Excel..."));
        QAction* item = popup->actions().value(1);
        QCOMPARE(item->text(), QStringLiteral("Update &VEXAdevelop"));
        QVERIFY(item->isEnabled());
        QVERIFY(popup->actions().value(2)->isSeparator());
        item->trigger();
        QTRY_COMPARE(tool_->GotoChannels.size(), size_t(2));
    }

    void ARefusedFolderIsShownInTheStatusBarAndItsHint()
    {
        // A folder that others may write into is never used for the link.
        const QByteArray folder = QFile::encodeName(DefaultPeerFolder());
        QDir().mkpath(DefaultPeerFolder());
        ::chmod(folder.constData(), 0777);
        window_ = std::make_unique<TMainWindow>();
        ::chmod(folder.constData(), 0700);
        QVERIFY(!window_->ToolLink()->IsOpen());
        const QString reason = QStringLiteral("No link to VEXAdevelop: Other users may write into the folder \"%1\".")
                                   .arg(DefaultPeerFolder());
        sim::TSimStatusBar* status = window_->StatusBar();
        QCOMPARE(status->PanelText(sim::HintPanel), reason);
        QCOMPARE(status->HintAt(status->PanelRect(sim::HintPanel).center().x()), reason);
    }

    void UpdateIsDisabledAfterTheToolCloses()
    {
        MakeWindow();
        window_->OpenSimulationFile(Application(QStringLiteral("open.idt"), "Open", true), false);
        StartTool();
        QAction* popupItem = window_->GetPanel(0)->CurrentOutputs()->Menu()->actions().value(1);
        QVERIFY(window_->miUpdateVEXAdev->isEnabled());
        QVERIFY(popupItem->isEnabled());
        tool_->Close();
        QTRY_VERIFY(!window_->miUpdateVEXAdev->isEnabled());
        QCOMPARE(window_->ToolLink()->ToolWindow(), 0u);
        QVERIFY(!popupItem->isEnabled());
        // Opening the System menu keeps it disabled.
        QMenu* system = qobject_cast<QMenu*>(window_->miUpdateVEXAdev->associatedObjects().value(0));
        QVERIFY(system);
        emit system->aboutToShow();
        QVERIFY(!window_->miUpdateVEXAdev->isEnabled());
    }

    void AnotherToolsCloseLeavesTheKnownToolKnown()
    {
        MakeWindow();
        test::TToolTestPeer other(ToolId + 1);
        QVERIFY(other.Start(DefaultPeerFolder()));
        QCOMPARE(window_->ToolLink()->ToolWindow(), ToolId + 1);
        StartTool();
        QCOMPARE(window_->ToolLink()->ToolWindow(), ToolId);
        // The close is handled before the other tool's send returns.
        other.Close();
        QCOMPARE(window_->ToolLink()->ToolWindow(), ToolId);
        QVERIFY(window_->miUpdateVEXAdev->isEnabled());
        // The known tool's own close forgets it.
        tool_->Close();
        QTRY_COMPARE(window_->ToolLink()->ToolWindow(), 0u);
    }

    // Two tools run; the one the simulator knows (the last to announce
    // itself) closes, or ends without a word: the other one is known then,
    // and "Update VEXAdevelop" reaches it.
    void TheOtherToolIsKnownWhenTheKnownOneGoes_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("closes") << false;
        QTest::newRow("killed") << true;
    }

    void TheOtherToolIsKnownWhenTheKnownOneGoes()
    {
        QFETCH(bool, killed);
        MakeWindow();
        window_->OpenSimulationFile(Application(QStringLiteral("open.idt"), "Open", true), false);
        StartTool();
        QProcess known;
        test::EndWithThisProcess(known);
        known.start(QStringLiteral(VEXA_SIM_TEST_PEER_PROGRAM),
                    {QStringLiteral("--tool"), QStringLiteral("--folder"), DefaultPeerFolder()});
        QVERIFY(known.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(window_->ToolLink()->ToolWindow(), uint32_t(known.processId()), 30000);
        if (killed) {
            known.kill();
        } else {
            known.write("quit\n");
            known.closeWriteChannel();
        }
        QVERIFY(known.waitForFinished(30000));
        QTRY_COMPARE(window_->ToolLink()->ToolWindow(), ToolId);
        QVERIFY(window_->miUpdateVEXAdev->isEnabled());

        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QSlider* slider = window_->GetPanel(0)->VoltageInputs()->Slider(1);
        slider->setFocus(Qt::OtherFocusReason);
        QCOMPARE(window_->GetFocusedChannelId(), MakeChannelId(ctVIN, mtGJA, 0, 1));
        QTest::keyClick(window_.get(), Qt::Key_F2);
        QTRY_COMPARE(tool_->GotoChannels, std::vector<int32_t>{MakeChannelId(ctVIN, mtGJA, 0, 1)});
        // Its own close then leaves no tool.
        tool_->Close();
        QTRY_COMPARE(window_->ToolLink()->ToolWindow(), 0u);
        QVERIFY(!window_->miUpdateVEXAdev->isEnabled());
    }

    void AHungToolCostsOneTimeOut()
    {
        MakeWindow();
        StartTool();
        window_->OpenSimulationFile(Application(QStringLiteral("open.idt"), "Open", true), false);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->GetPanel(0)->VoltageInputs()->Slider(1)->setFocus(Qt::OtherFocusReason);
        tool_->SetHung(true);
        QElapsedTimer clock;
        clock.start();
        window_->miUpdateVEXAdevClick();
        QVERIFY(clock.elapsed() >= 900);
        QCOMPARE(tool_->TakeSendersKeptWaiting(), 1);
        QCOMPARE(window_->ToolLink()->ToolWindow(), 0u);
        QVERIFY(!window_->miUpdateVEXAdev->isEnabled());
        // The tool is forgotten: the next click does not wait for it again.
        window_->miUpdateVEXAdevClick();
        QCOMPARE(tool_->TakeSendersKeptWaiting(), 0);
        // Answering again, the tool announces itself before its next notice.
        tool_->SetHung(false);
        const QString file = Application(QStringLiteral("next.idt"), "Next", true);
        QCOMPARE(tool_->SendFileNotice((file + QStringLiteral("|Next.idt")).toUtf8()), TPeerSendResult::Handled);
        QCOMPARE(window_->ToolLink()->ToolWindow(), ToolId);
        QTRY_COMPARE(window_->CurrentFile(), QStringLiteral("Next.idt"));
    }

    // "Update VEXAdevelop" asks the known tool, which does not answer within
    // the time-out: a tool that announced itself while the simulator waited
    // stays the known one; one that said nothing is forgotten.
    void AToolThatAnnouncesItselfWhileARequestTimesOutStaysKnown_data()
    {
        QTest::addColumn<bool>("announces");
        QTest::newRow("announces itself meanwhile") << true;
        QTest::newRow("says nothing") << false;
    }

    void AToolThatAnnouncesItselfWhileARequestTimesOutStaysKnown()
    {
        QFETCH(bool, announces);
        MakeWindow();
        TGotoHoldingTool tool(ToolId, announces);
        QVERIFY(tool.Listen(DefaultPeerFolder()));
        QCOMPARE(tool.Announce(window_->ToolLink()->Id()), TPeerSendResult::Handled);
        QCOMPARE(window_->ToolLink()->ToolWindow(), ToolId);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!window_->ToolLink()->GotoChannel(MakeChannelId(ctVIN, mtGJA, 0, 1)));
        // The request waited its whole time-out.
        QVERIFY(clock.elapsed() >= PeerReplyTimeoutMs * 9 / 10);
        QCOMPARE(tool.HeldRequests(), 1);
        QCOMPARE(tool.AnnouncedWhileHeld(), announces ? TPeerSendResult::Handled : TPeerSendResult::NoPeer);
        QCOMPARE(window_->ToolLink()->ToolWindow(), announces ? ToolId : 0u);
        QCOMPARE(window_->miUpdateVEXAdev->isEnabled(), announces);
    }

    void AToolKilledWithoutAWordIsForgotten()
    {
        MakeWindow();
        QProcess tool;
        tool.start(QStringLiteral(VEXA_SIM_TEST_PEER_PROGRAM),
                   {QStringLiteral("--tool"), QStringLiteral("--folder"), DefaultPeerFolder()});
        QVERIFY(tool.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(window_->ToolLink()->ToolWindow(), uint32_t(tool.processId()), 30000);
        QVERIFY(window_->miUpdateVEXAdev->isEnabled());
        tool.kill();
        QVERIFY(tool.waitForFinished());
        // Its socket's end tells: "Update VEXAdevelop" asks nobody.
        QTRY_COMPARE(window_->ToolLink()->ToolWindow(), 0u);
        QVERIFY(!window_->miUpdateVEXAdev->isEnabled());
        // A tool started anew is known again.
        StartTool();
        QCOMPARE(window_->ToolLink()->ToolWindow(), ToolId);
        QVERIFY(window_->miUpdateVEXAdev->isEnabled());
    }

    void TheSimulatorAnnouncesItsClose()
    {
        MakeWindow();
        StartTool();
        QVERIFY(tool_->SimulatorConnected());
        window_.reset();
        QVERIFY(!tool_->SimulatorConnected());
        QCOMPARE(tool_->MessageCount(ipcSimulatorClosing), 1);
    }

    // The window closes, but the program has not ended yet (an office it
    // started may take seconds to go): for the tools the simulator has gone
    // at the close. Its close is announced then, its socket takes nothing,
    // and the end of the program announces nothing more.
    void AClosedWindowIsGoneForTheToolsWhileTheProgramStillEnds()
    {
        MakeWindow();
        window_->show();
        StartTool();
        QVERIFY(tool_->SimulatorConnected());
        QTemporaryDir folder;
        const QString file = test::SaveGjaApplication(folder.filePath(QStringLiteral("late.idt")));

        window_->close();
        QVERIFY(window_);
        QVERIFY2(!tool_->SimulatorConnected(), "the tool still sees the closed simulator");
        QCOMPARE(tool_->MessageCount(ipcSimulatorClosing), 1);
        QCOMPARE(HandOver(file), TPeerSendResult::NoPeer);
        QVERIFY(window_->CurrentFile().isEmpty());

        window_.reset();
        QCOMPARE(tool_->MessageCount(ipcSimulatorClosing), 1);
    }

private:
    void MakeWindow()
    {
        window_ = std::make_unique<TMainWindow>();
        window_->StartCanThread();
        QVERIFY(window_->ToolLink()->IsOpen());
    }

    void StartTool()
    {
        tool_ = std::make_unique<test::TToolTestPeer>(ToolId);
        QVERIFY(tool_->Start(DefaultPeerFolder()));
    }

    // The live raw value of a VIN of the GJA at 0.
    int VinRaw(uint8_t number) const
    {
        const TChannel* channel = window_->ApplInfo().FindChannel(MakeChannelId(ctVIN, mtGJA, 0, number));
        return channel ? channel->MeasuredInt : -1;
    }

    // A second start of the simulator hands a file over.
    TPeerSendResult HandOver(const QString& file) const
    {
        const QString socket = QDir(DefaultPeerFolder())
                                   .filePath(PeerSocketName(QString::fromLatin1(SimulatorPeerRole),
                                                            window_->ToolLink()->Id()));
        return SendPeerFrame(socket, TPeerFrame::CopyData(4711, FileOpenDataKind, file.toUtf8()));
    }

    // Right-click on the panel's title bar, then the item chosen with the keyboard.
    void ChooseModuleMenuItem(TModulePanel& panel, QAction* item)
    {
        const QPoint title = panel.mapTo(window_.get(), QPoint(panel.width() - 12, 11));
        QTest::mousePress(window_->windowHandle(), Qt::RightButton, Qt::NoModifier, title);
        QTest::mouseRelease(window_->windowHandle(), Qt::RightButton, Qt::NoModifier, title);
        QMenu* menu = panel.ModuleMenu();
        QTRY_VERIFY(menu->isVisible());
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    // A GJF2 at 0 with a J1939 input (so with its device panel) and VIN 0,
    // 500 to 4500 mV scaled 0 to 100.
    QString GatewayApplication(const QString& name, const std::string& description)
    {
        TApplInfo appl;
        appl.SetDescription(description);
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        appl.AddModule(MakeModuleId(mtGJF2, 0));
        for (const TChannelType kind : {ctVIN, ctJAIN}) {
            auto channel = std::make_unique<TChannel>(kind);
            channel->ModuleType = mtGJF2;
            channel->Number = 0;
            channel->Name1 = "Pressure";
            channel->Min = 500;
            channel->Max = 4500;
            channel->MaxBits = 1000;
            channel->ScaledMin = 0;
            channel->ScaledMax = 100 * 256;
            appl.AddChannel(std::move(channel));
        }
        const QString path = folder_.filePath(name);
        appl.SaveToFile(path.toStdString());
        return path;
    }

    // A GJA at 0 with VIN 1 and 2 and the current-output pair 0.
    QString Application(const QString& name, const std::string& description, bool channels)
    {
        TApplInfo appl;
        appl.SetDescription(description);
        appl.AddModule(MakeModuleId(mtGJA, 0));
        if (channels) {
            const std::pair<TChannelType, uint8_t> rows[] = {{ctVIN, 1}, {ctVIN, 2}, {ctCOUT, 0}, {ctCOUT, 1}};
            for (const auto& [kind, number] : rows) {
                auto channel = std::make_unique<TChannel>(kind);
                channel->ModuleType = mtGJA;
                channel->Number = number;
                appl.AddChannel(std::move(channel));
            }
        }
        const QString path = folder_.filePath(name);
        appl.SaveToFile(path.toStdString());
        return path;
    }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<test::TCanMaster> master_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
    std::unique_ptr<test::TToolTestPeer> tool_;
    QTemporaryDir folder_;
};

VEXA_SIM_WINDOW_TEST_MAIN(ToolLinkTest)

#include "ToolLinkTest.moc"
