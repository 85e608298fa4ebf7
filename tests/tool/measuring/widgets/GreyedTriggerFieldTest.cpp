// A "Trig" field greyed out by its condition takes no part: whatever was typed
// into it before (an offset out of range, a level that is no number) neither
// keeps measuring (F4) from starting nor stops a save of the settings or of
// the log; the field shows, keeps and saves its last valid value. Against the
// master-module emulator on the fake port.

#include "MeasuringRig.h"
#include "ToolTestEnvironment.h"
#include "TriggerSettingsOnDisk.h"

#include "../../../desktop/MessageBoxDriver.h"

#include "model/GraphInfo.h"
#include "model/MeasureSettingsFile.h"
#include "tool/controls/HorzTabSet.h"
#include "tool/documents/DocumentController.h"
#include "tool/documents/DocumentState.h"
#include "tool/graph/GraphPage.h"
#include "tool/graph/TrigStopTimer.h"
#include "tool/graph/TriggerPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <deque>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::measuringtest;
using namespace vexa::testing;

namespace {

constexpr int TrigTab = 2;

// What the log holds when the page is first shown: the last valid values.
constexpr TTriggerSettingsOnDisk Kept{12.5f, 1.5f, 30.5f, 2.0f, 90.0f};

// The condition that lets the field take input, and the one that greys it.
enum TOpening { opStartPositive, opStopNegative, opStopAfter };
enum TGreying { grStartNone, grStopNone, grStopAfterTicked, grStopAfterUnticked, grTriggerUnticked };

// The list's item chosen with the arrow keys, as a user does.
void ChooseWithArrows(QComboBox* list, int index)
{
    while (list->currentIndex() < index)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > index)
        QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentIndex(), index);
}

// F4 in the main window, made the active window first.
void PressF4(TMainWindow& window)
{
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F4);
}

// The application opened and sent, Fp1 measured, the graph page shown.
TMainWindow& MeasureFp1OnTheGraph(Rig& rig)
{
    rig.OpenAndLoad(50);
    rig.window->ApplInfo().AddMeasuredChannel(rig.Channel(Fp1));
    rig.window->SelectPage(1);
    return *rig.window;
}

void SaveSettings(TMainWindow& window, const QString& path)
{
    window.ChooseSettingsToSave = [path](const QString&) { return std::optional<QString>(path); };
    window.findChild<QAction*>(QStringLiteral("miSaveSettings"))->trigger();
}

// The texts of the message boxes shown, one line.
QString Shown(const TMessageBoxWatch& boxes) { return boxes.texts.join(QStringLiteral(" | ")); }

// The command that F4 gives, once more: the offscreen platform leaves the
// hidden progress window of measuring's start the active one, so the key
// would not reach the main window's menu.
void MeasureCommand(TMainWindow& window) { window.findChild<QAction*>(QStringLiteral("miMeasure"))->trigger(); }

} // namespace

class GreyedTriggerFieldTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void aGreyedFieldNeitherStopsMeasuringNorASave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("opening");
        QTest::addColumn<int>("greying");
        QTest::addColumn<QString>("kept");

        QTest::newRow("start level, start condition None")
            << "edStartLevel" << "5o" << int(opStartPositive) << int(grStartNone) << "12.50";
        QTest::newRow("start offset, start condition None")
            << "edStartDelay" << "20" << int(opStartPositive) << int(grStartNone) << "1.50";
        QTest::newRow("start level, trigger unticked")
            << "edStartLevel" << "5o" << int(opStartPositive) << int(grTriggerUnticked) << "12.50";
        QTest::newRow("start offset, trigger unticked")
            << "edStartDelay" << "20" << int(opStartPositive) << int(grTriggerUnticked) << "1.50";
        QTest::newRow("stop level, stop condition None")
            << "edStopLevel" << "5o" << int(opStopNegative) << int(grStopNone) << "30.50";
        QTest::newRow("stop offset, stop condition None")
            << "edStopDelay" << "20" << int(opStopNegative) << int(grStopNone) << "2.00";
        QTest::newRow("stop level, stop after ticked")
            << "edStopLevel" << "40000" << int(opStopNegative) << int(grStopAfterTicked) << "30.50";
        QTest::newRow("stop offset, stop after ticked")
            << "edStopDelay" << "-1" << int(opStopNegative) << int(grStopAfterTicked) << "2.00";
        QTest::newRow("stop offset, trigger unticked")
            << "edStopDelay" << "20" << int(opStopNegative) << int(grTriggerUnticked) << "2.00";
        QTest::newRow("stop time, stop after unticked")
            << "edStopTime" << "5o" << int(opStopAfter) << int(grStopAfterUnticked) << "1.50";
        QTest::newRow("stop time, trigger unticked")
            << "edStopTime" << "40000" << int(opStopAfter) << int(grTriggerUnticked) << "1.50";
    }

    // The field opened, typed into, greyed out; then F4 measures, and Save
    // settings, Save as .idl and the close's save each write the kept value.
    void aGreyedFieldNeitherStopsMeasuringNorASave()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, opening);
        QFETCH(int, greying);
        QFETCH(QString, kept);

        Rig rig;
        TMainWindow& window = MeasureFp1OnTheGraph(rig);
        // The stop timer's clock stands still: a stop after 90 s never comes.
        window.TrigStopTimer()->SetClock([] { return int64_t(0); });
        TApplInfo& appl = window.ApplInfo();
        TGraphInfo& log = window.GraphLog();
        log.StartLevel = Kept.StartLevel;
        log.StartOffset = Kept.StartOffset;
        log.StopLevel = Kept.StopLevel;
        log.StopOffset = Kept.StopOffset;
        log.StopTime = Kept.StopTime;
        appl.Saved = true;

        window.GraphView()->NotebookTabs()->SetTabIndex(TrigTab);
        TTriggerPage* page = window.TriggerPage();
        QCOMPARE(window.GraphView()->NotebookPage(), static_cast<QWidget*>(page));
        auto* edit = page->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        QCOMPARE(edit->text(), kept);

        page->cbTrigChan->click();
        QVERIFY(page->cbTrigChan->isChecked());
        switch (opening) {
        case opStartPositive:
            ChooseWithArrows(page->cbStartSlope, tslRising);
            break;
        case opStopNegative:
            ChooseWithArrows(page->cbStopSlope, tslFalling);
            break;
        case opStopAfter:
            page->cbStopTime->click();
            break;
        }
        QVERIFY(!edit->isReadOnly());
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);

        switch (greying) {
        case grStartNone:
            ChooseWithArrows(page->cbStartSlope, 0);
            break;
        case grStopNone:
            ChooseWithArrows(page->cbStopSlope, 0);
            break;
        case grStopAfterTicked:
        case grStopAfterUnticked:
            page->cbStopTime->click();
            break;
        case grTriggerUnticked:
            page->cbTrigChan->click();
            break;
        }
        QVERIFY(edit->isReadOnly());

        TMessageBoxWatch boxes;
        // F4 measures.
        PressF4(window);
        QCOMPARE(Shown(boxes), QString());
        QVERIFY(window.GraphMeasuring());
        QVERIFY2(TriggerSettingsOf(log) == Kept, TriggerSettingsText(TriggerSettingsOf(log)));
        // What the greyed field shows is what it keeps.
        QCOMPARE(edit->text(), kept);
        rig.RunUntil([&] { return window.LastSampleIndex() >= 25; });
        QVERIFY(window.LastSampleIndex() >= 25);
        MeasureCommand(window);
        QVERIFY(!window.Measuring());
        QVERIFY(log.HasData);

        // Measure > Save settings.
        const QString settings = rig.dir.filePath(QStringLiteral("greyed.idm"));
        SaveSettings(window, settings);
        QCOMPARE(Shown(boxes), QString());
        QVERIFY(QFile::exists(settings));
        QVERIFY2(SettingsFileTrigger(settings) == Kept, TriggerSettingsText(SettingsFileTrigger(settings)));

        // File > Save as a graph log.
        std::deque<QString> logFiles = {rig.dir.filePath(QStringLiteral("saved.idl")),
                                        rig.dir.filePath(QStringLiteral("closed.idl"))};
        window.Documents().Hooks.chooseFileToSave = [&logFiles](TSaveDialogState&) -> std::optional<std::string> {
            if (logFiles.empty())
                return std::nullopt;
            const std::string chosen = logFiles.front().toStdString();
            logFiles.pop_front();
            return chosen;
        };
        const QString saved = rig.dir.filePath(QStringLiteral("saved.idl"));
        window.findChild<QAction*>(QStringLiteral("miSaveAs"))->trigger();
        QCOMPARE(Shown(boxes), QString());
        QCOMPARE(window.DocumentKind(), int(dkGraphFile));
        QVERIFY2(GraphLogFileTrigger(saved) == Kept, TriggerSettingsText(GraphLogFileTrigger(saved)));

        // Measured once more, then the close saves the log it asks about.
        MeasureCommand(window);
        QCOMPARE(Shown(boxes), QString());
        QVERIFY(window.GraphMeasuring());
        rig.RunUntil([&] { return window.LastSampleIndex() >= 25; });
        MeasureCommand(window);
        QVERIFY(!window.Measuring());
        QVERIFY(log.HasData);
        QVERIFY(!appl.Saved);
        interaction_->shown.clear();
        interaction_->answers = {mrYes};
        QVERIFY(window.close());
        QCOMPARE(Shown(boxes), QString());
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, std::string(NotSavedQuestion) + "\"NoName.idt\"?");
        const QString closed = rig.dir.filePath(QStringLiteral("closed.idl"));
        QVERIFY(QFile::exists(closed));
        QVERIFY2(GraphLogFileTrigger(closed) == Kept, TriggerSettingsText(GraphLogFileTrigger(closed)));
    }

    // Settings opened from a file may hold values the fields refuse; in the
    // fields their conditions grey out they stop nothing and are saved as
    // they came.
    void valuesOpenedIntoGreyedFieldsStopNothing()
    {
        Rig rig;
        TMainWindow& window = MeasureFp1OnTheGraph(rig);

        TApplInfo other;
        other.AddModule(HvqId);
        auto channel = std::make_unique<TChannel>(ctFP);
        FillSampleChannel(*channel, ctFP, ChannelIdNumber(Fp1));
        other.AddMeasuredChannel(other.AddChannel(std::move(channel)));
        TGraphInfo written;
        written.ApplInfo = &other;
        written.TriggerSlot = 0;
        written.StartSlope = tslNone;
        written.StartLevel = 40000;
        written.StartOffset = 20;
        written.StopSlope = tslNone;
        written.StopLevel = -40000;
        written.StopOffset = 16;
        written.StopTimeOn = false;
        written.StopTime = 40000 * 3600.0f;
        const TTriggerSettingsOnDisk opened = TriggerSettingsOf(written);
        const QString source = rig.dir.filePath(QStringLiteral("opened.idm"));
        WriteMeasureSettingsFile(written, source.toStdString());
        window.ChooseSettingsToOpen = [source](const QString&) { return std::optional<QString>(source); };
        window.findChild<QAction*>(QStringLiteral("miOpenSettings"))->trigger();
        window.GraphView()->NotebookTabs()->SetTabIndex(TrigTab);
        TTriggerPage* page = window.TriggerPage();
        QVERIFY(page->cbTrigChan->isChecked());
        QCOMPARE(page->edStartDelay->text(), QStringLiteral("20.00"));
        for (QLineEdit* edit : {page->edStartLevel, page->edStartDelay, page->edStopLevel, page->edStopDelay,
                                page->edStopTime})
            QVERIFY(edit->isReadOnly());

        TMessageBoxWatch boxes;
        PressF4(window);
        QCOMPARE(Shown(boxes), QString());
        QVERIFY(window.GraphMeasuring());
        MeasureCommand(window);
        QVERIFY(!window.Measuring());

        const QString settings = rig.dir.filePath(QStringLiteral("again.idm"));
        SaveSettings(window, settings);
        QCOMPARE(Shown(boxes), QString());
        QVERIFY(QFile::exists(settings));
        QVERIFY2(SettingsFileTrigger(settings) == opened, TriggerSettingsText(SettingsFileTrigger(settings)));
    }

    // A field that takes part is still read and checked: with its condition
    // chosen, the typed value is measured with, or its message keeps
    // measuring off.
    void aFieldThatTakesPartIsStillChecked()
    {
        Rig rig;
        TMainWindow& window = MeasureFp1OnTheGraph(rig);
        window.GraphView()->NotebookTabs()->SetTabIndex(TrigTab);
        TTriggerPage* page = window.TriggerPage();
        page->cbTrigChan->click();
        ChooseWithArrows(page->cbStopSlope, tslFalling);
        page->edStopDelay->setFocus();
        QTest::keyClick(page->edStopDelay, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(page->edStopDelay, QStringLiteral("20"));

        TMessageBoxWatch boxes;
        PressF4(window);
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Offset is out of range. Must be within the range 0.00 - 15.00.")});
        QVERIFY(!window.Measuring());
        QCOMPARE(rig.measuring.ChannelRequests, 0);
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(GreyedTriggerFieldTest)
#include "GreyedTriggerFieldTest.moc"
