// The tool's side of the simulator link against the stand-in simulator peer on
// real local sockets in the test's private peer folder: the announcements in
// either order of start, the file notice after a get and on a click, the
// go-to-channel and replay-marker messages, the simulator's close, a hung peer,
// an oversize frame, a folder others may write, and the file-open macro.

#include "ToolTestEnvironment.h"

#include "FakeToolLine.h"
#include "MasterPreload.h"
#include "SimulatorTestPeer.h"
#include "WaitUntil.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Exceptions.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/TempPaths.h"
#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/SimulatorIpc.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/documents/BackupFile.h"
#include "tool/documents/DocumentController.h"
#include "tool/documents/DocumentState.h"
#include "tool/graph/GraphLayer.h"
#include "tool/graph/GraphPage.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/simlink/FileOpenService.h"
#include "tool/simlink/SimulatorLink.h"
#include "tool/StatusPanels.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

using namespace vexa;
using namespace vexa::test;

namespace {

// Not a process id: the peer in this process needs an id of its own.
constexpr uint32_t PeerId = 0x40000001;
constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
const TChannelId Horn = MakeChannelId(ctDOUT, mtHVQ, 0, 4);

QString WriteApplication(const QTemporaryDir& dir, const QString& name)
{
    TApplInfo appl;
    appl.AddModule(HvqId)->Name1 = "Crane";
    auto channel = std::make_unique<TChannel>(ctDOUT);
    channel->SetId(Horn);
    channel->Name1 = "Horn";
    appl.AddChannel(std::move(channel));
    appl.Description = "Crane north";
    const QString path = dir.filePath(name);
    appl.SaveToFile(path.toStdString());
    return path;
}

// A graph log of one VIN, samples 0 .. 599 at 50 ms.
QString WriteGraphLog(const QTemporaryDir& dir)
{
    SampleInterval = 50;
    TApplInfo appl;
    appl.AddModule(HvqId);
    auto channel = std::make_unique<TChannel>(ctVIN);
    channel->ModuleType = ModuleIdType(HvqId);
    channel->Selected = true;
    channel->GraphMin = 0;
    channel->GraphMax = 10;
    TChannel* vin = appl.AddChannel(std::move(channel));
    appl.CollectMeasuredChannels();
    TGraphInfo graph;
    graph.ApplInfo = &appl;
    graph.ChannelCount = 1;
    graph.Channels[0] = vin;
    for (int32_t i = 0; i <= 600; ++i)
        graph.Samples[0].Put(i, static_cast<float>(i % 10));
    graph.FinishLog(600);
    const QString path = dir.filePath(QStringLiteral("Lift.idl"));
    graph.SaveToFile(path.toStdString());
    return path;
}

QString PeerFolder() { return DefaultPeerFolder(); }

// The columns in which two pictures differ.
QList<int> ColumnsThatDiffer(const QImage& a, const QImage& b)
{
    QList<int> columns;
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
        for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                columns.append(x);
                break;
            }
        }
    }
    return columns;
}

// Writes bytes to a socket and tells whether the other side closed it without an answer.
bool ClosedWithoutAnswer(const QString& path, const QByteArray& bytes)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(5000))
        return false;
    socket.write(bytes);
    socket.flush();
    QEventLoop loop;
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    if (socket.state() != QLocalSocket::UnconnectedState)
        loop.exec();
    return socket.state() == QLocalSocket::UnconnectedState && socket.readAll().isEmpty();
}

QString ToolSocket(const TMainWindow& window)
{
    return QDir(PeerFolder()).filePath(PeerSocketName(QString::fromLatin1(ToolPeerRole), window.SimulatorLink()->Id()));
}

} // namespace

class SimulatorLinkTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        user_ = InstallScriptedInteraction();
    }
    void cleanup()
    {
        RemoveScriptedInteraction(user_);
        QDir(QString::fromStdString(BackupFileName())).removeRecursively();
        DeleteBackupFile();
    }

    void toolFirstThenSimulatorEndsAfterOneAnswer()
    {
        TMainWindow window;
        QVERIFY(window.SimulatorLink()->IsOpen());
        QVERIFY(!window.StatusPanels()->SimulatorConnected());
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(PeerFolder()));
        // The simulator's announcement made the tool announce itself once more,
        // after its "handled", and only once.
        QTRY_VERIFY(!window.SimulatorLink()->AnnouncementDue());
        QCOMPARE(peer.ToolPresentCount(), 1);
        QCOMPARE(peer.ToolWindow(), window.SimulatorLink()->Id());
        QCOMPARE(window.SimulatorLink()->SimulatorWindow(), PeerId);
        QVERIFY(window.SimulatorLink()->SimulatorConnected());
        QVERIFY(window.StatusPanels()->SimulatorConnected());

        // The simulator's close: not connected, its id kept.
        peer.Close();
        QVERIFY(!window.SimulatorLink()->SimulatorConnected());
        QVERIFY(!window.StatusPanels()->SimulatorConnected());
        QCOMPARE(window.SimulatorLink()->SimulatorWindow(), PeerId);
    }

    void simulatorFirstThenToolIsConnectedFromTheStart()
    {
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(PeerFolder()));
        {
            TMainWindow window;
            // The start-up announcement, answered, and one more for the new simulator.
            QTRY_VERIFY(!window.SimulatorLink()->AnnouncementDue());
            QCOMPARE(peer.ToolPresentCount(), 2);
            QVERIFY(window.StatusPanels()->SimulatorConnected());
            QCOMPARE(window.SimulatorLink()->SimulatorWindow(), PeerId);
            QCOMPARE(peer.ToolWindow(), window.SimulatorLink()->Id());
        }
        // The tool's closing is announced.
        QCOMPARE(peer.Received.back().WParam, int32_t(ipcToolClosing));
        QCOMPARE(peer.ToolWindow(), 0u);
    }

    void aNoticeAfterAGetCarriesTheBackupAndTheDocument()
    {
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(PeerFolder()));
        PrepareFakeLineStart();
        FakeToolLine line;
        QTemporaryDir dir;
        PreloadMaster(WriteApplication(dir, QStringLiteral("Crane.idt")).toStdString(), line.whole);
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        // The start's round with the simulator is over before the Get.
        QTRY_VERIFY(!window->SimulatorLink()->AnnouncementDue());
        const int announced = peer.ToolPresentCount();
        window->miGetClick();
        QVERIFY(window->GetSucceeded());
        // Announced anew: the simulator's id was forgotten, so one more round.
        QTRY_VERIFY(!window->SimulatorLink()->AnnouncementDue());
        QCOMPARE(peer.ToolPresentCount(), announced + 2);
        QCOMPARE(peer.FileNotices.size(), size_t(1));
        const TFileNotice& notice = peer.FileNotices.front();
        QCOMPARE(notice.Sender, window->SimulatorLink()->Id());
        QCOMPARE(notice.DataKind, 0u);
        QCOMPARE(notice.File, BackupFilePath());
        QCOMPARE(notice.Document, QString::fromStdString(window->Documents().DocumentName()));
        QVERIFY(QFileInfo::exists(notice.File));
        // The field blinks on a timer while the program goes on, and ends shown.
        QVERIFY(window->StatusPanels()->SimulatorLedHidden());
        QTRY_VERIFY_WITH_TIMEOUT(!window->StatusPanels()->SimulatorLedHidden(), 5000);
        line.Detach();
        program.Finish();
    }

    void aBackupThatCannotBeWrittenIsNoticedWithItsReason()
    {
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(PeerFolder()));
        PrepareFakeLineStart();
        FakeToolLine line;
        QTemporaryDir dir;
        PreloadMaster(WriteApplication(dir, QStringLiteral("Crane.idt")).toStdString(), line.whole);
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        // A folder where the backup file should go.
        const QString backup = QString::fromStdString(BackupFileName());
        QVERIFY(QDir().mkpath(backup));
        window->miGetClick();
        QVERIFY(window->GetSucceeded());
        QCOMPARE(peer.FileNotices.size(), size_t(1));
        const TFileNotice& notice = peer.FileNotices.front();
        QCOMPARE(notice.File, QStringLiteral("*ERROR*"));
        // The reason is the save's own, not a shutdown that never comes.
        std::string reason;
        try {
            window->ApplInfo().SaveToFile(backup.toStdString());
        } catch (const Exception& failure) {
            reason = failure.Message();
        }
        QVERIFY(!reason.empty());
        QCOMPARE(notice.Document, QString::fromStdString(reason));
        line.Detach();
        program.Finish();
    }

    void aClickNoticesTheApplicationOrTheGraphLog()
    {
        QTemporaryDir dir;
        TMainWindow window;
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(PeerFolder()));
        window.OpenFile(WriteApplication(dir, QStringLiteral("Crane.idt")));
        window.ApplInfo().Saved = false;
        QVERIFY(window.SimulatorFieldClick);
        window.SimulatorFieldClick();
        QCOMPARE(peer.FileNotices.size(), size_t(1));
        QCOMPARE(peer.FileNotices.back().File, BackupFilePath());
        QCOMPARE(peer.FileNotices.back().Document, dir.filePath(QStringLiteral("Crane.idt")));
        // The copy for the simulator leaves the document's own state alone.
        QVERIFY(!window.ApplInfo().Saved);
        TApplInfo copy;
        copy.LoadFromFile(BackupFilePath().toStdString(), false);
        QCOMPARE(copy.Description, std::string("Crane north"));

        window.OpenGraphFile(WriteGraphLog(dir));
        QCOMPARE(window.DocumentKind(), int(dkGraphFile));
        window.SimulatorFieldClick();
        QCOMPARE(peer.FileNotices.size(), size_t(2));
        const QString graphBackup = QFileInfo(BackupFilePath()).dir().filePath(QStringLiteral("backup.idl"));
        QCOMPARE(peer.FileNotices.back().File, graphBackup);
        QVERIFY(QFileInfo::exists(graphBackup));
        QFile::remove(graphBackup);

        // A backup that cannot be written: the reason in the status bar, no notice.
        window.OpenFile(dir.filePath(QStringLiteral("Crane.idt")));
        DeleteBackupFile();
        QVERIFY(QDir().mkpath(QString::fromStdString(BackupFileName())));
        window.SimulatorFieldClick();
        QCOMPARE(peer.FileNotices.size(), size_t(2));
        std::string reason;
        try {
            window.ApplInfo().SaveToFile(BackupFileName());
        } catch (const Exception& failure) {
            reason = failure.Message();
        }
        QVERIFY(!reason.empty());
        QCOMPARE(window.StatusPanels()->Message(), QString::fromStdString(reason));
        QVERIFY(user_->shown.empty());
    }

    void gotoChannelShowsOnlyAChannelTheApplicationHolds()
    {
        QTemporaryDir dir;
        TMainWindow window;
        window.OpenFile(WriteApplication(dir, QStringLiteral("Crane.idt")));
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(PeerFolder()));
        QTRY_COMPARE(peer.ToolWindow(), window.SimulatorLink()->Id());
        QCOMPARE(window.CurrentChannelId(), -1);
        QCOMPARE(peer.GotoChannel(MakeChannelId(ctDOUT, mtHVQ, 0, 9)), TPeerSendResult::Handled);
        // A request that answers with a box, after the go-to: requests are
        // taken in the order they came, so once the box is up the go-to has
        // had its turn.
        QVERIFY(window.ServesFileOpen());
        const QString missing = dir.filePath(QStringLiteral("Missing.idt"));
        QCOMPARE(peer.SendMacro(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                                QStringLiteral("[FileOpen(\"%1\")]").arg(missing).toUtf8()),
                 TPeerSendResult::Handled);
        QVERIFY(ProcessEventsUntil([&] { return !user_->shown.empty(); }));
        QCOMPARE(QString::fromStdString(user_->shown.back().text), QStringLiteral("Cannot find file: ") + missing);
        QCOMPARE(window.CurrentChannelId(), -1);
        QCOMPARE(peer.GotoChannel(Horn), TPeerSendResult::Handled);
        // Shown once the tool is free: the peer's wait for its answer is over.
        QVERIFY(ProcessEventsUntil([&] { return window.CurrentChannelId() == int(Horn); }));
        QCOMPARE(window.PageControl()->currentWidget(),
                 static_cast<QWidget*>(window.ModulePages().PageOf(HvqId)));
    }

    void replayMarkersLeaveOneLineUntilTheGraphIsDrawnAgain()
    {
        QTemporaryDir dir;
        TMainWindow window;
        window.resize(1000, 700);
        window.show();
        window.OpenGraphFile(WriteGraphLog(dir));
        TGraphPage* view = window.GraphView();
        view->DrawGraph();
        QCOMPARE(view->TimeMarkerX(), int64_t(-1));
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(PeerFolder()));
        QTRY_COMPARE(peer.ToolWindow(), window.SimulatorLink()->Id());
        const QImage plain = view->GraphLayer()->grab().toImage();

        // Sample 200 at 50 ms in the window 0 .. 30 s.
        const int64_t expected = 200 * 50 * view->GraphWidth() / (view->Viewport().E - view->Viewport().S);
        QCOMPARE(peer.TimeMarker(200), TPeerSendResult::Handled);
        QCOMPARE(view->TimeMarkerX(), expected);
        const QImage marked = view->GraphLayer()->grab().toImage();
        QCOMPARE(ColumnsThatDiffer(plain, marked), QList<int>{int(expected)});
        // The same sample again: still one line.
        QCOMPARE(peer.TimeMarker(200), TPeerSendResult::Handled);
        QCOMPARE(ColumnsThatDiffer(plain, view->GraphLayer()->grab().toImage()), QList<int>{int(expected)});
        // Beyond the visible window: the old line goes, none comes.
        QCOMPARE(peer.TimeMarker(5000), TPeerSendResult::Handled);
        QVERIFY(view->TimeMarkerX() >= view->GraphWidth());
        QCOMPARE(ColumnsThatDiffer(plain, view->GraphLayer()->grab().toImage()), QList<int>{});
        // A full redraw forgets the marker.
        QCOMPARE(peer.TimeMarker(100), TPeerSendResult::Handled);
        view->DrawGraph();
        QCOMPARE(view->TimeMarkerX(), int64_t(-1));
        QCOMPARE(ColumnsThatDiffer(plain, view->GraphLayer()->grab().toImage()), QList<int>{});
    }

    void aHungSimulatorCostsOnlyTheTimeOut()
    {
        TMainWindow window;
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(PeerFolder()));
        QVERIFY(window.SimulatorLink()->SimulatorConnected());
        peer.SetHung(true);
        QElapsedTimer clock;
        clock.start();
        window.NotifySimulator(QStringLiteral("/tmp/backup.idt"), true);
        // Its answer never came: no notice, and the wait ended after the time-out.
        QVERIFY(clock.elapsed() < 2500);
        QCOMPARE(window.SimulatorLink()->SimulatorWindow(), 0u);
        // Nobody answered the announcement: not connected, and said so.
        QVERIFY(!window.StatusPanels()->SimulatorConnected());
        QCOMPARE(window.StatusPanels()->Message(), QString::fromLatin1(SimulatorNotTakenText));
        peer.SetHung(false);
        QVERIFY(peer.FileNotices.empty());
        // Answering again, it takes the next notice.
        window.StatusPanels()->SetMessage({});
        window.NotifySimulator(QStringLiteral("/tmp/backup.idt"), true);
        QCOMPARE(peer.FileNotices.size(), size_t(1));
        QVERIFY(window.StatusPanels()->SimulatorConnected());
        QCOMPARE(window.StatusPanels()->Message(), QString());
    }

    void aNoticeWithoutAnySimulatorSaysNothing()
    {
        TMainWindow window;
        window.StatusPanels()->SetMessage({});
        window.NotifySimulator(QStringLiteral("/tmp/backup.idt"), true);
        QCOMPARE(window.StatusPanels()->Message(), QString());
        QVERIFY(user_->shown.empty());
    }

    void anOversizeFrameIsRefusedAndChangesNothing()
    {
        TMainWindow window;
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(PeerFolder()));
        QTRY_COMPARE(peer.ToolWindow(), window.SimulatorLink()->Id());
        char length[4];
        qToLittleEndian<uint32_t>(65537 + 9, length);
        QVERIFY(ClosedWithoutAnswer(ToolSocket(window), QByteArray(length, 4) + QByteArray(1, '\1') +
                                                            QByteArray(65537 + 9, '\0')));
        QVERIFY(window.SimulatorLink()->SimulatorConnected());
        QCOMPARE(window.SimulatorLink()->SimulatorWindow(), PeerId);
        // The tool still answers.
        QCOMPARE(peer.GotoChannel(Horn), TPeerSendResult::Handled);
    }

    void aFolderOthersMayWriteIsRefused()
    {
        const QByteArray folder = QFile::encodeName(PeerFolder());
        QDir().mkpath(PeerFolder());
        ::chmod(folder.constData(), 0777);
        {
            TMainWindow window;
            QVERIFY(!window.SimulatorLink()->IsOpen());
            QVERIFY(!window.ServesFileOpen());
            // Without the link the notice still blinks and reports nothing.
            window.NotifySimulator(QStringLiteral("/tmp/backup.idt"), true);
            QVERIFY(user_->shown.empty());
            // The simulator's field says why, in its hint.
            TStatusPanels* status = window.StatusPanels();
            const QString reason = QStringLiteral("Other users may write into the folder \"%1\".").arg(PeerFolder());
            QCOMPARE(status->SimulatorLinkRefused(), reason);
            const int x = status->PanelRect(TStatusPanel::Simulator).center().x();
            QCOMPARE(status->HintAt(x), QStringLiteral("Not connected to VEXAsimulate: ") + reason);
        }
        ::chmod(folder.constData(), 0700);
    }

    void theFileOpenMacroOpensAfterTheSaveQuestion()
    {
        QTemporaryDir dir;
        TMainWindow window;
        QVERIFY(window.ServesFileOpen());
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(PeerFolder()));
        const QString service = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        const QString crane = WriteApplication(dir, QStringLiteral("Crane.idt"));
        QCOMPARE(peer.SendMacro(service, QStringLiteral("[FileOpen(\"%1\")]").arg(crane).toUtf8()),
                 TPeerSendResult::Handled);
        // Opened from the event loop once the peer has its answer.
        QVERIFY(ProcessEventsUntil([&] { return QString::fromStdString(window.Documents().DocumentName()) == crane; }));
        QCOMPARE(window.ApplInfo().Description, std::string("Crane north"));

        // Any other text is ignored.
        window.SetDocument(dkEmpty, {}, true);
        QCOMPARE(peer.SendMacro(service, QStringLiteral("x[FileOpen(\"%1\")]").arg(crane).toUtf8()),
                 TPeerSendResult::Handled);
        QCOMPARE(window.DocumentKind(), int(dkEmpty));
        QVERIFY(user_->shown.empty());

        // A missing file is shown in the error box.
        const QString missing = dir.filePath(QStringLiteral("Missing.idt"));
        QCOMPARE(peer.SendMacro(service, QStringLiteral("[FileOpen(\"%1\")]").arg(missing).toUtf8()),
                 TPeerSendResult::Handled);
        QVERIFY(ProcessEventsUntil([&] { return !user_->shown.empty(); }));
        // Requests are taken in the order they came: the ignored one changed nothing.
        QCOMPARE(window.DocumentKind(), int(dkEmpty));
        QCOMPARE(user_->shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(user_->shown[0].text), QStringLiteral("Cannot find file: ") + missing);
        QCOMPARE(user_->shown[0].kind, mkError);
    }

private:
    std::unique_ptr<ScriptedInteraction> user_;
};

VEXA_TOOL_TEST_MAIN(SimulatorLinkTest)
#include "SimulatorLinkTest.moc"
