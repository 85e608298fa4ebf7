// Measuring on the graph page with the trigger, against the master-module
// emulator on the fake port: the wait for the start condition ("Start
// trig..."), Cancel and a link failure while waiting, the stop condition, the
// stop timer, trigger fields that keep a measurement from starting, and no
// trigger left over from an application that was replaced.

#include "MeasuringRig.h"
#include "ToolTestEnvironment.h"

#include "../../../desktop/MessageBoxDriver.h"

#include "model/GraphInfo.h"
#include "tool/controls/HorzTabSet.h"
#include "tool/controls/VertTabSet.h"
#include "tool/documents/DocumentController.h"
#include "tool/documents/DocumentState.h"
#include "tool/graph/GraphPage.h"
#include "tool/graph/StartTrigDlg.h"
#include "tool/graph/TrigStopTimer.h"
#include "tool/graph/TriggerPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::measuringtest;
using namespace vexa::testing;

namespace {

constexpr const char* StopText = "Stop condition for trig satisfied. Measure stopped.";

// Fp1 rises by 1.00 per master cycle from 0 and is the graph's only channel,
// with the trigger on it; the sample interval is the master's 50 ms.
void PrepareRisingChannel(Rig& rig)
{
    rig.OpenAndLoad(50);
    TValueSource ramp;
    ramp.Shape = TValueShape::Ramp;
    ramp.Low = 0;
    ramp.High = 100000 * 256;
    ramp.Step = 256;
    rig.measuring.Sources[Fp1] = ramp;
    TApplInfo& appl = rig.window->ApplInfo();
    appl.AddMeasuredChannel(rig.Channel(Fp1));
    rig.window->SelectPage(1);
    TGraphInfo& log = rig.window->GraphLog();
    log.TriggerSlot = 0;
    log.ActiveSlot = 0;
    rig.window->ShowTriggerSettings();
    appl.Saved = true;
}

// Fp1 and Fp2 measured, the graph page shown and filled with them.
void MeasureTwoOnTheGraph(Rig& rig)
{
    TApplInfo& appl = rig.window->ApplInfo();
    for (TChannelId id : {Fp1, Fp2}) {
        QVERIFY(rig.Channel(id));
        if (!rig.Channel(id)->Selected)
            appl.AddMeasuredChannel(rig.Channel(id));
    }
    rig.window->SelectPage(0);
    rig.window->SelectPage(1);
    QCOMPARE(rig.window->GraphLog().ChannelCount, 2);
}

enum TReplacement { rpGet, rpOpen };

} // namespace

class TriggerMeasuringTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void theWaitEndsAtTheRisingEdgeWithThePreTriggerSamples()
    {
        Rig rig;
        PrepareRisingChannel(rig);
        TGraphInfo& log = rig.window->GraphLog();
        TTriggerPage* page = rig.window->TriggerPage();
        page->cbStartSlope->setCurrentIndex(tslRising);
        page->cbStartSlopeChange();
        page->edStartLevel->setText("12.5");
        page->edStartDelay->setText("0.5");
        rig.window->StartMeasuring();
        QVERIFY(rig.window->GraphMeasuring());
        QCOMPARE(log.StartLevel, 12.5f);

        // The wait dialog opens at the first sample, the stream going on behind it.
        rig.RunUntil([&] { return rig.window->StartTrigDialog() != nullptr; });
        TStartTrigDlg* dialog = rig.window->StartTrigDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("Start trig..."));
        QCOMPARE(dialog->lblText->text(), QString("Waiting for start trig condition."));
        QVERIFY(rig.window->LastSampleIndex() < 6);
        QCOMPARE(int(log.TriggerState), int(trsWaitForStart));

        // The edge between 12 and 13 ends the wait; logging goes on.
        rig.RunUntil([&] { return rig.window->StartTrigDialog() == nullptr; });
        QVERIFY(!rig.window->StartTrigDialog());
        QVERIFY(rig.window->Measuring());
        QCOMPARE(int(log.TriggerState), int(trsLogging));
        // Half a second of 50 ms samples before the trigger: 4 .. 13 in order.
        QVERIFY(log.SampleCount() >= 10);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(log.GetSample(0, i), float(4 + i));
        rig.RunUntil([&] { return rig.window->LastSampleIndex() >= 25; });
        for (int i = 10; i <= 25; ++i)
            QCOMPARE(log.GetSample(0, i), float(4 + i));
        rig.window->StopMeasuring();
        QVERIFY(log.HasData);
        QVERIFY(!rig.window->ApplInfo().Saved);
    }

    void cancelStopsMeasuringAndLeavesAnEmptyGraph()
    {
        Rig rig;
        PrepareRisingChannel(rig);
        rig.window->GraphLog().StartSlope = tslRising;
        rig.window->ShowTriggerSettings();
        rig.window->TriggerPage()->edStartLevel->setText("5000");
        rig.window->StartMeasuring();
        rig.RunUntil([&] { return rig.window->LastSampleIndex() >= 25; });
        TStartTrigDlg* dialog = rig.window->StartTrigDialog();
        QVERIFY(dialog);
        dialog->btnCancel->click();
        QVERIFY(!rig.window->Measuring());
        QVERIFY(!rig.window->StartTrigDialog());
        QVERIFY(!rig.window->GraphLog().HasData);
        QCOMPARE(rig.window->LastSampleIndex(), -1);
        QVERIFY(rig.window->ApplInfo().Saved);
        QCOMPARE(rig.window->Link()->State(), lsIdle);

        // Escape cancels as the button does.
        rig.window->StartMeasuring();
        rig.RunUntil([&] { return rig.window->StartTrigDialog() != nullptr; });
        QVERIFY(rig.window->StartTrigDialog());
        QTest::keyClick(rig.window->StartTrigDialog(), Qt::Key_Escape);
        QVERIFY(!rig.window->Measuring());
        QVERIFY(!rig.window->StartTrigDialog());
        QVERIFY(!rig.window->GraphLog().HasData);
    }

    void aLinkFailureWhileWaitingEndsAsCancelDoes()
    {
        Rig rig;
        PrepareRisingChannel(rig);
        rig.window->GraphLog().StartSlope = tslRising;
        rig.window->ShowTriggerSettings();
        rig.window->TriggerPage()->edStartLevel->setText("5000");
        rig.window->StartMeasuring();
        rig.RunUntil([&] { return rig.window->LastSampleIndex() >= 25; });
        QPointer<TStartTrigDlg> dialog = rig.window->StartTrigDialog();
        QVERIFY(dialog);
        rig.fake.port->InjectClose(1000);
        rig.Run(100);
        QVERIFY(!rig.window->Measuring());
        QVERIFY(!rig.window->StartTrigDialog());
        QVERIFY(!dialog || !dialog->isVisible());
        QVERIFY(!rig.window->GraphLog().HasData);
        QCOMPARE(rig.window->LastSampleIndex(), -1);
        // Nothing was logged: the document is not changed.
        QVERIFY(rig.window->ApplInfo().Saved);
    }

    void theStopConditionEndsWithItsMessage()
    {
        Rig rig;
        PrepareRisingChannel(rig);
        TTriggerPage* page = rig.window->TriggerPage();
        page->cbStopSlope->setCurrentIndex(tslRising);
        page->cbStopSlopeChange();
        page->edStopLevel->setText("30.5");
        rig.window->StartMeasuring();
        rig.RunUntil([&] { return !rig.window->Measuring(); });
        QVERIFY(!rig.window->Measuring());
        QVERIFY(!rig.window->StartTrigDialog());
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, std::string(StopText));
        QCOMPARE(interaction_->shown[0].kind, mkInformation);
        TGraphInfo& log = rig.window->GraphLog();
        QVERIFY(log.HasData);
        // The sample that met the condition (31 after 30) is stored; the log
        // ends at the one before it.
        QCOMPARE(log.SampleCount(), 32);
        QCOMPARE(log.GetSample(0, 31), 31.0f);
        QCOMPARE(log.ViewEnd, 30 * 50);
    }

    void theStopTimerEndsTheMeasurement()
    {
        Rig rig;
        PrepareRisingChannel(rig);
        int64_t now = 1000;
        rig.window->TrigStopTimer()->SetClock([&now] { return now; });
        TTriggerPage* page = rig.window->TriggerPage();
        rig.window->UpdateTriggerControls();
        page->cbStopTime->setChecked(true);
        page->cbStopTimeClick();
        page->edStopTime->setText("2");
        page->cbStopTimeSort->setCurrentIndex(stuSeconds);
        rig.window->StartMeasuring();
        rig.RunUntil([&] { return rig.window->LastSampleIndex() >= 25; });
        QVERIFY(rig.window->TrigStopTimer()->Enabled());
        now += 1999;
        rig.window->TrigStopTimer()->Tick();
        QVERIFY(rig.window->Measuring());
        now += 1;
        rig.window->TrigStopTimer()->Tick();
        QVERIFY(!rig.window->Measuring());
        QVERIFY(!rig.window->TrigStopTimer()->Enabled());
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, std::string(StopText));
        QVERIFY(rig.window->GraphLog().HasData);

        // Stopped by the user, the timer of that measurement reports nothing later
        // (the first log is not kept).
        interaction_->answers = {mrNo};
        rig.window->StartMeasuring();
        rig.RunUntil([&] { return rig.window->LastSampleIndex() >= 2; });
        QVERIFY(rig.window->TrigStopTimer()->Enabled());
        rig.window->StopMeasuring();
        QVERIFY(!rig.window->TrigStopTimer()->Enabled());
    }

    void anInvalidTriggerFieldKeepsMeasuringOff()
    {
        Rig rig;
        PrepareRisingChannel(rig);
        // The offset takes part: a start slope is chosen.
        rig.window->GraphLog().StartSlope = tslRising;
        rig.window->ShowTriggerSettings();
        rig.window->TriggerPage()->edStartDelay->setText("16");
        QString message;
        CaptureNextMessageBox(&message);
        rig.window->StartMeasuring();
        QCOMPARE(message, QString("Offset is out of range. Must be within the range 0.00 - 15.00."));
        QVERIFY(!rig.window->Measuring());
        QVERIFY(!rig.window->GraphMeasuring());
        QCOMPARE(rig.measuring.ChannelRequests, 0);
    }

    void noTriggerOutlivesItsApplication_data()
    {
        QTest::addColumn<int>("replacement");
        QTest::newRow("Get") << int(rpGet);
        QTest::newRow("File > Open") << int(rpOpen);
    }

    // The trigger set on the graph's second channel (Trig page, Positive,
    // level 5000, never reached), then the application replaced: the two
    // channels measured in the new one have no trigger, the first slot is
    // active, and the next measurement logs at once, with no wait for a
    // crossing nobody chose.
    void noTriggerOutlivesItsApplication()
    {
        QFETCH(int, replacement);
        Rig rig;
        rig.OpenAndLoad(50);
        TMainWindow& window = *rig.window;
        MeasureTwoOnTheGraph(rig);
        window.GraphView()->ChannelTabs()->SetTabIndex(1);
        window.GraphView()->NotebookTabs()->SetTabIndex(2);
        TTriggerPage* page = window.TriggerPage();
        QVERIFY(page->cbTrigChan->isEnabled());
        page->cbTrigChan->click();
        QCOMPARE(int(window.GraphLog().TriggerSlot), 1);
        page->cbStartSlope->setCurrentIndex(tslRising);
        page->cbStartSlopeChange();
        page->edStartLevel->setText("5000");
        QVERIFY(window.ReadTriggerSettings());
        window.ApplInfo().Saved = true;

        const QString file = rig.dir.filePath(QStringLiteral("Measure.idt"));
        window.Documents().Hooks.chooseFileToOpen = [&](const std::string&) -> std::optional<std::string> {
            return file.toStdString();
        };
        interaction_->answers = {mrNo, mrNo, mrNo};
        if (replacement == rpGet)
            window.miGetClick();
        else
            window.findChild<QAction*>(QStringLiteral("miOpen"))->trigger();
        interaction_->answers.clear();
        QCOMPARE(window.DocumentKind(), replacement == rpGet ? int(dkNoFile) : int(dkApplicationFile));
        QCOMPARE(int(window.GraphLog().TriggerSlot), -1);

        MeasureTwoOnTheGraph(rig);
        QCOMPARE(int(window.GraphLog().TriggerSlot), -1);
        QCOMPARE(int(window.GraphLog().ActiveSlot), 0);
        QCOMPARE(window.GraphView()->ChannelTabs()->TabIndex(), 0);
        QVERIFY(!page->cbTrigChan->isChecked());
        window.StartMeasuring();
        QVERIFY(window.GraphMeasuring());
        rig.RunUntil([&] { return window.LastSampleIndex() >= 25; });
        QVERIFY(window.LastSampleIndex() >= 25);
        QVERIFY(!window.StartTrigDialog());
        QCOMPARE(int(window.GraphLog().TriggerState), int(trsLogging));
        window.StopMeasuring();
        QVERIFY(window.GraphLog().HasData);
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(TriggerMeasuringTest)
#include "TriggerMeasuringTest.moc"
