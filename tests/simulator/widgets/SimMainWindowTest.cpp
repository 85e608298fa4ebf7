// The simulator's main window and program start against a peer on the virtual
// bus of this test program.
#include "FileWithMode.h"
#include "FontRows.h"
#include "HeldOffice.h"
#include "CanBusPeer.h"
#include "CanPeerProgram.h"
#include "EndsWithTest.h"
#include "ScriptedUserInteraction.h"
#include "TroubledPort.h"
#include "WaitUntil.h"
#include "desktop/HistorySettings.h"
#include "desktop/SettingsStore.h"
#include "desktop/SplashForm.h"
#include "link/AppCodeSettings.h"
#include "model/MappedFile.h"
#include "model/AppCodeCipher.h"
#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"
#include "model/AppCodeTable.h"
#include "model/ApplInfo.h"
#include "model/ModuleTypes.h"
#include "model/TempPaths.h"
#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/PeerFrame.h"
#include "platform/peerlink/SimulatorIpc.h"
#include "simulator/CanBinding.h"
#include "simulator/CanReopen.h"
#include "simulator/CanStart.h"
#include "simulator/DebugLog.h"
#include "simulator/KeepAlive.h"
#include "simulator/MainWindow.h"
#include "simulator/ProgramBody.h"
#include "simulator/SimStatusBar.h"
#include "simulator/SingleInstance.h"
#include "simulator/ThreadCAN.h"
#include "simulator/engine/VEXAsystem.h"
#include "simulator/links/ExcelLinks.h"

#include "SettledWindow.h"
#include "SimWindowTestSupport.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexa;
using namespace vexa::sim;

namespace {

// A bus that nobody hosts and nobody can host: its port is held by a socket
// that does not listen.
QString UnusedBusUrl()
{
    static const test::TUnhostablePort port;
    return test::TestBusUrl(port.Port());
}

// An application with a GJA at 0, saved in the folder under that name.
QString GjaApplication(const QTemporaryDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtGJA, 0));
    appl.SaveToFile(path.toStdString());
    return path;
}

// The debug log that a simulator of this test, in or out of this process,
// writes in the private temporary folder.
QString SimulatorLogPath()
{
    return QDir(QString::fromStdString(PrivateTempFolder())).filePath(QString::fromLatin1(DebugLogFileName));
}

QByteArray SimulatorLogText()
{
    QFile file(SimulatorLogPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The CAN states and panel texts the status bar has painted, in order.
class TCanStateRecord : public QObject {
public:
    explicit TCanStateRecord(TSimStatusBar& bar) : bar_(bar) { bar_.installEventFilter(this); }
    ~TCanStateRecord() override { bar_.removeEventFilter(this); }

    bool Contains(int state, const QString& textEnd) const
    {
        return std::any_of(shown_.begin(), shown_.end(), [&](const std::pair<int, QString>& entry) {
            return entry.first == state && entry.second.endsWith(textEnd);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &bar_ && event->type() == QEvent::Paint)
            shown_.emplace_back(bar_.CanState(), bar_.PanelText(CanPanel));
        return false;
    }

private:
    TSimStatusBar& bar_;
    std::vector<std::pair<int, QString>> shown_;
};

// A user whose first message box runs a step of the test while it shows.
class TStepAtFirstBox : public ScriptedUserInteraction {
public:
    std::function<void()> WhileFirstBoxShows;

    int ShowMessageBox(const std::string& text, TMsgKind kind, unsigned buttons, int helpContext,
                       int defaultButton) override
    {
        if (WhileFirstBoxShows)
            std::exchange(WhileFirstBoxShows, nullptr)();
        return ScriptedUserInteraction::ShowMessageBox(text, kind, buttons, helpContext, defaultButton);
    }
};

void ClickLight(TMainWindow& window)
{
    TSimStatusBar* bar = window.StatusBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->PanelRect(LightPanel).center());
}

} // namespace

class SimMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(test::HostTestBus(peer_));
    }

    void init()
    {
        QVERIFY(test::OpenCase(interaction_));
    }

    void cleanup()
    {
        test::CloseCase(interaction_);
    }

    void cleanupTestCase()
    {
        test::EndCases(peer_);
    }

    void theCanStartOnTheBusConnects()
    {
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl());
        TMainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("VEXAsimulate"));
        QCOMPARE(window.CanState(), CanRunning);
        QCOMPARE(window.StatusBar()->PanelText(CanPanel), test::TestBusUrl() + QStringLiteral(": Connected"));
        QCOMPARE(window.StatusBar()->PanelText(HintPanel), QStringLiteral("Welcome to VEXAsimulate!"));
        QCOMPARE(window.StatusBar()->PanelText(ApplicationPanel), QStringLiteral("Application description"));
        QCOMPARE(window.StatusBar()->CanState(), CanRunning);
        QVERIFY(interaction_->boxes.empty());
        QVERIFY(CanActive);
        const QString name = test::TestBusUrl();
        const QStringList expected = {name + QStringLiteral(" reset: success"), name + QStringLiteral(" config"),
                                      name + QStringLiteral(" config: success"), name + QStringLiteral(" open")};
        const QStringList lines = test::DebugLogLines();
        QVERIFY2(lines.size() >= 6, qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(lines.mid(0, 4), expected);
        QVERIFY(lines.contains(name + QStringLiteral(" open: success")));
        QVERIFY(CanBus().Time() < 10000000u);  // started at 0 a moment ago
    }

    void theTrafficBarAndTheKeepAlivesOnceTheThreadRuns()
    {
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl());
        TMainWindow window;
        window.show();
        QCOMPARE(window.TrafficLevel(), 0);
        // The levels the window shows, each as it takes it: a pass with frames
        // may be followed by one without within milliseconds.
        int shown = 0;
        bool barFollows = true;
        QObject watcher;
        connect(window.CanThread(), &TThreadCAN::CanTraffic, &watcher, [&] {
            shown = std::max(shown, window.TrafficLevel());
            barFollows = barFollows && window.StatusBar()->TrafficLevel() == window.TrafficLevel();
        }, Qt::QueuedConnection);
        const size_t from = peer_->ReceivedCount();
        window.StartCanThread();
        QVERIFY(peer_->AwaitFrame([](const test::TPeerFrame& f) { return f.id == KeepAliveId; }, 5000, from));
        for (int i = 0; i < 5; ++i)
            peer_->Send(102, QByteArray(2, 0));
        QTRY_VERIFY_WITH_TIMEOUT(shown > 0, 5000);
        QVERIFY(barFollows);
        peer_->Send(0, QByteArray(3, 0));
        QTRY_COMPARE_WITH_TIMEOUT(window.PollRequests(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(window.TrafficLevel(), 0, 5000);
    }

    void theWindowsEngineAnswersTheMasterAndReportsToTheWindowsThread()
    {
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl());
        TMainWindow window;
        window.StartCanThread();
        window.CanThread()->Pause();
        TVEXAExpansion* gja = window.Engine()->CreateExpansion(MakeModuleId(mtGJA, 0));
        window.CanThread()->Resume();
        QVERIFY(gja);
        std::vector<int> digitalOutputs;
        connect(gja, &TVEXAExpansion::OnOutputChange, this, [&](TChannelType kind, quint8 index, int value) {
            QCOMPARE(QThread::currentThread(), window.thread());
            if (kind == ctDOUT)
                digitalOutputs.push_back(index * 1000 + value);
        });
        gja->SetEnabled(true);

        size_t from = peer_->ReceivedCount();
        peer_->Send(0, QByteArray::fromHex("000100"));
        const auto identity = peer_->AwaitFrame([](const test::TPeerFrame& f) { return f.id == 11; }, 5000, from);
        QVERIFY(identity.has_value());
        QCOMPARE(identity->data, QByteArray::fromHex("00001427"));
        peer_->Send(102, QByteArray::fromHex("0200000000000000"));
        QTRY_COMPARE_WITH_TIMEOUT(digitalOutputs, std::vector<int>{1002}, 5000);
    }

    void noInterfaceMeansNotConfigured()
    {
        test::UseBus(QStringLiteral("vexa-no-such-plugin"), QStringLiteral("can0"));
        TMainWindow window;
        QCOMPARE(window.CanState(), CanStopped);
        QCOMPARE(window.StatusBar()->CanState(), CanStopped);
        QVERIFY(window.StatusBar()->PanelText(CanPanel).endsWith(QStringLiteral(": Not configured")));
        QCOMPARE(CanActive, false);
        QCOMPARE(interaction_->Texts(), std::vector<std::string>{NotConfiguredMessage});
        QCOMPARE(interaction_->boxes[0].Kind, mkError);
        const QStringList lines = test::DebugLogLines();
        QCOMPARE(lines.filter(QStringLiteral(" reset: ")).size(), 2);
        QVERIFY(lines.contains(QStringLiteral("can32 config: No such CAN plug-in or interface: the plug-in "
                                              "\"vexa-no-such-plugin\" is not installed")));
    }

    // A bus named on the IPv6 loopback is this machine's: the window hosts it
    // where it then looks for it, and is connected.
    void aBusOnTheIpv6LoopbackIsHostedAndJoined()
    {
        const QString url = QStringLiteral("tcp://[::1]:%1/can0").arg(test::FreeTcpPort());
        test::UseBus(QStringLiteral("virtualcan"), url);
        TMainWindow window;
        QCOMPARE(window.CanState(), CanRunning);
        QCOMPARE(window.StatusBar()->PanelText(CanPanel), url + QStringLiteral(": Connected"));
        QVERIFY(interaction_->Texts().empty());
        test::TCanBusPeer peer(url);
        QVERIFY(peer.Connected());
        window.StartCanThread();
        QVERIFY(peer.AwaitFrame([](const test::TPeerFrame& f) { return f.id == KeepAliveId; }, 5000));
    }

    void aBusNobodyHostsMeansNotOpened()
    {
        test::UseBus(QStringLiteral("virtualcan"), UnusedBusUrl());
        TMainWindow window;
        QCOMPARE(window.CanState(), CanStopped);
        QVERIFY(window.StatusBar()->PanelText(CanPanel).endsWith(QStringLiteral(": Not opened")));
        QCOMPARE(CanActive, false);
        QCOMPARE(interaction_->Texts(), std::vector<std::string>{NotOpenedMessage});
    }

    void theLightStopsAndRestarts()
    {
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl());
        TMainWindow window;
        window.show();
        window.StartCanThread();
        ClickLight(window);
        QCOMPARE(window.CanState(), CanStopped);
        QVERIFY(window.StatusBar()->PanelText(CanPanel).endsWith(QStringLiteral(": Stopped")));
        QCOMPARE(window.StatusBar()->CanState(), CanStopped);
        CanTxFrame frame;
        frame.ArbitrationId = 100;
        QCOMPARE(CanBus().Write(frame), TCanStatus::Failed);

        ClickLight(window);
        QCOMPARE(window.CanState(), CanRunning);
        QVERIFY(window.StatusBar()->PanelText(CanPanel).endsWith(QStringLiteral(": OK")));
        QCOMPARE(CanBus().Write(frame), TCanStatus::Ok);
        QVERIFY(window.CanThread()->isRunning());
        // Only a left click alone counts.
        TSimStatusBar* bar = window.StatusBar();
        QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, bar->PanelRect(LightPanel).center());
        QTest::mouseClick(bar, Qt::LeftButton, Qt::ShiftModifier, bar->PanelRect(LightPanel).center());
        QCOMPARE(window.CanState(), CanRunning);
    }

    void aRestartFromTheLightStartsTheThreadAfterAFailedStart()
    {
        test::UseBus(QStringLiteral("virtualcan"), UnusedBusUrl());
        TMainWindow window;
        window.show();
        QCOMPARE(window.CanState(), CanStopped);
        QVERIFY(!window.CanThread()->isRunning());
        CanInterfaceName = test::TestBusUrl();
        ClickLight(window);
        // The opening runs beside the window: "OK" once it has opened.
        QTRY_COMPARE_WITH_TIMEOUT(window.CanState(), CanRunning, 5000);
        QVERIFY(window.StatusBar()->PanelText(CanPanel).endsWith(QStringLiteral(": OK")));
        QVERIFY(window.CanThread()->isRunning());
        QVERIFY(CanActive);
        const size_t from = peer_->ReceivedCount();
        QVERIFY(peer_->AwaitFrame([](const test::TPeerFrame& f) { return f.id == KeepAliveId; }, 5000, from));
    }

    void anInterfaceClosedUnderTheRunningThreadIsOpenedAgainByItself()
    {
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl());
        TMainWindow window;
        window.show();
        // Painted only once exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.StartCanThread();
        const TCanStateRecord shown(*window.StatusBar());
        CanBus().Close();
        QTRY_VERIFY_WITH_TIMEOUT(shown.Contains(CanLost, QStringLiteral(": Interface closed")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(window.CanState(), CanRunning, 5000);
        QVERIFY(window.StatusBar()->PanelText(CanPanel).endsWith(QStringLiteral(": OK")));
        QVERIFY(CanBus().IsOpen());
        QVERIFY(window.CanThread()->isRunning());
        const size_t from = peer_->ReceivedCount();
        QVERIFY(peer_->AwaitFrame([](const test::TPeerFrame& f) { return f.id == KeepAliveId; }, 5000, from));
        QCOMPARE(test::DebugLogLines().filter(test::TestBusUrl() + QStringLiteral(" lost: Interface closed")).size(), 1);
    }

    // The bus's host (the bus peer program) is killed under the joined window:
    // the loss is noted once with the node's reason and shown as an error on
    // the light and in the CAN panel, and the interface is opened again: the
    // port being free, this process hosts it.
    void aLostConnectionIsShownNotedOnceAndTheBusFoundAgain()
    {
        const QString url = test::TestBusUrl(test::FreeTcpPort());
        auto host = std::make_unique<test::TCanPeerProgram>(QStringLiteral(VEXA_CAN_PEER_PROGRAM),
                                                            QStringList{QStringLiteral("--bus"), url, QStringLiteral("--quiet")});
        QVERIFY(host->AwaitReady());
        test::UseBus(QStringLiteral("virtualcan"), url);
        TMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.CanState(), CanRunning);
        window.StartCanThread();
        const TCanStateRecord shown(*window.StatusBar());
        host.reset();
        const QString reason = QStringLiteral("Interface closed: the bus's host closed the connection");
        QTRY_VERIFY_WITH_TIMEOUT(shown.Contains(CanLost, QStringLiteral(": ") + reason), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(window.CanState(), CanRunning, 5000);
        QVERIFY(window.StatusBar()->PanelText(CanPanel).endsWith(QStringLiteral(": OK")));
        const QStringList lines = test::DebugLogLines();
        QCOMPARE(lines.filter(url + QStringLiteral(" lost: ") + reason).size(), 1);
        QVERIFY(lines.contains(url + QStringLiteral(" reopen: success")));
        test::TCanBusPeer peer(url);
        QVERIFY(peer.Connected());
        QVERIFY(peer.AwaitFrame([](const test::TPeerFrame& f) { return f.id == KeepAliveId; }, 5000));
    }

    // Stopped by the light, the interface stays closed when its connection
    // ends, also once a host is there again; the light's click opens it.
    void aStoppedInterfaceIsNotOpenedAgainWhenItsConnectionEnds()
    {
        const QString url = test::TestBusUrl(test::FreeTcpPort());
        const QStringList hostArguments{QStringLiteral("--bus"), url, QStringLiteral("--quiet")};
        auto host = std::make_unique<test::TCanPeerProgram>(QStringLiteral(VEXA_CAN_PEER_PROGRAM), hostArguments);
        QVERIFY(host->AwaitReady());
        test::UseBus(QStringLiteral("virtualcan"), url);
        TMainWindow window;
        window.show();
        window.StartCanThread();
        ClickLight(window);
        QCOMPARE(window.CanState(), CanStopped);
        host.reset();
        const QString reason = QStringLiteral(": Interface closed: the bus's host closed the connection");
        QTRY_VERIFY_WITH_TIMEOUT(window.StatusBar()->PanelText(CanPanel).endsWith(reason), 5000);
        QCOMPARE(window.CanState(), CanStopped);
        QVERIFY(!window.CanReopen()->Retrying());
        // A host there again: the stopped interface does not join it. No tries
        // are paced, and a module's time-out (the watchdog's restart) leaves it
        // closed too.
        host = std::make_unique<test::TCanPeerProgram>(QStringLiteral(VEXA_CAN_PEER_PROGRAM), hostArguments);
        QVERIFY(host->AwaitReady());
        QVERIFY(!window.CanReopen()->Retrying());
        window.ModuleTimeout(0x0200, true);
        QCoreApplication::sendPostedEvents();
        QVERIFY(!window.CanReopen()->Retrying());
        QVERIFY(!CanBus().IsOpen());
        QCOMPARE(window.CanState(), CanStopped);

        ClickLight(window);
        QTRY_COMPARE_WITH_TIMEOUT(window.CanState(), CanRunning, 5000);
        QVERIFY(CanBus().IsOpen());
        QVERIFY(window.CanThread()->isRunning());
    }

    // The light's start on a bus whose port's connections hang: the click
    // returns with the opening under way beside the window, which then fails
    // in its time; the light stays off with no text, and nothing is tried again.
    void aStartFromTheLightOnAPortWhoseConnectionsHangLeavesTheWindowFree()
    {
        const quint16 port = test::FreeTcpPort();
        test::TStuckListener stuck(port);
        QVERIFY(stuck.Listening());
        test::UseBus(QStringLiteral("virtualcan"), UnusedBusUrl());
        TMainWindow window;
        window.show();
        QCOMPARE(window.CanState(), CanStopped);
        CanInterfaceName = test::TestBusUrl(port);
        ClickLight(window);
        QVERIFY(window.CanReopen()->TryUnderWay());
        QCOMPARE(window.CanState(), CanStopped);
        QTRY_VERIFY_WITH_TIMEOUT(!window.CanReopen()->TryUnderWay(), TCanInterface::ConnectTimeoutMs + 5000);
        QCOMPARE(window.CanState(), CanStopped);
        QVERIFY(window.StatusBar()->PanelText(CanPanel).endsWith(QStringLiteral(": ")));
        QVERIFY(!window.CanReopen()->Retrying());
        QVERIFY(!CanBus().IsOpen());
    }

    void theCanPanelWidthFollowsItsText_data() { test::AddFontRows(); }
    void theCanPanelWidthFollowsItsText()
    {
        const test::RowFont font;
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl());
        TMainWindow window;
        window.resize(767, 560);
        window.SetCanState(CanTimedOut, QStringLiteral("Timeout error"));
        TSimStatusBar* bar = window.StatusBar();
        const int textWidth = bar->fontMetrics().horizontalAdvance(bar->PanelText(CanPanel));
        QCOMPARE(bar->PanelWidth(CanPanel), std::max(110, textWidth + 30));
        QCOMPARE(bar->PanelWidth(HintPanel), std::max(120, window.width() - bar->PanelWidth(CanPanel) - 189));
        QCOMPARE(bar->CanState(), CanTimedOut);
        window.ShowApplicationText(QStringLiteral("A very long application description that cannot fit 1.00"));
        QVERIFY(bar->fontMetrics().horizontalAdvance(bar->PanelText(ApplicationPanel)) <= 150);
        QVERIFY(bar->PanelText(ApplicationPanel).contains(QStringLiteral("...")));
        QCOMPARE(bar->HintAt(bar->PanelRect(TrafficPanel).center().x()), QStringLiteral("No CAN traffic."));
    }

    void theProgramReleasesTheThreadAndWritesThePlacement()
    {
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl());
        CloseDebugLog();
        {
            TSimProgram program({});
            QVERIFY(program.Start());
            QVERIFY(program.MainWindow());
            QVERIFY(program.MainWindow()->CanThread()->isRunning());
            QVERIFY(!program.Ending());
            program.MainWindow()->setGeometry(40, 50, 700, 500);
            const QStringList lines = test::DebugLogLines();
            QVERIFY(lines.value(0).startsWith(QStringLiteral("VEXAsimulate ")));
            QVERIFY(lines.contains(QStringLiteral("MainWin Creating")));
            QVERIFY(lines.contains(QStringLiteral("MainWin Done")));
            QVERIFY(lines.indexOf(QStringLiteral("CANthread Resuming")) < lines.indexOf(QStringLiteral("CANthread Done")));
            program.Finish();
        }
        QCOMPARE(SettingsStore().value(QStringLiteral("MainWindow/Width")).toInt(), 700);
        QCOMPARE(SettingsStore().value(QStringLiteral("MainWindow/Height")).toInt(), 500);
        QCOMPARE(SettingsStore().value(QStringLiteral("MainWindow/WindowState")).toInt(), 0);
        QVERIFY(test::OpenTestDebugLog());
    }

    void theCommandLineNamesOneFile()
    {
        test::UseBus(QStringLiteral("virtualcan"), UnusedBusUrl());
        QTemporaryDir folder;
        const QString path = GjaApplication(folder, QStringLiteral("my file.idt"));
        CloseDebugLog();
        TSimProgram program({folder.filePath(QStringLiteral("my")), QStringLiteral("file.idt")});
        QVERIFY(program.Start());
        // Its message boxes carry the simulator's name, not the tool's.
        QCOMPARE(ApplicationTitle(), std::string(SimulatorTitle));
        QCOMPARE(program.MainWindow()->CurrentFile(), path);
        QCOMPARE(program.MainWindow()->PanelCount(), 1);
        program.Finish();
        // The folder of the last file is kept for the next start's dialogs.
        QCOMPARE(SettingsStore().value(QStringLiteral("Paths/LastFile")).toString(), folder.path());
        QCOMPARE(SettingsStore().value(QStringLiteral("Paths/LastSettings")).toString(),
                 QCoreApplication::applicationDirPath());
        QVERIFY(test::OpenTestDebugLog());
    }

    void theCodeTableTakesTheToolsKnownCodes()
    {
        test::UseBus(QStringLiteral("virtualcan"), UnusedBusUrl());
        TAppCodeList codes;
        for (int i = 0; i < 25; ++i)
            codes.Add(i % 8 == 1 ? "a code far too long " + std::to_string(i) : "code" + std::to_string(i));
        QCOMPARE(codes.Count(), size_t(25));
        SaveAppCodes(codes, AppCodesFolder(), AppCodePassText());
        CloseDebugLog();
        {
            TSimProgram program({});
            QVERIFY(program.Start());
            QCOMPARE(KnownAppCodes.Count(), size_t(25));
            QCOMPARE(AppCodeTable.AppCodeCount(), 20);
            QCOMPARE(AppCodeTable.CurrentAppCode(), 0);
            QCOMPARE(AppCodeTable.Slot(19), MakeCodeTransform("code21"));
            program.Finish();
        }
        SaveAppCodes(TAppCodeList(), AppCodesFolder(), AppCodePassText());
        QVERIFY(test::OpenTestDebugLog());
    }

    void anEntryThatCannotBeDecipheredCostsOnlyItsOwnCode()
    {
        // The tool's code file with a damaged entry beside a good one: the
        // simulator knows the good code, names the file and the entry once
        // and leaves the file as it is.
        test::UseBus(QStringLiteral("virtualcan"), UnusedBusUrl());
        const std::string path = AppCodesFileName(AppCodesFolder());
        const std::string text = "[Application codes]\r\nCount=2\r\nA=!!!notbase64***\r\nB="
                                 + EncryptText("Kran-7", AppCodePassText()) + "\r\n";
        QVERIFY(test::WriteFileWithMode(path, text, 0600));
        CloseDebugLog();
        {
            TSimProgram program({});
            QVERIFY(program.Start());
            // Before the CAN interface's own message (no bus answers here).
            QVERIFY(!interaction_->boxes.empty());
            QCOMPARE(interaction_->CountSaying("deciphered"), size_t(1));
            const std::string& notice = interaction_->boxes[0].Text;
            QVERIFY2(notice.starts_with("The application code file \"" + path
                                        + "\" holds entries that cannot be deciphered (key A);"),
                     notice.c_str());
            QCOMPARE(interaction_->boxes[0].Kind, mkWarning);
            QCOMPARE(KnownAppCodes.Items(), std::vector<std::string>{"Kran-7"});
            QCOMPARE(AppCodeTable.AppCodeCount(), 2);
            QVERIFY(AppCodeTable.Slot(1) == MakeCodeTransform("Kran-7"));
            program.Finish();
        }
        QCOMPARE(FileText(path), text);
        QVERIFY(!std::filesystem::exists(path + ".bad"));
        SaveAppCodes(TAppCodeList(), AppCodesFolder(), AppCodePassText());
        QVERIFY(test::OpenTestDebugLog());
    }

    void aCodeCountThatDisagreesWithTheEntriesCostsNoCode()
    {
        // The tool's code file whose count says one code, but which holds
        // two: the simulator knows both and names the file once.
        test::UseBus(QStringLiteral("virtualcan"), UnusedBusUrl());
        const std::string path = AppCodesFileName(AppCodesFolder());
        const std::string text = "[Application codes]\r\nCount=1\r\nA=" + EncryptText("Bagger-3", AppCodePassText())
                                 + "\r\nB=" + EncryptText("Kran-7", AppCodePassText()) + "\r\n";
        QVERIFY(test::WriteFileWithMode(path, text, 0600));
        CloseDebugLog();
        {
            TSimProgram program({});
            QVERIFY(program.Start());
            QCOMPARE(interaction_->CountSaying("count of codes"), size_t(1));
            const std::string& notice = interaction_->boxes[0].Text;
            QVERIFY2(notice.starts_with("The application code file \"" + path
                                        + "\" holds 2 entries, but its count of codes says 1;"),
                     notice.c_str());
            QCOMPARE(KnownAppCodes.Items(), (std::vector<std::string>{"Bagger-3", "Kran-7"}));
            QCOMPARE(AppCodeTable.AppCodeCount(), 3);
            program.Finish();
        }
        QCOMPARE(FileText(path), text);
        SaveAppCodes(TAppCodeList(), AppCodesFolder(), AppCodePassText());
        std::filesystem::remove(path + ".bad");
        QVERIFY(test::OpenTestDebugLog());
    }

    void aFailedStartLeavesTheThreadAlone()
    {
        test::UseBus(QStringLiteral("virtualcan"), UnusedBusUrl());
        CloseDebugLog();
        TSimProgram program({});
        QVERIFY(program.Start());
        QVERIFY(!program.MainWindow()->CanThread()->isRunning());
        QVERIFY(test::DebugLogLines().contains(QStringLiteral("CANthread NOT resumed")));
        program.Finish();
        QVERIFY(test::OpenTestDebugLog());
    }

    // A second start while a simulator that takes no file holds the single
    // start (here this test): without a file it says so; with a file, once
    // it has tried for some seconds to hand it over, it names the file.
    void aSecondSimulatorSaysSoAndEnds_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("without a file") << false;
        QTest::newRow("with a file nobody takes") << true;
    }

    void aSecondSimulatorSaysSoAndEnds()
    {
        QFETCH(bool, withFile);
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl());
        QTemporaryDir folder;
        const QString file = withFile ? GjaApplication(folder, QStringLiteral("nobody takes.idt")) : QString();
        TSingleInstance running;
        QVERIFY(running.TryLock(QString::fromStdString(PrivateTempFolder())));
        // The running simulator's log, held open by it.
        WriteDebugLine(QStringLiteral("the running simulator's line"));
        const QString logPath = DebugLogPath();
        QFile before(logPath);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray logBefore = before.readAll();
        before.close();
        QVERIFY(logBefore.contains("the running simulator's line"));
        TSimProgram program(withFile ? QStringList{file} : QStringList{});
        QVERIFY(!program.Start());
        QVERIFY(!program.MainWindow());
        QVERIFY(!program.HandedOver());
        const std::string refusal =
            std::string(MultipleInstancesMessage) + (withFile ? " File name: \"" + file.toStdString() + "\"" : "");
        QCOMPARE(interaction_->Texts(), std::vector<std::string>{refusal});
        QFile after(logPath);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), logBefore);
        QVERIFY(!CanActive);
        CloseDebugLog();
        QVERIFY(test::OpenTestDebugLog());
    }

    void aSecondStartHandsItsFileOverAndEnds()
    {
        test::UseBus(QStringLiteral("virtualcan"), UnusedBusUrl());
        QTemporaryDir folder;
        const QString path = GjaApplication(folder, QStringLiteral("second start.idt"));
        CloseDebugLog();
        TSimProgram running({});
        QVERIFY(running.Start());
        QVERIFY(running.MainWindow()->CurrentFile().isEmpty());
        // Only what the second start brings counts (the bus of this test fails).
        interaction_->boxes.clear();

        // The program started again, in the file's folder, with the name
        // unquoted and relative to there.
        QProcess second;
        second.setWorkingDirectory(folder.path());
        second.start(QStringLiteral(VEXA_SIM_PROGRAM), {QStringLiteral("second"), QStringLiteral("start.idt")});
        QVERIFY(second.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(running.MainWindow()->CurrentFile(), path, 10000);
        QCOMPARE(running.MainWindow()->PanelCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(interaction_->Texts().empty());
        running.Finish();
        // A file the user named: the next start's history begins with it.
        QCOMPARE(ReadHistory().value(0), path);
        QVERIFY(test::OpenTestDebugLog());
    }

    // Two starts at the same moment, each with a file, no simulator open (as
    // a file manager starts the program for two files): one runs, opens its
    // own file and then the other's; the other hands its file over and ends.
    void twoStartsAtTheSameMomentOpenBothFiles()
    {
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl());
        SettingsStore().setValue(QStringLiteral("Splash/DontShow"), true);
        SettingsStore().sync();
        QTemporaryDir folder;
        const QStringList files{GjaApplication(folder, QStringLiteral("first.idt")),
                                GjaApplication(folder, QStringLiteral("second.idt"))};
        const QString privateFolder = QString::fromStdString(PrivateTempFolder());
        CloseDebugLog();
        QFile::remove(SimulatorLogPath());
        QProcess starts[2];
        for (QProcess& start : starts)
            test::EndWithThisProcess(start);
        for (int i = 0; i < 2; ++i)
            starts[i].start(QStringLiteral(VEXA_SIM_PROGRAM), {files[i]});
        for (QProcess& start : starts)
            QVERIFY(start.waitForStarted());
        const auto ended = [&] {
            return starts[0].state() == QProcess::NotRunning || starts[1].state() == QProcess::NotRunning;
        };
        QVERIFY2(test::ProcessEventsUntil(ended, 60000),
                 qPrintable(QStringLiteral("neither start ended; the debug log says:\n") + QString::fromUtf8(SimulatorLogText())));
        const int handing = starts[0].state() == QProcess::NotRunning ? 0 : 1;
        const int runs = 1 - handing;
        QCOMPARE(starts[handing].exitStatus(), QProcess::NormalExit);
        QCOMPARE(starts[handing].exitCode(), 0);
        const QByteArray ownOpened = ("Opened file: " + files[runs]).toUtf8();
        const QByteArray handedOpened = ("Opened file: " + files[handing]).toUtf8();
        QVERIFY2(test::ProcessEventsUntil(
                     [&] { return SimulatorLogText().contains(handedOpened) || starts[runs].state() == QProcess::NotRunning; },
                     60000),
                 qPrintable(QString::fromUtf8(SimulatorLogText())));
        QCOMPARE(starts[runs].state(), QProcess::Running);
        const QByteArray opened = SimulatorLogText();
        QVERIFY(opened.contains(ownOpened));
        QVERIFY(opened.indexOf(ownOpened) < opened.indexOf(handedOpened));
        QCOMPARE(opened.count(ownOpened), 1);
        QCOMPARE(opened.count(handedOpened), 1);
        TSingleInstance probe;
        QVERIFY(!probe.TryLock(privateFolder));
        QCOMPARE(probe.HolderId(), starts[runs].processId());
        starts[runs].kill();
        QVERIFY(starts[runs].waitForFinished());
        QVERIFY(test::OpenTestDebugLog());
    }

    // The simulator that holds the single start is still starting (a notice
    // of its start shows, before its window is made) when a second start with
    // a file comes: its first try to hand the file over finds nobody to take
    // it (a socket in the running one's place takes the try and drops it).
    // It tries again until the running simulator takes the file, which opens
    // once that simulator is free, after its own file.
    void aStartWhileTheRunningSimulatorStillStartsHandsItsFileOver()
    {
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl());
        SettingsStore().setValue(QStringLiteral("Splash/DontShow"), true);
        const std::string codes = AppCodesFileName(AppCodesFolder());
        QVERIFY(test::WriteFileWithMode(codes, "[Application codes]\r\nCount=1\r\nA=!!!notbase64***\r\n", 0600));
        QTemporaryDir folder;
        const QString own = GjaApplication(folder, QStringLiteral("own.idt"));
        const QString handed = GjaApplication(folder, QStringLiteral("handed over.idt"));
        const QString peers = DefaultPeerFolder();
        QVERIFY(PreparePeerFolder(peers).isEmpty());
        const QString runningSocket =
            QDir(peers).filePath(PeerSocketName(QString::fromLatin1(SimulatorPeerRole), uint32_t(::getpid())));

        QProcess second;
        test::EndWithThisProcess(second);
        TPeerFrame tried;
        bool triedOnce = false;
        // The case's user goes first: each installs itself, and leaves none installed.
        interaction_.reset();
        auto* starting = new TStepAtFirstBox;
        interaction_.reset(starting);
        starting->WhileFirstBoxShows = [&] {
            QLocalServer early;
            QVERIFY(early.listen(runningSocket));
            second.start(QStringLiteral(VEXA_SIM_PROGRAM), {handed});
            QVERIFY(second.waitForStarted());
            QVERIFY2(early.waitForNewConnection(60000), "the second start did not try to hand its file over");
            std::unique_ptr<QLocalSocket> connection(early.nextPendingConnection());
            TPeerFrameReader reader;
            while (!triedOnce && connection->waitForReadyRead(60000)) {
                reader.Append(connection->readAll());
                triedOnce = reader.Next(tried) == TPeerFrameReader::TResult::Frame;
            }
            connection->abort();
            early.close();
        };
        CloseDebugLog();
        TSimProgram running({own});
        QVERIFY(running.Start());
        QVERIFY(triedOnce);
        QCOMPARE(tried.Kind, TPeerFrameKind::CopyData);
        QCOMPARE(tried.DataKind, FileOpenDataKind);
        QCOMPARE(QString::fromUtf8(tried.Data), handed);
        QCOMPARE(running.MainWindow()->CurrentFile(), own);

        QVERIFY2(test::ProcessEventsUntil(
                     [&] {
                         return running.MainWindow()->CurrentFile() == handed ||
                                second.state() == QProcess::NotRunning;
                     },
                     60000),
                 "the second start's file was not taken");
        QCOMPARE(running.MainWindow()->CurrentFile(), handed);
        QCOMPARE(running.MainWindow()->PanelCount(), 1);
        QVERIFY(test::ProcessEventsUntil([&] { return second.state() == QProcess::NotRunning; }, 60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // The notice of the start, nothing else.
        QCOMPARE(interaction_->boxes.size(), size_t(1));
        QCOMPARE(interaction_->CountSaying("deciphered"), size_t(1));
        running.Finish();
        QCOMPARE(ReadHistory().value(0), handed);
        SaveAppCodes(TAppCodeList(), AppCodesFolder(), AppCodePassText());
        std::filesystem::remove(codes + ".bad");
        QVERIFY(test::OpenTestDebugLog());
    }

    // The simulator that holds the single start is still starting, its window
    // made, when a second start hands a file over: the start runs the event
    // loop while it names a settings file with lines that cannot be read. The
    // handed file waits for the end of the start and opens after the start's
    // own file, once, through the same Open.
    void aFileHandedOverWhileTheStartShowsABoxOpensAfterItsOwnFile()
    {
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl());
        SettingsStore().setValue(QStringLiteral("Splash/DontShow"), true);
        const QString settingsFile = SettingsFileName();
        CloseSettingsStore();
        QByteArray kept;
        {
            QFile file(settingsFile);
            QVERIFY(file.open(QIODevice::ReadWrite));
            kept = file.readAll();
            QVERIFY(file.write("a line without its equals sign\n") > 0);
        }
        // The settings file as it was, for the cases after this one.
        const auto restore = qScopeGuard([&] {
            CloseSettingsStore();
            QFile file(settingsFile);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(kept);
        });
        QTemporaryDir folder;
        const QString own = GjaApplication(folder, QStringLiteral("own.idt"));
        const QString handed = GjaApplication(folder, QStringLiteral("handed over.idt"));

        QProcess second;
        test::EndWithThisProcess(second);
        CloseDebugLog();
        TSimProgram running({own});
        bool stepRan = false;
        QString openDuringTheStart;
        interaction_.reset();
        auto* starting = new TStepAtFirstBox;
        interaction_.reset(starting);
        starting->WhileFirstBoxShows = [&] {
            stepRan = true;
            QVERIFY(running.MainWindow());
            second.start(QStringLiteral(VEXA_SIM_PROGRAM), {handed});
            QVERIFY(second.waitForStarted());
            // The second start ends once this one has taken its file.
            QVERIFY2(test::ProcessEventsUntil([&] { return second.state() == QProcess::NotRunning; }, 60000),
                     "the second start did not end");
            QCOMPARE(second.exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.exitCode(), 0);
            // A file taken is tried from the event loop at once: a timer
            // started after it fires after that try.
            QTimer after;
            after.setSingleShot(true);
            bool fired = false;
            QObject::connect(&after, &QTimer::timeout, [&] { fired = true; });
            after.start(0);
            QVERIFY(test::ProcessEventsUntil([&] { return fired; }, 60000));
            openDuringTheStart = running.MainWindow()->CurrentFile();
        };
        QVERIFY(running.Start());
        QVERIFY(stepRan);
        QCOMPARE(interaction_->boxes.size(), size_t(1));
        QCOMPARE(interaction_->CountSaying("holds lines that cannot be read"), size_t(1));
        // Nothing opened inside the start; its own file opened at its end.
        QCOMPARE(openDuringTheStart, QString());
        QCOMPARE(running.MainWindow()->CurrentFile(), own);

        QVERIFY2(test::ProcessEventsUntil([&] { return running.MainWindow()->CurrentFile() == handed; }, 60000),
                 "the handed file did not open");
        QCOMPARE(running.MainWindow()->PanelCount(), 1);
        QStringList opened;
        for (const QString& line : test::DebugLogLines())
            if (line.startsWith(QStringLiteral("Opened file: ")))
                opened << line.mid(int(qstrlen("Opened file: ")));
        QCOMPARE(opened, (QStringList{own, handed}));
        QCOMPARE(interaction_->boxes.size(), size_t(1));
        running.Finish();
        QVERIFY(test::OpenTestDebugLog());
    }

    // The window closes while an office the simulator started is still
    // starting (held stopped at its start here), so the program takes seconds
    // to end. A start with a file meanwhile is the simulator that runs: its own
    // window with that file, neither refused as "already running" nor handed to
    // the window that has closed. It finds the closed window's settings, and
    // what the ending one still writes to its debug log stays out of the new
    // one's.
    void aStartWhileTheClosedSimulatorStillEndsRunsWithItsFile()
    {
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl());
        SettingsStore().setValue(QStringLiteral("Splash/DontShow"), true);
        QTemporaryDir folder;
        const test::THeldOffice held(folder.path());
        QVERIFY(held.Written());
        SettingsStore().setValue(QStringLiteral("Spreadsheet/Pipe"),
                                 QStringLiteral("vexa-test-held-%1").arg(::getpid()));
        SettingsStore().setValue(QStringLiteral("Spreadsheet/Office"), held.Program());
        SettingsStore().setValue(QStringLiteral("Spreadsheet/Hidden"), true);
        const QString closing = GjaApplication(folder, QStringLiteral("closing.idt"));
        const QString next = GjaApplication(folder, QStringLiteral("next.idt"));
        const QString privateFolder = QString::fromStdString(PrivateTempFolder());
        CloseDebugLog();
        TSimProgram running({closing});
        QVERIFY(running.Start());
        QCOMPARE(running.MainWindow()->CurrentFile(), closing);
        running.MainWindow()->ExcelLinks()->miLinkToExcelClick();
        pid_t office = 0;
        QVERIFY2(test::ProcessEventsUntil([&] { return (office = held.Held()) > 0; }, 60000),
                 "the simulator did not start its office");
        interaction_->boxes.clear();
        running.MainWindow()->close();
        // The next start reads the closed window's file first in the history.
        {
            QFile settings(SettingsFileName());
            QVERIFY(settings.open(QIODevice::ReadOnly));
            QVERIFY(settings.readAll().contains(("File0=" + closing).toUtf8()));
        }

        QProcess second;
        test::EndWithThisProcess(second);
        second.start(QStringLiteral(VEXA_SIM_PROGRAM), {next});
        QVERIFY(second.waitForStarted());
        const QByteArray opened = ("Opened file: " + next).toUtf8();
        QVERIFY(test::ProcessEventsUntil(
            [&] { return SimulatorLogText().contains(opened) || second.state() == QProcess::NotRunning; }, 60000));
        QVERIFY2(second.state() == QProcess::Running,
                 qPrintable(QStringLiteral("the start with a file ended with exit code %1; the closed window has %2")
                                .arg(second.exitCode())
                                .arg(running.MainWindow()->CurrentFile())));
        QCOMPARE(running.MainWindow()->CurrentFile(), closing);
        QVERIFY(interaction_->Texts().empty());
        TSingleInstance probe;
        QVERIFY(!probe.TryLock(privateFolder));
        QCOMPARE(probe.HolderId(), second.processId());

        // The closed one ends, its office with it; the new one runs on.
        WriteDebugLine(QStringLiteral("a last line of the closed simulator"));
        running.Finish();
        QVERIFY2(test::WaitUntil([&] { return !test::ProcessRuns(office); }, 60000),
                 "the office of the closed simulator is still there");
        QCOMPARE(second.state(), QProcess::Running);
        QVERIFY(!probe.TryLock(privateFolder));
        QCOMPARE(probe.HolderId(), second.processId());
        const QByteArray secondLog = SimulatorLogText();
        QVERIFY(secondLog.contains(opened));
        QVERIFY(!secondLog.contains("a last line of the closed simulator"));
        QVERIFY(!secondLog.contains('\0'));
        second.kill();
        QVERIFY(second.waitForFinished());
        QVERIFY(test::OpenTestDebugLog());
    }

    // "vexasim sim/every.idt" in one folder: the caption, the history and the
    // folder of files name it absolutely, so that the next start, in another
    // folder, opens it from the history; a second start's hand-over of the
    // same file, relative to its own folder, leaves it in the history once.
    void aRelativeNameFromTheStartFolderOpensFromTheHistoryElsewhere()
    {
        test::UseBus(QStringLiteral("virtualcan"), UnusedBusUrl());
        QTemporaryDir start;
        QTemporaryDir other;
        QVERIFY(QDir(start.path()).mkdir(QStringLiteral("sim")));
        const QString every = GjaApplication(start, QStringLiteral("sim/every.idt"));
        const QString crane = GjaApplication(start, QStringLiteral("crane.idt"));
        WriteHistory({});
        const QString previous = QDir::currentPath();
        const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
        QVERIFY(QDir::setCurrent(start.path()));
        CloseDebugLog();
        {
            TSimProgram program({QStringLiteral("sim/every.idt")});
            QVERIFY(program.Start());
            QCOMPARE(program.MainWindow()->CurrentFile(), every);
            QCOMPARE(program.MainWindow()->windowTitle(), QStringLiteral("VEXAsimulate - ") + every);
            // A second start in the start folder hands over another file, then this one again.
            for (const QString& name : {QStringLiteral("./crane.idt"), QStringLiteral("sim//every.idt")}) {
                QProcess second;
                second.setWorkingDirectory(start.path());
                second.start(QStringLiteral(VEXA_SIM_PROGRAM), {name});
                QVERIFY(second.waitForStarted());
                QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
                QCOMPARE(second.exitCode(), 0);
                QTRY_COMPARE_WITH_TIMEOUT(program.MainWindow()->CurrentFile(), QDir::cleanPath(start.filePath(name)),
                                          10000);
            }
            QCOMPARE(program.MainWindow()->History(), (QStringList{crane, every}));
            program.Finish();
        }
        QCOMPARE(ReadHistory(), (QStringList{every, crane}));
        QCOMPARE(SettingsStore().value(QStringLiteral("Paths/LastFile")).toString(), QFileInfo(every).path());

        QVERIFY(QDir::setCurrent(other.path()));
        {
            TSimProgram program({});
            QVERIFY(program.Start());
            interaction_->boxes.clear();
            for (const QString& expected : {every, crane}) {
                const int entry = int(program.MainWindow()->History().indexOf(expected));
                QVERIFY2(entry >= 0, qPrintable(program.MainWindow()->History().join(QLatin1Char(' '))));
                program.MainWindow()->miHistoryClick(entry);
                QCOMPARE(program.MainWindow()->CurrentFile(), expected);
                QCOMPARE(program.MainWindow()->PanelCount(), 1);
            }
            QVERIFY(interaction_->Texts().empty());
            QCOMPARE(program.MainWindow()->History(), QStringList{every});
            program.Finish();
        }
        QVERIFY(test::OpenTestDebugLog());
    }

    // Stored far below the screen: moved back up over the edge it crossed,
    // whole on the screen, its left and its size kept.
    void aWindowStoredBelowTheScreenComesWholeOntoIt()
    {
        test::UseBus(QStringLiteral("virtualcan"), UnusedBusUrl());
        SettingsStore().setValue(QStringLiteral("MainWindow/Top"), 5000);
        SettingsStore().setValue(QStringLiteral("MainWindow/Left"), 30);
        SettingsStore().setValue(QStringLiteral("MainWindow/Width"), 600);
        SettingsStore().setValue(QStringLiteral("MainWindow/Height"), 400);
        CloseDebugLog();
        TSimProgram program({});
        QVERIFY(program.Start());
        QVERIFY(test::Settled(*program.MainWindow()));
        const QRect frame = test::FrameOf(*program.MainWindow());
        const QRect screen = program.MainWindow()->screen()->availableGeometry();
        QCOMPARE(frame.left(), 30);
        QCOMPARE(frame.bottom(), screen.bottom());
        QCOMPARE(program.MainWindow()->size(), QSize(600, 400));
        program.Finish();
        QVERIFY(test::OpenTestDebugLog());
    }

    void theSplashShowsUntilItAsksToGo()
    {
        test::UseBus(QStringLiteral("virtualcan"), UnusedBusUrl());
        CloseDebugLog();
        {
            TSimProgram program({});
            QVERIFY(program.Start());
            TSplashForm* splash = program.MainWindow()->Splash();
            QVERIFY(splash);
            QVERIFY(splash->isVisible());
            QCOMPARE(splash->TitleLabel()->text(), QStringLiteral("VEXAsimulate"));
            QVERIFY(splash->VersionLabel()->text().startsWith(QStringLiteral("version ")));
            splash->DontShowBox()->setChecked(true);
            splash->Image1Click();
            QVERIFY(program.MainWindow()->Splash());
            QCoreApplication::sendPostedEvents();
            QVERIFY(!program.MainWindow()->Splash());
            QCOMPARE(SettingsStore().value(QStringLiteral("Splash/DontShow")).toBool(), true);
            program.Finish();
        }
        {
            // Not again once the user said so.
            TSimProgram program({});
            QVERIFY(program.Start());
            QVERIFY(!program.MainWindow()->Splash());
            for (QWidget* window : QApplication::topLevelWidgets())
                QVERIFY(!qobject_cast<TSplashForm*>(window));
            program.Finish();
        }
        QVERIFY(test::OpenTestDebugLog());
    }

private:
    std::unique_ptr<test::TCanBusPeer> peer_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
};

VEXA_SIM_WINDOW_TEST_MAIN(SimMainWindowTest)

#include "SimMainWindowTest.moc"
