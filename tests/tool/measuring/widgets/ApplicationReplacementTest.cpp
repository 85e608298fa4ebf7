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

#include "MeasuringRig.h"
#include "ToolTestEnvironment.h"

#include "editors/ChannelDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/IDPCommands.h"
#include "tool/documents/DocumentController.h"
#include "tool/documents/DocumentState.h"
#include "tool/MainWindow.h"
#include "tool/measuring/Multimeter.h"

#include <QAction>
#include <QtTest>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::measuringtest;

namespace {

enum TReplacement { rpGet, rpGetBeforeLog, rpFailedGet, rpOpen, rpOpenGraphLog, rpNew, rpFileFromAnotherProgram };
enum TOpenWindow { owGraphOnly, owMultimeter, owMultimeterHidden, owChannelEditor };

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
    // F4: the graph page lists them and its log holds the measurement.
    void MeasureOnTheGraphPage(Rig& rig, int openWindow)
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
