// The application replaced while the tool's views hold its channels: the graph
// page lists the measured channels and its log was measured (F4), the
// multimeter or the channel editor may be open; then Get, the log download's
// "get the application first", a Get that fails, Open, New or a file another
// program names. The old application frees its channels at the start of the
// transfer or the open: from then on no view may hold one. The views are
// looked at whenever the master takes a request during the command (the old
// channels are gone by then, the new ones not yet shown) and once it is done,
// when they show the new application's channels and nothing else. Delete and
// Cut of a measured channel free that channel alone: no view may hold it from
// then on.
//
// A file that another program hands over (the file-open service on the peer
// sockets) while a transfer or a dialog runs waits until the tool is free: the
// transfer and the dialog finish on the application they started with.
//
// Whatever replaces the application while the graph page measures (a file
// handed over, Open, New, a recent file, a drop, Get, the close) stops
// measuring first and asks about the graph log, as File > Open does, while
// the window still shows the measured application.

#include "../../../desktop/MessageBoxDriver.h"
#include "MeasuringRig.h"
#include "ModalDialogDriver.h"
#include "SimulatorTestPeer.h"
#include "ToolTestEnvironment.h"
#include "WaitUntil.h"

#include "editors/ChannelDlg.h"
#include "editors/GraphChanDlg.h"
#include "editors/InfoDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/IDPCommands.h"
#include "platform/peerlink/PeerFolder.h"
#include "tool/documents/DocumentController.h"
#include "tool/documents/DocumentState.h"
#include "tool/MainWindow.h"
#include "tool/measuring/Multimeter.h"
#include "tool/send/SendAppDlg.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::measuringtest;
using vexa::testing::ActOnNextDialog;

namespace {

enum TReplacement { rpGet, rpGetBeforeLog, rpFailedGet, rpOpen, rpOpenGraphLog, rpNew, rpFileFromAnotherProgram };
enum TOpenWindow { owGraphOnly, owMultimeter, owMultimeterHidden, owChannelEditor };
// What replaces or drops the application while the graph page measures.
enum TLogDropper { ldHandOver, ldOpen, ldNew, ldHistory, ldDrop, ldGet, ldClose };
// What runs when another program hands the tool a file.
enum TBusyCommand { bcGet, bcFailedGet, bcSendDialog, bcGraphChannelProperties, bcFileInfo };

// Not a process id: the peer in this process needs an id of its own.
constexpr uint32_t PeerId = 0x40000002;
const char* const HandedOverDescription = "Lager Sued";

// An application other than the master's: one channel, another description.
QString WriteHandedOverFile(const QTemporaryDir& dir)
{
    TApplInfo appl;
    appl.AddModule(HvqId)->CycleTime = 50;
    auto channel = std::make_unique<TChannel>(ctFP);
    FillSampleChannel(*channel, ctFP, ChannelIdNumber(Fp1));
    channel->Name1 = "Handed over";
    appl.AddChannel(std::move(channel));
    appl.Description = HandedOverDescription;
    const QString path = dir.filePath(QStringLiteral("HandedOver.idt"));
    appl.SaveToFile(path.toStdString());
    return path;
}

// The views that hold channels by pointer, each entry naming a channel that
// is not one of the application's channels now.
std::vector<std::string> ViewsHoldingOtherChannels(const TMainWindow& window)
{
    std::set<const TChannel*> current;
    for (const auto& channel : window.ApplInfo().Channels())
        current.insert(channel.get());
    std::vector<std::string> holders;
    const TGraphInfo& log = window.GraphLog();
    for (size_t slot = 0; slot < log.Channels.size(); ++slot)
        if (log.Channels[slot] && !current.count(log.Channels[slot]))
            holders.push_back("graph slot " + std::to_string(slot));
    if (const TMeasureForm* form = window.MeasureForm())
        for (int row = 0; row < form->RowCount(); ++row)
            if (!current.count(form->Row(row)->Channel()))
                holders.push_back("multimeter row " + std::to_string(row));
    if (const TChannelDlg* editor = window.ChannelDlg())
        if (editor->CurrentChannel() && !current.count(editor->CurrentChannel()))
            holders.push_back("channel editor");
    return holders;
}

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : ", ") + text;
    return joined;
}

QAction* Action(const TMainWindow& window, const char* name)
{
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

// The file dragged from a file manager and dropped on the window.
void DropFile(TMainWindow& window, const QString& fileName)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(fileName)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

class ApplicationReplacementTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void noViewHoldsAChannelOfTheOldApplication_data()
    {
        QTest::addColumn<int>("replacement");
        QTest::addColumn<int>("openWindow");
        const std::vector<std::pair<const char*, int>> replacements{
            {"Get", rpGet},   {"Ctrl+F3 Yes", rpGetBeforeLog}, {"failed Get", rpFailedGet},
            {"Open", rpOpen}, {"Open graph log", rpOpenGraphLog}, {"New", rpNew},
            {"file from another program", rpFileFromAnotherProgram}};
        const std::vector<std::pair<const char*, int>> windows{
            {"graph page", owGraphOnly},
            {"multimeter", owMultimeter},
            {"multimeter shown and hidden again", owMultimeterHidden},
            {"channel editor", owChannelEditor}};
        for (const auto& [replacementName, replacement] : replacements)
            for (const auto& [windowName, window] : windows)
                QTest::addRow("%s, %s", replacementName, windowName) << replacement << window;
    }

    void noViewHoldsAChannelOfTheOldApplication()
    {
        QFETCH(int, replacement);
        QFETCH(int, openWindow);
        Rig rig;
        MeasureOnTheGraphPage(rig, openWindow);
        if (QTest::currentTestFailed())
            return;
        TMainWindow& window = *rig.window;

        // Every request the master takes while the command runs finds the views
        // holding none of the old channels.
        int requests = 0;
        std::vector<std::string> heldDuring;
        rig.onRequest = [&](const TIDPMsg&) {
            ++requests;
            for (const std::string& holder : ViewsHoldingOtherChannels(window))
                if (std::find(heldDuring.begin(), heldDuring.end(), holder) == heldDuring.end())
                    heldDuring.push_back(holder);
        };
        // No to saving the application, the log and to sending.
        interaction_->answers = {mrNo, mrNo, mrNo};
        QString file = rig.dir.filePath(QStringLiteral("Measure.idt"));
        if (replacement == rpOpenGraphLog) {
            // The measured log as a graph log file, which holds its application too.
            file = rig.dir.filePath(QStringLiteral("Measure.idl"));
            window.SaveGraphFile(file);
        }
        window.Documents().Hooks.chooseFileToOpen = [&](const std::string&) -> std::optional<std::string> {
            return file.toStdString();
        };
        switch (replacement) {
        case rpGet:
            window.miGetClick();
            break;
        case rpGetBeforeLog:
            interaction_->answers.push_front(mrYes);
            window.miGetErrorEventLogClick();
            break;
        case rpFailedGet:
            rig.Master().InjectFault({TFaultKind::NoReply}, 40);
            window.miGetClick();
            break;
        case rpOpen:
        case rpOpenGraphLog:
            Action(window, "miOpen")->trigger();
            break;
        case rpNew:
            Action(window, "miNew")->trigger();
            break;
        case rpFileFromAnotherProgram:
            window.SystemExecuteMacro(QStringLiteral("[FileOpen(\"") + file + QStringLiteral("\")]"));
            break;
        }
        rig.onRequest = nullptr;
        interaction_->answers.clear();

        const bool transfer = replacement == rpGet || replacement == rpGetBeforeLog || replacement == rpFailedGet;
        QCOMPARE(requests > 0, transfer);
        QVERIFY2(heldDuring.empty(), ("held while the application was replaced: " + Joined(heldDuring)).c_str());
        QVERIFY2(ViewsHoldingOtherChannels(window).empty(),
                 ("held afterwards: " + Joined(ViewsHoldingOtherChannels(window))).c_str());

        // The document the command leaves.
        const std::map<int, int> kinds{{rpGet, dkNoFile},
                                       {rpGetBeforeLog, dkNoFile},
                                       {rpFailedGet, dkEmpty},
                                       {rpOpen, dkApplicationFile},
                                       {rpOpenGraphLog, dkGraphFile},
                                       {rpNew, dkEmpty},
                                       {rpFileFromAnotherProgram, dkApplicationFile}};
        QCOMPARE(window.DocumentKind(), kinds.at(replacement));
        QCOMPARE(window.ApplInfo().GetChannelCount(), size_t(window.DocumentKind() == dkEmpty ? 0 : 3));
        if (replacement == rpOpenGraphLog) {
            // The log file names the channels it logged: the graph lists them again.
            QCOMPARE(window.ApplInfo().MeasuredChannels().size(), size_t(3));
            QVERIFY(window.GraphLog().HasData);
        }

        // The views show the new application's measured channels, the first ten in order.
        const std::vector<TChannel*>& measured = window.ApplInfo().MeasuredChannels();
        const size_t logged = std::min<size_t>(measured.size(), GraphSlotCount);
        const TGraphInfo& log = window.GraphLog();
        QCOMPARE(size_t(log.ChannelCount), logged);
        for (size_t slot = 0; slot < logged; ++slot)
            QCOMPARE(log.Channels[slot], measured[slot]);
        if (openWindow == owMultimeter) {
            QVERIFY(window.MeasureForm()->isVisible());
            QCOMPARE(size_t(window.MeasureForm()->RowCount()), measured.size());
            for (size_t row = 0; row < measured.size(); ++row)
                QCOMPARE(window.MeasureForm()->Row(int(row))->Channel(), measured[row]);
        }
        // Hidden, it shows nothing and so holds nothing.
        if (openWindow == owMultimeterHidden)
            QCOMPARE(window.MeasureForm()->RowCount(), 0);
        // A new document: the editor shows no channel.
        QVERIFY(!window.ChannelDlg()->CurrentChannel());
    }

    void theGraphLogIsAskedForBeforeTheMeasuredApplicationGoes_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("logAnswer");
        const std::vector<std::pair<const char*, int>> commands{
            {"file handed over", ldHandOver}, {"Open", ldOpen},      {"New", ldNew},
            {"recent file", ldHistory},       {"file dropped", ldDrop}, {"Get", ldGet},
            {"close", ldClose}};
        for (const auto& [name, command] : commands) {
            QTest::addRow("%s, Cancel", name) << command << int(mrCancel);
            // Closed, the tool ends.
            if (command != ldClose)
                QTest::addRow("%s, No", name) << command << int(mrNo);
        }
    }

    // Measuring on the graph page, the command comes: measuring stops first,
    // so the log is complete, and the log's question comes while the window
    // still shows the measured application, as File > Open asks it. Cancel
    // keeps the application and the log; No lets the command go on.
    void theGraphLogIsAskedForBeforeTheMeasuredApplicationGoes()
    {
        QFETCH(int, command);
        QFETCH(int, logAnswer);
        Rig rig;
        TMainWindow& window = *rig.window;
        const QString handedOver = WriteHandedOverFile(rig.dir);
        // A file opened before: it is the recent file.
        window.OpenFile(handedOver);
        MeasureOnTheGraphPage(rig, owGraphOnly, false);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(window.GraphMeasuring());
        const QString measured = rig.dir.filePath(QStringLiteral("Measure.idt"));
        QCOMPARE(QString::fromStdString(window.Documents().DocumentName()), measured);
        QCOMPARE(window.History(), QStringList{handedOver});
        QVERIFY(window.ServesFileOpen());
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(DefaultPeerFolder()));
        window.Documents().Hooks.chooseFileToOpen = [&](const std::string&) -> std::optional<std::string> {
            return handedOver.toStdString();
        };

        // What the window shows while each question is up.
        struct TAtQuestion {
            std::string text;
            QString document;
            QString caption;
            bool measuring;
            bool logHasData;
            bool logSaved;
        };
        std::vector<TAtQuestion> questions;
        interaction_->OnShown = [&](const std::string& text) {
            questions.push_back({text, QString::fromStdString(window.Documents().DocumentName()),
                                 window.windowTitle(), window.Measuring(), window.GraphLog().HasData,
                                 window.GraphLog().Saved});
        };
        // No to saving the application, the answer of the row to the log's question.
        interaction_->answers = {mrNo, logAnswer};
        switch (command) {
        case ldHandOver:
            QCOMPARE(peer.SendMacro(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                                    (QStringLiteral("[FileOpen(\"") + handedOver + QStringLiteral("\")]")).toUtf8()),
                     TPeerSendResult::Handled);
            break;
        case ldOpen:
            Action(window, "miOpen")->trigger();
            break;
        case ldNew:
            Action(window, "miNew")->trigger();
            break;
        case ldHistory:
            QVERIFY(Action(window, "miHistory1")->isVisible());
            Action(window, "miHistory1")->trigger();
            break;
        case ldDrop:
            DropFile(window, handedOver);
            break;
        case ldGet:
            Action(window, "sbGet")->trigger();
            break;
        case ldClose:
            window.close();
            break;
        }
        // The hand-over and the drop are taken from the event loop: until the
        // questions came, or the application went, or the window.
        ProcessEventsUntil([&] {
            return questions.size() >= 2 ||
                   QString::fromStdString(window.Documents().DocumentName()) != measured || !window.isVisible();
        });
        QCoreApplication::processEvents();
        interaction_->OnShown = nullptr;

        QCOMPARE(questions.size(), size_t(2));
        QCOMPARE(questions[0].text, std::string(NotSavedQuestion) + "\"" + measured.toStdString() + "\"?");
        QCOMPARE(questions[1].text, std::string(LogNotSavedQuestion));
        for (const TAtQuestion& question : questions) {
            QCOMPARE(question.document, measured);
            QVERIFY2(question.caption.contains(QStringLiteral("Measure.idt")), qPrintable(question.caption));
            QVERIFY(!question.measuring);
            QVERIFY(question.logHasData);
            QVERIFY(!question.logSaved);
        }
        QVERIFY(!window.Measuring());

        if (logAnswer == mrCancel) {
            // Nothing went: the application, its document and its log.
            QVERIFY(window.isVisible());
            QCOMPARE(QString::fromStdString(window.Documents().DocumentName()), measured);
            QCOMPARE(window.ApplInfo().Description, std::string("Kran Nord"));
            QVERIFY(window.GraphLog().HasData);
            QCOMPARE(window.GraphLog().ChannelCount, 3);
            return;
        }
        // The command went on.
        switch (command) {
        case ldNew:
            QCOMPARE(window.DocumentKind(), int(dkEmpty));
            break;
        case ldGet:
            QCOMPARE(window.DocumentKind(), int(dkNoFile));
            QCOMPARE(window.ApplInfo().Description, std::string("Kran Nord"));
            break;
        default:
            QVERIFY(ProcessEventsUntil(
                [&] { return QString::fromStdString(window.Documents().DocumentName()) == handedOver; }));
            QCOMPARE(window.ApplInfo().Description, std::string(HandedOverDescription));
            break;
        }
        QVERIFY(!window.GraphLog().HasData);
    }

    void aFileHandedOverWaitsUntilTheToolIsFree_data()
    {
        QTest::addColumn<int>("command");
        QTest::addRow("during a Get") << int(bcGet);
        QTest::addRow("during a Get that fails") << int(bcFailedGet);
        QTest::addRow("under the Send dialog") << int(bcSendDialog);
        QTest::addRow("under the graph's channel properties") << int(bcGraphChannelProperties);
        QTest::addRow("under File > Info") << int(bcFileInfo);
    }

    void aFileHandedOverWaitsUntilTheToolIsFree()
    {
        QFETCH(int, command);
        Rig rig;
        rig.OpenAndLoad(50);
        TMainWindow& window = *rig.window;
        QVERIFY(window.ServesFileOpen());
        const QString opened = QString::fromStdString(window.Documents().DocumentName());
        const QString handedOver = WriteHandedOverFile(rig.dir);
        TSimulatorTestPeer peer(PeerId);
        QVERIFY(peer.Start(DefaultPeerFolder()));

        // The other program hands the file over through the service's socket;
        // the tool's document is looked at when it has its answer.
        int handOvers = 0;
        TPeerSendResult answer = TPeerSendResult::Failed;
        size_t shownWhileHandingOver = 0;
        bool unchangedAfterHandOver = false;
        const auto handOver = [&] {
            ++handOvers;
            const size_t shownBefore = interaction_->shown.size();
            answer = peer.SendMacro(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                                    (QStringLiteral("[FileOpen(\"") + handedOver + QStringLiteral("\")]")).toUtf8());
            shownWhileHandingOver = interaction_->shown.size() - shownBefore;
            unchangedAfterHandOver = QString::fromStdString(window.Documents().DocumentName()) == opened &&
                                     window.ApplInfo().Description == "Kran Nord" &&
                                     window.ApplInfo().GetChannelCount() == 3;
        };
        // No to every question: saving, sending.
        interaction_->answers = {mrNo, mrNo, mrNo, mrNo, mrNo, mrNo};
        switch (command) {
        case bcGet:
        case bcFailedGet:
            if (command == bcFailedGet)
                rig.Master().InjectFault({TFaultKind::NoReply}, 40);
            // In the middle of the transfer: the channels' phase of a Get, the
            // first request of the one that fails.
            rig.onRequest = [&](const TIDPMsg& request) {
                if (handOvers == 0 && (command == bcFailedGet || request.GetCommand() == cmdGetChannel))
                    handOver();
            };
            window.miGetClick();
            rig.onRequest = nullptr;
            break;
        case bcSendDialog:
            // The master keeps the channels' ids as they are sent.
            rig.application.ChannelIds.clear();
            ActOnNextDialog<TSendAppDlg>([&](TSendAppDlg* dialog) {
                handOver();
                QVERIFY(dialog->btnSend->isEnabled());
                dialog->btnSend->click();
            });
            QVERIFY(window.miSendClick());
            break;
        case bcGraphChannelProperties:
            rig.LogOnTheGraph(Fp2);
            // A scale the dialog takes as it is.
            rig.Channel(Fp2)->GraphMin = 0;
            rig.Channel(Fp2)->GraphMax = 100;
            ActOnNextDialog<TGraphChanDlg>([&](TGraphChanDlg* dialog) {
                handOver();
                // A refusal of the values would be shown in a box of the dialog's own.
                QString refusal;
                vexa::testing::CaptureNextMessageBox(&refusal);
                dialog->btnOK->click();
                QCOMPARE(refusal, QString());
            });
            window.EditGraphChannel(0);
            break;
        case bcFileInfo:
            ActOnNextDialog<TInfoDlg>([&](TInfoDlg* dialog) {
                handOver();
                dialog->btnOk->click();
            });
            Action(window, "miInfo")->trigger();
            break;
        }
        QCOMPARE(handOvers, 1);
        // The other program had its answer at once, before any question.
        QCOMPARE(answer, TPeerSendResult::Handled);
        QCOMPARE(shownWhileHandingOver, size_t(0));

        // The command ended on the application it started with.
        switch (command) {
        case bcGet:
            // Exactly the master's application, without a file.
            QCOMPARE(window.DocumentKind(), int(dkNoFile));
            QCOMPARE(window.ApplInfo().Description, std::string("Kran Nord"));
            QCOMPARE(window.ApplInfo().GetChannelCount(), size_t(3));
            for (const auto& [id, name] : {std::pair{Fp1, "Channel 1"}, std::pair{Fp2, "Channel 2"},
                                           std::pair{Mem3, "Channel 3"}}) {
                QVERIFY(window.ApplInfo().FindChannel(id));
                QCOMPARE(window.ApplInfo().FindChannel(id)->Name1, std::string(name));
            }
            break;
        case bcFailedGet:
            QCOMPARE(window.DocumentKind(), int(dkEmpty));
            break;
        case bcSendDialog:
            // What was sent is what the dialog checked.
            QCOMPARE(rig.application.ChannelIds, (std::vector<int32_t>{Fp1, Fp2, Mem3}));
            [[fallthrough]];
        case bcGraphChannelProperties:
        case bcFileInfo:
            QVERIFY2(unchangedAfterHandOver, "the document changed under the dialog");
            QCOMPARE(QString::fromStdString(window.Documents().DocumentName()), opened);
            QCOMPARE(window.ApplInfo().Description, std::string("Kran Nord"));
            break;
        }

        // Then the file opens, as it is on disk.
        QVERIFY(ProcessEventsUntil([&] { return QString::fromStdString(window.Documents().DocumentName()) == handedOver; }));
        QCOMPARE(window.DocumentKind(), int(dkApplicationFile));
        QCOMPARE(window.ApplInfo().Description, std::string(HandedOverDescription));
        QCOMPARE(window.ApplInfo().GetChannelCount(), size_t(1));
        QCOMPARE(window.ApplInfo().FindChannel(Fp1)->Name1, std::string("Handed over"));
        QVERIFY(ViewsHoldingOtherChannels(window).empty());
    }

    void noViewHoldsARemovedChannel_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("openWindow");
        const std::vector<std::pair<const char*, int>> windows{
            {"graph page", owGraphOnly}, {"multimeter", owMultimeter}, {"channel editor", owChannelEditor}};
        for (const auto& [command, cut] : {std::pair{"Delete", false}, std::pair{"Cut", true}})
            for (const auto& [windowName, window] : windows)
                QTest::addRow("%s, %s", command, windowName) << cut << window;
    }

    void noViewHoldsARemovedChannel()
    {
        QFETCH(bool, cut);
        QFETCH(int, openWindow);
        Rig rig;
        MeasureOnTheGraphPage(rig, openWindow);
        if (QTest::currentTestFailed())
            return;
        TMainWindow& window = *rig.window;
        window.SelectChannel(Mem3);
        QCOMPARE(window.CurrentChannelId(), int(Mem3));
        if (openWindow == owChannelEditor)
            QCOMPARE(window.ChannelDlg()->CurrentChannel(), rig.Channel(Mem3));

        // The first thing the window does once the channel is gone is to
        // enable saving: the views are looked at then.
        std::vector<std::string> heldAfterRemoval;
        bool removed = false;
        TDocumentHooks& hooks = window.Documents().Hooks;
        const auto enableSaveButton = hooks.enableSaveButton;
        hooks.enableSaveButton = [&](bool enabled) {
            if (!removed && !window.ApplInfo().FindChannel(Mem3)) {
                removed = true;
                heldAfterRemoval = ViewsHoldingOtherChannels(window);
            }
            if (enableSaveButton)
                enableSaveButton(enabled);
        };
        // The command comes from the main window's Edit menu.
        window.ActiveToolWindow = 0;
        // Yes to removing it (Delete) and to clearing the log.
        interaction_->answers = cut ? std::deque<int>{mrYes} : std::deque<int>{mrYes, mrYes};
        if (cut)
            window.miCutClick();
        else
            window.pmiDelChannelClick();
        hooks.enableSaveButton = enableSaveButton;
        interaction_->answers.clear();

        QVERIFY(removed);
        QVERIFY2(heldAfterRemoval.empty(), ("held once it was freed: " + Joined(heldAfterRemoval)).c_str());
        QVERIFY2(ViewsHoldingOtherChannels(window).empty(),
                 ("held afterwards: " + Joined(ViewsHoldingOtherChannels(window))).c_str());
        // The views show the two channels still measured.
        const std::vector<TChannel*>& measured = window.ApplInfo().MeasuredChannels();
        QCOMPARE(measured, (std::vector<TChannel*>{rig.Channel(Fp1), rig.Channel(Fp2)}));
        QCOMPARE(window.GraphLog().ChannelCount, 2);
        QCOMPARE(window.GraphLog().Channels[0], rig.Channel(Fp1));
        QCOMPARE(window.GraphLog().Channels[1], rig.Channel(Fp2));
        if (openWindow == owMultimeter)
            QCOMPARE(window.MeasureForm()->RowCount(), 2);
        QVERIFY(!window.ChannelDlg()->CurrentChannel());
    }

private:
    // The application on the master and in the tool; its three channels
    // measured from their cells, the graph page shown while they stream, then
    // (unless told to go on measuring) F4: the graph page lists them and its
    // log holds the measurement.
    void MeasureOnTheGraphPage(Rig& rig, int openWindow, bool stop = true)
    {
        rig.OpenAndLoad(50);
        TMainWindow& window = *rig.window;
        QVERIFY(window.SelectPage(ModulePage));
        rig.ClickValue(Fp1);
        rig.ClickValue(Fp2);
        // An internal channel has no cell on the module page.
        window.ToggleChannelMeasuring(rig.Channel(Mem3));
        QCOMPARE(window.ApplInfo().MeasuredChannels().size(), size_t(3));
        if (openWindow == owChannelEditor) {
            QVERIFY(window.SelectChannel(Mem3));
            window.ShowChannelEditor();
            QVERIFY(window.ChannelDlg()->isVisible());
            QCOMPARE(window.ChannelDlg()->CurrentChannel(), rig.Channel(Mem3));
            // Leaving the page settles the editor's page: its edits are not applied.
            interaction_->answers = {mrNo};
        }
        if (openWindow == owMultimeter || openWindow == owMultimeterHidden) {
            window.miShowMultimeterClick();
            QVERIFY(window.MeasureForm()->isVisible());
            QCOMPARE(window.MeasureForm()->RowCount(), 3);
        }
        if (openWindow == owMultimeterHidden) {
            window.miShowMultimeterClick();
            QVERIFY(!window.MeasureForm()->isVisible());
        }
        QVERIFY(window.SelectPage(1));
        // The restart on the graph page comes through the window's messages;
        // the stream then logs a sample each 50 ms of the master's clock.
        for (int step = 0; step < 100 && window.LastSampleIndex() < 25; ++step)
            rig.Run(50);
        QVERIFY(window.GraphMeasuring());
        QVERIFY(window.LastSampleIndex() >= 25);
        if (!stop)
            return;
        Action(window, "miMeasure")->trigger();
        QVERIFY(!window.Measuring());
        const TGraphInfo& log = window.GraphLog();
        QVERIFY(log.HasData);
        QCOMPARE(log.ChannelCount, 3);
        QCOMPARE(log.Channels[0], rig.Channel(Fp1));
        if (openWindow == owChannelEditor)
            QCOMPARE(window.ChannelDlg()->CurrentChannel(), rig.Channel(Mem3));
        QVERIFY(ViewsHoldingOtherChannels(window).empty());
    }

    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(ApplicationReplacementTest)
#include "ApplicationReplacementTest.moc"
