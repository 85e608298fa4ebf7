// The simulator's spreadsheet link against a headless Calc of this program's
// own (one for the whole program) and a master on the virtual bus.
#include "CalcOffice.h"
#include "CanMaster.h"
#include "CanMasterModels.h"
#include "HeldOffice.h"
#include "PanelBus.h"
#include "ScriptedUserInteraction.h"
#include "WaitUntil.h"
#include "desktop/PendingRequests.h"
#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "platform/spreadsheet/SpreadsheetLink.h"
#include "simulator/CanBinding.h"
#include "simulator/CanStart.h"
#include "simulator/MainWindow.h"
#include "simulator/controls/DoubleLedPanel.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/links/ExcelLinks.h"
#include "simulator/links/ExcelWindow.h"
#include "simulator/links/LinkWindow.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/controls/Led.h"
#include "simulator/panels/ModulePanel.h"
#include "simulator/panels/SliderInputGroup.h"

#include "SimWindowTestSupport.h"
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

using namespace vexa;
using namespace vexa::sim;

namespace {

constexpr uint32_t Gja0Inputs = 103;
// The mark of the frame with inputs 4-7 in the first byte.
constexpr uint8_t GjaSecondInputFrame = 0x20;
// How long a test waits for Calc or the simulator to do what it should: long
// enough for a machine busy with other tests; a test that passes returns as
// soon as it happened.
constexpr int OfficeDeadlineMs = 60000;

TChannelId IdOf(TChannelType kind, uint8_t type, uint8_t module, uint8_t number)
{
    return int32_t(uint32_t(kind) << 24 | uint32_t(type) << 16 | uint32_t(module) << 8 | number);
}

// How the office goes away under the link.
enum { OfficeKilled, WorkbookClosed, OfficeEnded };

// How the dialog is answered: the choice, the typed cell, the options.
struct TAnswer {
    enum { None, Out, In } Choice = Out;
    QString Cell;
    bool Percent = false;
    bool Integrating = false;
    QString Time = QStringLiteral("10");
};

} // namespace

class ExcelLinkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(test::HostTestBus(master_));
        const std::string failure = office_.Start();
        QVERIFY2(failure.empty(), ("Calc is needed for these tests: " + failure).c_str());
        office_.Inspector().SetHidden(true);
    }

    void init()
    {
        // A test that ended the office and failed before it started it again
        // leaves none: the next one starts it.
        if (!office_.Running()) {
            const std::string failure = office_.Start();
            QVERIFY2(failure.empty(), ("Calc is needed for these tests: " + failure).c_str());
            office_.Inspector().SetHidden(true);
        }
        QVERIFY(test::OpenCase(interaction_));
        test::UseBus(test::TestBusUrl());
        SettingsStore().setValue(QStringLiteral("Spreadsheet/Pipe"), office_.PipeName());
        SettingsStore().setValue(QStringLiteral("Spreadsheet/Office"), QString());
        SettingsStore().setValue(QStringLiteral("Spreadsheet/Hidden"), true);
        window_ = std::make_unique<TMainWindow>();
        window_->StartCanThread();
        excel_ = window_->ExcelLinks();
        excel_->SetDialogRunner([this](TExcelWindow& dialog) { return Answer(dialog); });
    }

    void cleanup()
    {
        window_.reset();
        test::CloseCase(interaction_);
    }

    void cleanupTestCase()
    {
        test::EndCases(master_);
    }

    void InsLinksTheFocusedChannelAndCreatesTheWorkbookBesideTheFile()
    {
        const QString file = Open(QStringLiteral("crane.idt"));
        const QString workbook = folder_.filePath(QStringLiteral("crane.xlsx"));
        QVERIFY(!QFile::exists(workbook));
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        TModulePanel* gja = window_->GetPanel(0);
        gja->VoltageInputs()->Slider(0)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(gja->VoltageInputs()->Slider(0)->hasFocus(), OfficeDeadlineMs);
        answer_ = {TAnswer::In, QStringLiteral("B2")};
        // The command is there while a file is open: Ins.
        QVERIFY(excel_->miLinkToExcel->isEnabled());
        QTest::keyClick(gja->VoltageInputs()->Slider(0), Qt::Key_Insert);
        // The command goes on once Calc has answered.
        QVERIFY(test::ProcessEventsUntil([&] { return excel_->List().Count() == 1 || !interaction_->boxes.empty(); },
                                         OfficeDeadlineMs));
        QVERIFY2(QFile::exists(workbook), qPrintable(interaction_->Texts().empty() ? QString() : QString::fromStdString(interaction_->Texts().front())));
        QCOMPARE(excel_->List().Count(), 1);
        const TExcelCell* link = excel_->List().At(0);
        QCOMPARE(link->ChannelId, IdOf(ctVIN, mtGJA, 0, 0));
        QVERIFY(link->IsInput);
        QCOMPARE(link->GetCell(), std::string("B2"));
        QCOMPARE(excel_->List().InputSlots()[0], 0);
        QVERIFY(gja->VoltageInputs()->Label(0)->font().bold());
        QVERIFY(gja->VoltageInputs()->Slider(0)->toolTip().endsWith(QStringLiteral("\nIN from Excel: B2")));
        // A current-output bar stands for its pair's first channel.
        // The answered dialog gone, the main window is the active one again.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        gja->CurrentOutputs()->Bar(1)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(gja->CurrentOutputs()->Bar(1)->hasFocus(), OfficeDeadlineMs);
        QCOMPARE(window_->GetFocusedChannelId(), IdOf(ctCOUT, mtGJA, 0, 2));
        // The channels' popups start with the link item.
        const QList<QAction*> popup = gja->VoltageInputs()->Menu()->actions();
        QVERIFY(popup.size() > 3);
        QCOMPARE(popup[0]->text(), QStringLiteral("Link to &Excel..."));
        QCOMPARE(popup[0]->shortcut(), QKeySequence(Qt::Key_Insert));
        QCOMPARE(popup[1]->text(), QStringLiteral("Update &VEXAdevelop"));
        QVERIFY(popup[2]->isSeparator());
        // The links window lists it.
        excel_->miViewLinks->trigger();
        QTableWidget* grid = excel_->LinkWindow()->sgLinks;
        QCOMPARE(excel_->LinkWindow()->Count(), 1);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("B2"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("In"));
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("VIN0"));
        Q_UNUSED(file);

        // Reopened (not created again) at the next open: a value stays in it.
        office_.Inspector().OpenWorkbook(workbook.toStdString());
        office_.Inspector().WriteNumber({5, 5}, 12.5);
        excel_->ReleaseExcel();
        QVERIFY(excel_->OpenExcel());
        QCOMPARE(excel_->Spreadsheet()->ReadNumber({5, 5}), 12.5);
    }

    void OutputsLandInTheirCells()
    {
        Open(QStringLiteral("outputs.idt"));
        Link(IdOf(ctCOUT, mtGJA, 0, 0), {TAnswer::Out, QStringLiteral("A1")});
        Link(IdOf(ctCOUT, mtGJA, 0, 2), {TAnswer::Out, QStringLiteral("A2"), true});
        Link(IdOf(ctDOUT, mtGJA, 0, 0), {TAnswer::Out, QStringLiteral("A3")});
        QCOMPARE(excel_->List().Count(), 3);
        QVERIFY(excel_->List().InputLinks().empty());
        // Pair 0: 4095 counts are 1500 mA; pair 1: 600 mA of 200-1000 is 50 %.
        const auto group0 = test::GjaOutputs(0, 0, 0x01, {4095, 1638, 0});
        const auto group1 = test::GjaOutputs(0, 1, 0, {0, 0, 0});
        master_->SendFrame(group0.first, group0.second);
        master_->SendFrame(group1.first, group1.second);
        vexa::spreadsheet::TCalcSession& calc = Calc(QStringLiteral("outputs.xlsx"));
        QTRY_COMPARE_WITH_TIMEOUT(calc.ReadNumber({1, 1}), 1500.0, OfficeDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(calc.ReadNumber({2, 1}), 50.0, OfficeDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(calc.ReadNumber({3, 1}), 1.0, OfficeDeadlineMs);
    }

    void InputCellsReachTheMasterAndTextGivesZero()
    {
        Open(QStringLiteral("inputs.idt"));
        Link(IdOf(ctVIN, mtGJA, 0, 0), {TAnswer::In, QStringLiteral("C3")});
        vexa::spreadsheet::TCalcSession& calc = Calc(QStringLiteral("inputs.xlsx"));
        // 37.5 reads as 38: 38 of 0-100 on 0-5000 mV is 1900 mV, 389 counts of 1023.
        calc.WriteNumber({3, 3}, 37.5);
        QVERIFY(InputCountBecomes(0, 389));
        const TChannel* vin = window_->ApplInfo().FindChannel(IdOf(ctVIN, mtGJA, 0, 0));
        QCOMPARE(int(vin->MeasuredInt), 1900);
        calc.WriteText({3, 3}, "pressure");
        QVERIFY2(InputCountBecomes(0, 0), qPrintable(QStringLiteral("count %1, cell %2, raw %3").arg(lastCount_).arg(excel_->Spreadsheet()->ReadNumber({3, 3})).arg(vin->MeasuredInt)));
        QVERIFY(excel_->PollsAnswered() >= 2);
    }

    void ACellClickedInCalcFillsTheDialogAndAnIntegratingOutputMovesHalfAPercentPerCycle()
    {
        Open(QStringLiteral("integrate.idt"));
        QVERIFY(excel_->OpenExcel());
        vexa::spreadsheet::TCalcSession& calc = Calc(QStringLiteral("integrate.xlsx"));
        bool picked = false;
        excel_->SetDialogRunner([&](TExcelWindow& dialog) {
            dialog.show();
            calc.SelectCell({4, 53});
            picked = QTest::qWaitFor([&] { return dialog.edCell->text() == QStringLiteral("BA4"); },
                                       OfficeDeadlineMs);
            dialog.cbIntegrating->setChecked(true);
            dialog.edTimeToMax->setText(QStringLiteral("10"));
            dialog.accept();
            return dialog.result();
        });
        excel_->LinkChannelToExcel(IdOf(ctDOUT, mtGJA, 0, 1));
        QVERIFY(picked);
        QCOMPARE(excel_->List().Count(), 1);
        const TExcelCell* link = excel_->List().At(0);
        QVERIFY(link->Integrating && !link->IsInput);
        QCOMPARE(link->GetCell(), std::string("BA4"));
        QVERIFY(window_->GetPanel(0)->DigitalOutputs()->Lamp(0)->toolTip().endsWith(
            QStringLiteral("\nOUT to Excel: BA4\nIntegrating: 10.00 sec")));
        // DOUT 0 on: each master cycle (the frame of group 1) moves the cell by 0.5 %.
        const auto on = test::GjaOutputs(0, 0, 0x01, {0, 0, 0});
        const auto group1 = test::GjaOutputs(0, 1, 0, {0, 0, 0});
        master_->SendFrame(on.first, on.second);
        for (int cycle = 0; cycle < 4; ++cycle)
            master_->SendFrame(group1.first, group1.second);
        QTRY_COMPARE_WITH_TIMEOUT(calc.ReadNumber({4, 53}), 2.0, OfficeDeadlineMs);
    }

    void AFormulaCellAsOutputAsksAndNoLeavesTheChannelUnlinked()
    {
        Open(QStringLiteral("formula.idt"));
        vexa::spreadsheet::TCalcSession& calc = Calc(QStringLiteral("formula.xlsx"));
        calc.WriteFormula({1, 4}, "=1+1");
        interaction_->answers.push_back(mrNo);
        Link(IdOf(ctDOUT, mtGJA, 0, 0), {TAnswer::Out, QStringLiteral("D1")});
        QCOMPARE(interaction_->Texts(),
                 std::vector<std::string>{"The selected cell contains a formula. Do you want to use it anyway?"});
        QCOMPARE(excel_->List().Count(), 0);
        interaction_->answers.push_back(mrYes);
        Link(IdOf(ctDOUT, mtGJA, 0, 0), {TAnswer::Out, QStringLiteral("D1")});
        QCOMPARE(excel_->List().Count(), 1);
    }

    void AnInvalidReferenceKeepsTheDialogOpen()
    {
        Open(QStringLiteral("refs.idt"));
        bool stayedOpen = false;
        excel_->SetDialogRunner([&](TExcelWindow& dialog) {
            dialog.show();
            dialog.rgIn->setChecked(true);
            dialog.edCell->setText(QStringLiteral("7A"));
            dialog.accept();
            stayedOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
            dialog.edCell->setText(QStringLiteral("az7"));
            dialog.accept();
            return dialog.result();
        });
        excel_->LinkChannelToExcel(IdOf(ctVIN, mtGJA, 0, 1));
        QVERIFY(stayedOpen);
        QCOMPARE(interaction_->boxes.size(), size_t(1));
        QCOMPARE(excel_->List().Count(), 1);
        QCOMPARE(excel_->List().At(0)->Row, 7);
        QCOMPARE(excel_->List().At(0)->Column, 52);
        QCOMPARE(excel_->List().At(0)->GetCell(), std::string("AZ7"));
    }

    void AnInputTurnedOutputFreesItsSlot()
    {
        Open(QStringLiteral("turn.idt"));
        Link(IdOf(ctVIN, mtGJA, 0, 0), {TAnswer::In, QStringLiteral("A1")});
        Link(IdOf(ctVIN, mtGJA, 0, 1), {TAnswer::In, QStringLiteral("A2")});
        Link(IdOf(ctVIN, mtGJA, 0, 0), {TAnswer::Out, QStringLiteral("A1")});
        QCOMPARE(excel_->List().Count(), 2);
        QCOMPARE(excel_->List().InputSlots()[0], 1);
        QCOMPARE(excel_->List().InputSlots()[1], -1);
        QVERIFY(window_->GetPanel(0)->VoltageInputs()->Slider(0)->toolTip().contains(QStringLiteral("OUT to Excel: A1")));
    }

    void LinksSurviveASimulationFileAndReadAgain()
    {
        Open(QStringLiteral("kept.idt"));
        Link(IdOf(ctVIN, mtGJA, 0, 2), {TAnswer::In, QStringLiteral("B5")});
        Link(IdOf(ctDOUT, mtGJA, 0, 2), {TAnswer::Out, QStringLiteral("C7"), false, true, QStringLiteral("0")});
        QCOMPARE(excel_->List().Count(), 2);
        QCOMPARE(excel_->List().At(1)->TimeToMax, 0.01f);
        const QString ist = folder_.filePath(QStringLiteral("kept.ist"));
        window_->SaveSimulationFile(ist);
        window_->OpenSimulationFile(ist, false);
        QVERIFY2(interaction_->Texts().empty(), interaction_->Texts().empty() ? "" : interaction_->Texts().front().c_str());
        QCOMPARE(excel_->List().Count(), 2);
        const TExcelCell* input = excel_->List().At(0);
        QCOMPARE(input->GetCell(), std::string("B5"));
        QVERIFY(input->IsInput);
        const TExcelCell* output = excel_->List().At(1);
        QCOMPARE(output->GetCell(), std::string("C7"));
        QVERIFY(output->Integrating);
        QCOMPARE(output->Index, uint8_t(1));
        QVERIFY(window_->GetPanel(0)->VoltageInputs()->Label(2)->font().bold());
        QVERIFY(excel_->Spreadsheet()->HasWorkbook());
    }

    void TheUsersOtherDocumentStaysOpenAndUnsaved()
    {
        const std::string other = office_.File("users-own.xlsx");
        office_.Inspector().OpenOtherDocument(other);
        Open(QStringLiteral("other.idt"));
        Link(IdOf(ctVIN, mtGJA, 0, 0), {TAnswer::In, QStringLiteral("A1")});
        window_->OpenSimulationFile(folder_.filePath(QStringLiteral("other.idt")), false);
        QVERIFY(office_.Inspector().DocumentOpen(other));
        QVERIFY(office_.Inspector().DocumentModified(other));
        window_.reset();
        QVERIFY(office_.Inspector().DocumentOpen(other));
        QVERIFY(office_.Inspector().DocumentModified(other));
        QVERIFY(!office_.Inspector().DocumentOpen(folder_.filePath(QStringLiteral("other.xlsx")).toStdString()));
        QVERIFY(office_.Running());
    }

    void AStoppedCalcHoldsNeitherTheBusNorTheWindow()
    {
        Open(QStringLiteral("frozen.idt"));
        Link(IdOf(ctVIN, mtGJA, 0, 0), {TAnswer::In, QStringLiteral("A1")});
        Link(IdOf(ctDOUT, mtGJA, 0, 0), {TAnswer::Out, QStringLiteral("A2")});
        office_.Freeze();
        // Below the 2 s a stopped Calc would hold a caller: a busy machine
        // may be slow, a held caller is slower still.
        constexpr qint64 FrozenAnswerMs = 1800;
        int answered = 0;
        QString missed;
        qint64 longestWait = 0;
        for (int cycle = 0; cycle < 20; ++cycle) {
            // One master cycle of 100 ms: outputs, the input command, both
            // input frames back; the window goes on with its events meanwhile.
            QElapsedTimer wait;
            wait.start();
            const size_t from = master_->Mark();
            const auto outputs = test::GjaOutputs(0, 0, uint8_t(cycle & 1), {0, 0, 0});
            master_->SendFrame(outputs.first, outputs.second);
            master_->NetworkCommand(10, 5);
            while (master_->Answers(Gja0Inputs, from).size() < 2 && wait.elapsed() < FrozenAnswerMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (master_->Answers(Gja0Inputs, from).size() >= 2)
                ++answered;
            else
                missed += QStringLiteral(" %1").arg(cycle);
            longestWait = std::max(longestWait, wait.elapsed());
            while (wait.elapsed() < 100)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        office_.Continue();
        QVERIFY2(answered == 20, qPrintable(QStringLiteral("unanswered cycles:") + missed));
        // Each answer comes as from a module without a spreadsheet: well
        // within the 2 s a stopped Calc would hold a waiting caller.
        QVERIFY2(longestWait < FrozenAnswerMs, qPrintable(QString::number(longestWait)));
        // A dialog read waits 2 s at most and says why.
        QTRY_VERIFY_WITH_TIMEOUT(excel_->PollsAnswered() > 0, OfficeDeadlineMs);
    }

    // Ins on a channel while the attached Calc is stopped (as busy as it gets),
    // its inputs polled: the window goes on taking input, the command says
    // that Calc does not answer (an installed Calc is not missing), and Calc
    // back, the next command links without a new start.
    void InsWhileCalcIsStoppedLeavesTheWindowFreeAndSaysCalcDoesNotAnswer()
    {
        Open(QStringLiteral("busy.idt"));
        Link(IdOf(ctVIN, mtGJA, 0, 0), {TAnswer::In, QStringLiteral("A1")});
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QSlider* slider = window_->GetPanel(0)->VoltageInputs()->Slider(1);
        slider->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(slider->hasFocus(), OfficeDeadlineMs);
        // The master asks for polls all along.
        const int pollsBefore = excel_->PollsAnswered();
        master_->StartCycles(std::chrono::milliseconds(10),
                             {test::GjaOutputs(0, 1, 0, {0, 0, 0}), test::NetworkCommandFrame(10, 5)});
        QVERIFY(test::ProcessEventsUntil([&] { return excel_->PollsAnswered() >= pollsBefore + 3; },
                                         OfficeDeadlineMs));
        office_.Freeze();
        // A poll that waits in the stopped Calc, as the master's next cycle asks for.
        excel_->Spreadsheet()->Poll({{1, 1}}, excel_->Spreadsheet()->WorkbookPath());
        const size_t boxesBefore = interaction_->boxes.size();
        answer_ = {TAnswer::In, QStringLiteral("A2")};
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(slider, Qt::Key_Insert);
        // A key for the panel while the command waits for Calc: taken at once.
        const int value = slider->value();
        QCoreApplication::postEvent(slider, new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
        QCoreApplication::postEvent(slider, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier));
        const bool taken = test::ProcessEventsUntil([&] { return slider->value() != value; }, OfficeDeadlineMs);
        const qint64 takenMs = clock.elapsed();
        const bool said = test::ProcessEventsUntil([&] { return interaction_->boxes.size() > boxesBefore; },
                                                   OfficeDeadlineMs);
        master_->StopCycles();
        office_.Continue();
        QVERIFY2(taken, "the panel never took the key");
        QVERIFY2(takenMs < 1000 + test::EventWaitMs,
                 qPrintable(QStringLiteral("the window took input after %1 ms").arg(takenMs)));
        QVERIFY2(said, "the command said nothing");
        QCOMPARE(interaction_->boxes.size(), boxesBefore + 1);
        QCOMPARE(interaction_->boxes.back().Text, std::string(vexa::spreadsheet::NoAnswerText));
        QCOMPARE(interaction_->boxes.back().Kind, mkWarning);
        QCOMPARE(excel_->List().Count(), 1);

        // Calc answers again: the same link takes the next command.
        QVERIFY(excel_->Spreadsheet()->HasWorkbook());
        QTest::keyClick(slider, Qt::Key_Insert);
        QVERIFY(test::ProcessEventsUntil([&] { return excel_->List().Count() == 2; }, OfficeDeadlineMs));
        QCOMPARE(excel_->List().At(1)->GetCell(), std::string("A2"));
        QCOMPARE(interaction_->boxes.size(), boxesBefore + 1);
        Calc(QStringLiteral("busy.xlsx")).WriteNumber({2, 1}, 45);
        // 45 of 0-100 on 0-5000 mV: 460 of 1023 counts.
        QVERIFY(InputCountBecomes(1, 460));
    }

    void WithoutCalcTheCommandSaysSoAndThePanelsWork()
    {
        SettingsStore().setValue(QStringLiteral("Spreadsheet/Pipe"), QStringLiteral("vexa-test-no-office"));
        window_ = std::make_unique<TMainWindow>();
        window_->StartCanThread();
        excel_ = window_->ExcelLinks();
        Open(QStringLiteral("nocalc.idt"));
        QVERIFY(!excel_->OpenExcel());
        QCOMPARE(interaction_->boxes.size(), size_t(1));
        QVERIFY(interaction_->boxes[0].Text.find("Failed to open LibreOffice Calc.") == 0);
        const auto group0 = test::GjaOutputs(0, 0, 0, {4095, 0, 0});
        const auto group1 = test::GjaOutputs(0, 1, 0, {0, 0, 0});
        master_->SendFrame(group0.first, group0.second);
        master_->SendFrame(group1.first, group1.second);
        QTRY_COMPARE_WITH_TIMEOUT(window_->GetPanel(0)->CurrentOutputs()->Bar(0)->Value(), 1500, OfficeDeadlineMs);
    }

    // The ways the office goes away under polled inputs.
    void InputsKeepTheirValuesWhileCalcIsGone_data()
    {
        QTest::addColumn<int>("loss");
        QTest::newRow("Calc killed") << int(OfficeKilled);
        QTest::newRow("workbook closed") << int(WorkbookClosed);
        QTest::newRow("Calc ended") << int(OfficeEnded);
    }

    void InputsKeepTheirValuesWhileCalcIsGone()
    {
        QFETCH(int, loss);
        const QString name = QStringLiteral("held-%1").arg(loss);
        Open(name + QStringLiteral(".idt"));
        Link(IdOf(ctVIN, mtGJA, 0, 0), {TAnswer::In, QStringLiteral("A1")});
        Link(IdOf(ctVIN, mtGJA, 0, 1), {TAnswer::In, QStringLiteral("A2")});
        // An output whose value changes every cycle: writes are under way
        // when the office goes.
        Link(IdOf(ctDOUT, mtGJA, 0, 0), {TAnswer::Out, QStringLiteral("A3")});
        // An office that does not answer would hold every later call.
        if (QTest::currentTestFailed())
            return;
        const QString workbook = name + QStringLiteral(".xlsx");
        Calc(workbook).WriteNumber({1, 1}, 45);
        Calc(workbook).WriteNumber({2, 1}, 80);
        // 45 and 80 of 0-100 on 0-5000 mV: 2250 and 4000 mV, 460 and 818 of 1023 counts.
        QVERIFY(InputCountBecomes(0, 460));
        QVERIFY(InputCountBecomes(1, 818));
        const TChannel* vin0 = window_->ApplInfo().FindChannel(IdOf(ctVIN, mtGJA, 0, 0));
        const TChannel* vin1 = window_->ApplInfo().FindChannel(IdOf(ctVIN, mtGJA, 0, 1));
        QCOMPARE(int(vin0->MeasuredInt), 2250);
        QCOMPARE(int(vin1->MeasuredInt), 4000);

        LoseCalcKeepingTheInputs(loss, workbook, 460, 818);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(int(vin0->MeasuredInt), 2250);
        QCOMPARE(int(vin1->MeasuredInt), 4000);

        // The office back: the next command attaches, and the cells drive the inputs again.
        if (loss != WorkbookClosed) {
            const std::string failure = office_.Start();
            QVERIFY2(failure.empty(), failure.c_str());
            office_.Inspector().SetHidden(true);
        }
        Link(IdOf(ctVIN, mtGJA, 0, 2), {TAnswer::In, QStringLiteral("A4")});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(excel_->Spreadsheet()->HasWorkbook());
        Calc(workbook).WriteNumber({1, 1}, 25);
        // 25 of 0-100: 1250 mV, 256 counts.
        QVERIFY(InputCountBecomes(0, 256));
        QCOMPARE(int(vin0->MeasuredInt), 1250);
        if (loss != OfficeKilled)
            return;
        // A killed office saved nothing: the workbook it opens again holds
        // only what was stored before.
        Calc(workbook).WriteNumber({2, 1}, 80);
        QVERIFY(InputCountBecomes(1, 818));

        // Killed again at once after its return: the inputs keep the values
        // read last, and the office back once more drives them again.
        LoseCalcKeepingTheInputs(loss, workbook, 256, 818);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(int(vin0->MeasuredInt), 1250);
        const std::string failure = office_.Start();
        QVERIFY2(failure.empty(), failure.c_str());
        office_.Inspector().SetHidden(true);
        Link(IdOf(ctVIN, mtGJA, 0, 3), {TAnswer::In, QStringLiteral("A5")});
        if (QTest::currentTestFailed())
            return;
        Calc(workbook).WriteNumber({1, 1}, 45);
        QVERIFY(InputCountBecomes(0, 460));
    }

    // Calc's answer to a link command comes while the program is busy (a
    // file opening, a message box): the command goes on only once that is over.
    void ACommandGoesOnOnlyOnceTheProgramIsFree_data()
    {
        QTest::addColumn<bool>("messageBox");
        QTest::newRow("inside a file's opening") << false;
        QTest::newRow("under a message box") << true;
    }

    void ACommandGoesOnOnlyOnceTheProgramIsFree()
    {
        QFETCH(bool, messageBox);
        Open(QStringLiteral("free.idt"));
        QVERIFY(excel_->OpenExcel());
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QSlider* slider = window_->GetPanel(0)->VoltageInputs()->Slider(0);
        slider->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(slider->hasFocus(), OfficeDeadlineMs);
        bool wentOn = false;
        bool wentOnWhileBusy = false;
        answer_ = {TAnswer::In, QStringLiteral("B3")};
        excel_->SetDialogRunner([&](TExcelWindow& dialog) {
            wentOn = true;
            wentOnWhileBusy = !ProgramIsFree();
            return Answer(dialog);
        });
        std::optional<vexa::TBusyScope> opening;
        std::unique_ptr<QDialog> box;
        if (messageBox) {
            box = std::make_unique<QDialog>(window_.get());
            box->setModal(true);
            box->show();
            QCOMPARE(QApplication::activeModalWidget(), box.get());
        } else {
            opening.emplace();
        }
        excel_->miLinkToExcelClick();
        QVERIFY(test::ProcessEventsUntil([&] { return wentOn || excel_->AnswerWaiting(); }, OfficeDeadlineMs));
        QVERIFY2(!wentOn, "the command went on while the program was busy");
        opening.reset();
        box.reset();
        QVERIFY(test::ProcessEventsUntil([&] { return excel_->List().Count() == 1; }, OfficeDeadlineMs));
        QVERIFY(!wentOnWhileBusy);
        QCOMPARE(excel_->List().At(0)->GetCell(), std::string("B3"));
    }

    // The simulator starts the office itself (none listens on the pipe), and
    // that office is still starting (held stopped at its start here) when the
    // simulator closes: the close ends it, and no office is left behind.
    void AnOfficeStillStartingEndsWithTheSimulator()
    {
        const test::THeldOffice held(folder_.path());
        QVERIFY(held.Written());
        SettingsStore().setValue(QStringLiteral("Spreadsheet/Pipe"), QStringLiteral("vexa-test-slow-%1").arg(::getpid()));
        SettingsStore().setValue(QStringLiteral("Spreadsheet/Office"), held.Program());
        window_ = std::make_unique<TMainWindow>();
        window_->StartCanThread();
        excel_ = window_->ExcelLinks();
        Open(QStringLiteral("slow.idt"));
        excel_->miLinkToExcelClick();
        pid_t office = 0;
        QVERIFY2(test::ProcessEventsUntil([&] { return (office = held.Held()) > 0; }, OfficeDeadlineMs),
                 "the simulator did not start its office");
        window_.reset();
        excel_ = nullptr;
        const bool ended = test::WaitUntil([&] { return !test::ProcessRuns(office); }, OfficeDeadlineMs);
        if (!ended)
            ::kill(office, SIGKILL);
        QVERIFY2(ended, "the office the simulator started is still there after its close");
    }

    // Last: the program's office is killed and started again by hand.
    void AKilledCalcIsSaidGoneOnceAndTheNextCommandAttachesAnew()
    {
        Open(QStringLiteral("gone.idt"));
        Link(IdOf(ctVIN, mtGJA, 0, 0), {TAnswer::In, QStringLiteral("A1")});
        QCOMPARE(excel_->List().Count(), 1);
        office_.Kill();
        const std::string gone = vexa::spreadsheet::ESpreadsheetConnectionLost::CalcGoneText;
        const auto saidGone = [&] {
            const std::vector<std::string> texts = interaction_->Texts();
            return int(std::count(texts.begin(), texts.end(), gone));
        };
        // The command meets the gone office: said once, in words.
        Link(IdOf(ctVIN, mtGJA, 0, 1), {TAnswer::In, QStringLiteral("A2")});
        QTRY_COMPARE_WITH_TIMEOUT(saidGone(), 1, OfficeDeadlineMs);
        for (const std::string& text : interaction_->Texts())
            QVERIFY2(text.find("URP") == std::string::npos, text.c_str());
        QVERIFY(!excel_->Spreadsheet()->HasWorkbook());
        // Started again by hand on the pipe: the next command attaches to it.
        const std::string failure = office_.Start();
        QVERIFY2(failure.empty(), failure.c_str());
        office_.Inspector().SetHidden(true);
        Link(IdOf(ctVIN, mtGJA, 0, 1), {TAnswer::In, QStringLiteral("A2")});
        QCOMPARE(excel_->List().Count(), 2);
        QVERIFY(excel_->Spreadsheet()->HasWorkbook());
        Calc(QStringLiteral("gone.xlsx")).WriteNumber({2, 1}, 50);
        QCOMPARE(excel_->Spreadsheet()->ReadNumber({2, 1}), 50.0);
        QCOMPARE(saidGone(), 1);
    }

private:
    // The master polls every 10 ms while the office goes away as `loss`
    // says: every answer of the module still carries the two inputs' counts.
    void LoseCalcKeepingTheInputs(int loss, const QString& workbook, uint32_t count0, uint32_t count1)
    {
        // The master's cycles every 10 ms: an output that goes on and off (its
        // cell's writes under way) and the network command that asks for a poll.
        const auto on = test::GjaOutputs(0, 0, 0x01, {0, 0, 0});
        const auto off = test::GjaOutputs(0, 0, 0, {0, 0, 0});
        const size_t from = master_->Mark();
        const int pollsBefore = excel_->PollsAnswered();
        master_->StartCycles(std::chrono::milliseconds(10), {on, off, test::NetworkCommandFrame(10, 5)});
        const bool polling = test::ProcessEventsUntil(
            [&] { return excel_->PollsAnswered() >= pollsBefore + 20; }, OfficeDeadlineMs);
        switch (loss) {
        case OfficeKilled:
            office_.Kill();
            break;
        case WorkbookClosed:
            Calc(workbook).CloseWorkbook();
            break;
        case OfficeEnded:
            office_.Stop();
            break;
        }
        // The link meets the loss; the master goes on until the module has
        // answered a few more times.
        const bool noticed = test::ProcessEventsUntil(
            [&] { return !excel_->Spreadsheet()->HasWorkbook(); }, OfficeDeadlineMs);
        const size_t atNotice = master_->Mark();
        const auto firstFrames = [&](size_t since) {
            std::vector<QByteArray> frames;
            for (const test::TPeerFrame& frame : master_->Answers(Gja0Inputs, since))
                if (!frame.data.isEmpty() && !(uint8_t(frame.data[0]) & GjaSecondInputFrame))
                    frames.push_back(frame.data);
            return frames;
        };
        const bool answered = test::ProcessEventsUntil([&] { return firstFrames(atNotice).size() >= 5; },
                                                       OfficeDeadlineMs);
        master_->StopCycles();
        QVERIFY2(polling, "the cells were not polled with the master's cycles");
        QVERIFY2(noticed, "the loss was never noticed");
        QVERIFY2(answered, "the module did not answer after the loss");
        // Every answer of the module carries the inputs as they were.
        QString changed;
        for (const QByteArray& frame : firstFrames(from)) {
            const uint32_t vin0Count = test::GjaTenBitValue(frame, 0);
            const uint32_t vin1Count = test::GjaTenBitValue(frame, 1);
            if (vin0Count != count0 || vin1Count != count1)
                changed += QStringLiteral(" %1/%2").arg(vin0Count).arg(vin1Count);
        }
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("inputs on the bus instead of %1/%2:").arg(count0).arg(count1) + changed));
    }

    int Answer(TExcelWindow& dialog)
    {
        dialog.show();
        dialog.rgNone->setChecked(answer_.Choice == TAnswer::None);
        dialog.rgOut->setChecked(answer_.Choice == TAnswer::Out);
        dialog.rgIn->setChecked(answer_.Choice == TAnswer::In);
        dialog.edCell->setText(answer_.Cell);
        dialog.cbUniVal->setChecked(answer_.Percent);
        dialog.cbIntegrating->setChecked(answer_.Integrating);
        dialog.edTimeToMax->setText(answer_.Time);
        dialog.accept();
        return dialog.result();
    }

    void Link(TChannelId id, TAnswer answer)
    {
        answer_ = answer;
        excel_->SetDialogRunner([this](TExcelWindow& dialog) { return Answer(dialog); });
        const bool opened = excel_->OpenExcel();
        QVERIFY2(opened, interaction_->Texts().empty() ? "" : interaction_->Texts().back().c_str());
        excel_->LinkChannelToExcel(id);
    }

    vexa::spreadsheet::TCalcSession& Calc(const QString& workbook)
    {
        vexa::spreadsheet::TCalcSession& calc = office_.Inspector();
        calc.OpenWorkbook(folder_.filePath(workbook).toStdString());
        return calc;
    }

    bool InputCountBecomes(int input, uint32_t count)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < OfficeDeadlineMs) {
            const size_t from = master_->Mark();
            // A master cycle: output frames, then the network command that
            // starts the next run of commands (and so a poll).
            const auto group1 = test::GjaOutputs(0, 1, 0, {0, 0, 0});
            master_->SendFrame(group1.first, group1.second);
            master_->NetworkCommand(10, 5);
            QElapsedTimer wait;
            wait.start();
            while (master_->Answers(Gja0Inputs, from).size() < 2 && wait.elapsed() < 100)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const auto frames = master_->Answers(Gja0Inputs, from);
            if (frames.size() >= 2) {
                lastCount_ = test::GjaTenBitValue(frames[size_t(input / 4)].data, input % 4);
                if (lastCount_ == count)
                    return true;
            }
        }
        return false;
    }

    // An application with a GJA (VIN 0-2 of 0-100 on 0-5000 mV, COUT 0-3,
    // DOUT 0-5), opened in the window.
    QString Open(const QString& name)
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        appl.AddModule(MakeModuleId(mtGJA, 0));
        const auto add = [&](TChannelType kind, unsigned number) {
            auto channel = std::make_unique<TChannel>(kind);
            channel->ModuleType = mtGJA;
            channel->Number = uint8_t(number);
            channel->Name1 = std::string(ChannelKindAbbrevs[kind]) + std::to_string(number);
            return appl.AddChannel(std::move(channel));
        };
        for (unsigned i = 0; i < 3; ++i) {
            TChannel* vin = add(ctVIN, i);
            vin->Min = 0;
            vin->Max = 5000;
            vin->ScaledMin = 0;
            vin->ScaledMax = 100 * 256;
        }
        for (unsigned i = 0; i < 4; ++i) {
            TChannel* cout = add(ctCOUT, i);
            cout->CurrentTable[CurrentTableIndex::MinCurrentPos] = i < 2 ? 0 : 200;
            cout->CurrentTable[CurrentTableIndex::MaxCurrentPos] = i < 2 ? 1500 : 1000;
        }
        for (unsigned i = 0; i < 6; ++i)
            add(ctDOUT, i);
        const QString path = folder_.filePath(name);
        appl.SaveToFile(path.toStdString());
        window_->OpenSimulationFile(path, false);
        return path;
    }

    CalcOffice office_;
    std::unique_ptr<test::TCanMaster> master_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
    TExcelLinks* excel_ = nullptr;
    TAnswer answer_;
    uint32_t lastCount_ = 0;
    QTemporaryDir folder_;
};

VEXA_SIM_WINDOW_TEST_MAIN(ExcelLinkTest)

#include "ExcelLinkTest.moc"
