// The graph page in the main window: opening and clearing graph logs, copying
// the log, the Measure menu's items and the "Graph" settings.

#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Exceptions.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/documents/DocumentController.h"
#include "tool/graph/GraphLayer.h"
#include "tool/graph/GraphPage.h"
#include "tool/graph/GraphSettings.h"
#include "tool/StatusPanels.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

// Drives a whole TMainWindow through its actions and checks what the graph page, the log, the
// clipboard and the settings file show afterwards. WriteGraphLog builds its own application and
// log, saves them in the temporary directory, and the window opens the file from there. init
// installs the scripted interaction, which answers the window's questions from answers and records
// shown messages; cleanup removes it. Each test builds its own window; the settings test builds
// two in turn, so the second reads what the first saved when destroyed. HvqId is module 0 of type
// mtHVQ, which carries the channel.
constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);

// A graph log file of one measured VIN with samples 0 .. lastIndex.
QString WriteGraphLog(const QTemporaryDir& dir, const QString& name, int32_t lastIndex)
{
    // At 50 ms per sample, 600 intervals make the log's 30 seconds.
    SampleInterval = 50;
    TApplInfo appl;
    appl.SetDescription("Crane");
    appl.AddModule(HvqId);
    auto channel = std::make_unique<TChannel>(ctVIN);
    channel->ModuleType = ModuleIdType(HvqId);
    channel->Name1 = "Boom";
    channel->Selected = true;
    channel->GraphMin = 0;
    channel->GraphMax = 10;
    TChannel* vin = appl.AddChannel(std::move(channel));
    // The channel counts as measured only after it is collected.
    appl.CollectMeasuredChannels();
    TGraphInfo graph;
    graph.ApplInfo = &appl;
    graph.ChannelCount = 1;
    graph.Channels[0] = vin;
    // Sample i holds i % 10, so sample 1 at 0.05 s is 1.00 in the copied text.
    for (int32_t i = 0; i <= lastIndex; ++i)
        graph.Samples[0].Put(i, static_cast<float>(i % 10));
    // The log is finished before saving, as for a measured log.
    graph.FinishLog(lastIndex);
    graph.Title = "Lift";
    const QString path = dir.filePath(name);
    graph.SaveToFile(path.toStdString());
    return path;
}

} // namespace

class GraphCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Each test starts from an offline first start with scripted answers.
        PrepareOfflineFirstStart();
        user_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(user_); }

    void AnOpenedLogIsShownOnTheGraphPage()
    {
        TMainWindow window;
        window.resize(1000, 700);
        window.show();
        window.OpenGraphFile(WriteGraphLog(dir_, "Lift.idl", 600));
        QCOMPARE(window.PageControl()->currentWidget(), window.GraphPage());
        QCOMPARE(window.DocumentKind(), int(dkGraphFile));
        TGraphPage* view = window.GraphView();
        // The log's last sample is its sample 600, as when it was measured:
        // the right cursor, on it, shows its value.
        QCOMPARE(view->LastSampleIndex(), 600);
        QVERIFY(!view->StatLabel("lblV2Val")->text().isEmpty());
        QCOMPARE(window.GraphLog().ChannelCount, 1);
        QVERIFY(view->GraphWidth() > 0);
        // One plot point per graph column, in the global as well as in the log.
        QCOMPARE(PlotPointCount, view->GraphWidth());
        QCOMPARE(window.GraphLog().PlotValues[0].Count(), view->GraphWidth());
        QVERIFY(view->TimeScrollBar()->isEnabled());
        QVERIFY(!view->StatLabel("lblMaxVal")->text().isEmpty());

        // The Measure menu's items follow the log.
        QMenu* measure = window.MeasureMenu();
        // Emitting aboutToShow runs the menu's update without opening the menu.
        emit measure->aboutToShow();
        QVERIFY(window.findChild<QAction*>(QStringLiteral("miClearLog"))->isEnabled());
        // While the menu is open, Zoom out follows the log, which is not zoomed.
        QVERIFY(!view->ZoomOutAction()->isEnabled());
        QVERIFY(window.findChild<QAction*>(QStringLiteral("miCreatePrintTags"))->isEnabled());
        // Closed, the menu leaves the keys to the commands: Ctrl+M works after a zoom.
        emit measure->aboutToHide();
        QVERIFY(view->ZoomOutAction()->isEnabled());
        view->ZoomOutAction()->trigger(); // not zoomed: nothing changes
        // ViewEnd stays at 600 x 50 = 30,000 ms.
        QCOMPARE(window.GraphLog().ViewEnd, 600 * 50);

        // Copy puts the log on the clipboard.
        window.findChild<QAction*>(QStringLiteral("miCopy"))->trigger();
        const QString text = QGuiApplication::clipboard()->text();
        // The copied text uses CRLF line ends and tabs between fields.
        QVERIFY(text.startsWith(QStringLiteral("Lift\r\nAppl. description\tCrane\r\n")));
        // 600 intervals of 50 ms.
        QVERIFY(text.contains(QStringLiteral("Total time\t30.00\tseconds\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\nTime [s]\t")));
        // Sample 1, at 0.05 s, has the value 1.
        QVERIFY(text.contains(QStringLiteral("\r\n0.05\t1.00\r\n")));
        QVERIFY(window.StatusPanels()->Message().isEmpty());

        // Clear log asks; Yes clears and leaves an application without a file.
        user_->answers = {mrYes};
        window.findChild<QAction*>(QStringLiteral("miClearLog"))->trigger();
        QCOMPARE(QString::fromStdString(user_->shown.back().text),
                 QString("All measured values will be deleted. This cannot be undone. Do you want to proceed?"));
        QVERIFY(!window.GraphLog().HasData);
        QCOMPARE(view->LastSampleIndex(), -1);
        QCOMPARE(window.DocumentKind(), int(dkNoFile));
        QVERIFY(!view->TimeScrollBar()->isEnabled());
        window.findChild<QAction*>(QStringLiteral("miCopy"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), text); // nothing copied without a log
    }

    void ANewDocumentEmptiesTheChannelList()
    {
        TMainWindow window;
        window.resize(1000, 700);
        window.show();
        window.OpenGraphFile(WriteGraphLog(dir_, "Lift.idl", 600));
        QCOMPARE(window.GraphLog().ChannelCount, 1);
        // The question New asks is answered No.
        user_->answers = {mrNo};
        window.findChild<QAction*>(QStringLiteral("miNew"))->trigger();
        // The log's channels went with the application: the graph lists none.
        QCOMPARE(window.GraphLog().ChannelCount, 0);
        QVERIFY(window.GraphLog().Channels[0] == nullptr);
        window.PageControl()->setCurrentWidget(window.GraphPage());
        QCOMPARE(window.GraphView()->ActiveChannelLabel()->text(), QString("No channels selected"));
        // Repainting with no channels must not fail.
        window.GraphView()->GraphLayer()->repaint();
    }

    void ALogWithoutTwoIntervalsIsRefused()
    {
        TMainWindow window;
        window.show();
        // lastIndex 1 gives only two samples, one interval, so opening must fail.
        const QString path = WriteGraphLog(dir_, "Short.idl", 1);
        bool refused = false;
        try {
            window.OpenGraphFile(path);
        } catch (const std::exception& e) {
            // Only the expected message counts as a refusal.
            refused = QString::fromUtf8(e.what()).contains(QStringLiteral("Log file contains no data."));
        }
        QVERIFY(refused);
        // A refused file leaves the window as it was, with no document.
        QCOMPARE(window.DocumentKind(), int(dkEmpty));
        QVERIFY(!window.GraphLog().HasData);
        QCOMPARE(window.GraphView()->LastSampleIndex(), -1);
    }

    void GraphSettingsAreKeptAtShutdown()
    {
        {
            TMainWindow window;
            QVERIFY(window.GraphView()->GlitchDetect());
            QCOMPARE(window.GraphLog().GridColor, 0x8000);
            QCOMPARE(window.GraphLog().ActiveLineWidth, uint8_t(2));
            // Glitch detect starts on, so one trigger turns it off.
            window.GraphView()->GlitchDetectAction()->trigger();
            window.GraphLog().ChannelColors[3] = 0x123456;
        }
        // The settings are read back from the file, not from the window.
        const auto disk = SettingsOnDisk();
        QCOMPARE(disk->value(QStringLiteral("Graph/GlitchDetect")).toBool(), false);
        QCOMPARE(disk->value(QStringLiteral("Graph/Color3")).toInt(), 0x123456);
        QCOMPARE(disk->value(QStringLiteral("Graph/GridColor")).toInt(), 0x8000);
        // A new window reads the saved settings back.
        TMainWindow again;
        QVERIFY(!again.GraphView()->GlitchDetect());
        QCOMPARE(again.GraphLog().ChannelColors[3], 0x123456);
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> user_;
};

VEXA_TOOL_TEST_MAIN(GraphCommandsTest)
#include "GraphCommandsTest.moc"
