// The channel editor's pages of the E-Gas output, the PID controller and the
// integrating limiting channel: loading, the collect order and ranges, the
// setup modes, the value-or-channel regulators, the unit label, the live value
// and applying through the file.

#include "EditorTestHost.h"
#include "MessageBoxDriver.h"
#include "OutputKindSamples.h"

#include "desktop/QtUserInteraction.h"
#include "editors/ChannelDlg.h"
#include "editors/ChannelPicker.h"
#include "editors/FunctionPages.h"
#include "editors/ValueOrChannelSwitch.h"
#include "editors/regulators/EGASPropPage.h"
#include "editors/regulators/ILCFuncPage.h"
#include "editors/regulators/PIDFuncPage.h"
#include "model/AnaObject.h"
#include "model/DigObject.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::testing;

namespace {

// Chooses the item as the user does, with the picker's change handler.
void Choose(TChannelPicker* picker, TChannelId id)
{
    // PickerIndexOf finds the item for id in the picker's list, and the tests compare it with -1
    // when the id is not offered. Setting the index before calling UserChanged means the handler
    // sees the picker already on the chosen item.
    const int index = PickerIndexOf(picker->Items(), id);
    picker->setCurrentIndex(index);
    picker->UserChanged(index);
}

} // namespace

// Each test slot gets a fresh application, host and channel dialog from init, and cleanup destroys
// them. Helpers load a sample output channel into the dialog, edit its pages, run the collect step
// and read the result from the dialog's edit buffer.
class RegulatorPagesTest : public QObject {
    Q_OBJECT

private:
    // Holds one sample channel per output kind. It is made current while the dialog exists, and Id
    // and Show look channels up in it.
    std::unique_ptr<TApplInfo> appl_;
    // The dialog is built on *host_. The tests set currentChannel and measuring here to steer what
    // the dialog shows.
    std::unique_ptr<TestEditorHost> host_;
    // Built with a reference to *host_, so cleanup resets it before the host.
    std::unique_ptr<TChannelDlg> dlg_;
    // Directory for the file written in appliedSavedAndReopened. It belongs to the test object, so
    // it lasts across all slots.
    QTemporaryDir dir_;

    // These accessors dereference the dialog's page pointers, so they are usable only between init
    // and cleanup.
    TEGASPropPage& Egas() { return *dlg_->EGASPage(); }
    TPIDFuncPage& Pid() { return *dlg_->PIDPage(); }
    TILCFuncPage& Ilc() { return *dlg_->ILCPage(); }
    // CollectPage writes the page's values here. The tests check stored values in this buffer, not
    // in the sample channel.
    TChannel& Buffer() { return dlg_->EditBuffer(); }
    // Looks the sample up again on each call. Reloaded files keep the same ids, so the result also
    // finds channels in a reloaded application.
    TChannelId Id(uint8_t kind) { return OutputSample(*appl_, kind)->GetId(); }

    // Loads the sample of the given kind into the dialog as the host's current channel.
    void Show(uint8_t kind)
    {
        TChannel* channel = OutputSample(*appl_, kind);
        host_->currentChannel = channel;
        // Shows the window only once, so repeated calls in RunCases reuse the same dialog.
        if (!dlg_->isVisible())
            dlg_->show();
        // RunCases relies on this reload from the channel, so that one case's edits do not carry
        // into the next. A failed QVERIFY here returns from Show only, but the test is already
        // marked as failed.
        QVERIFY(dlg_->ShowChannel(channel, false));
    }

    // Runs the collect step and returns its message ("" when accepted).
    QString Collect()
    {
        QString message;
        // The box that CollectPage raises for a rejected value has its text stored in message.
        CaptureNextMessageBox(&message);
        const bool ok = dlg_->CollectPage();
        // Pending events are processed before message is read, so a box shown through the event
        // loop has been captured.
        QCoreApplication::processEvents();
        if (ok)
            return {};
        // A rejection without a box still gives a non-empty string. A case that expects
        // acceptance, an empty message, then fails with a readable reason.
        return message.isEmpty() ? QStringLiteral("<failed without a message>") : message;
    }

    // One row of a collect table. what labels the failure output, edit changes the freshly shown
    // page, and message is the exact text expected from Collect.
    struct Case {
        const char* what;
        std::function<void()> edit;
        QString message; // empty: accepted
    };
    // For each case: reload the channel, apply the edit, collect, and compare. On a mismatch the
    // output reads, for example, "P below zero: " followed by the actual message, empty when the
    // value was accepted.
    void RunCases(uint8_t kind, const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            Show(kind);
            c.edit();
            const QString message = Collect();
            QVERIFY2(message == c.message, qPrintable(QString::fromLatin1(c.what) + QStringLiteral(": ") + message));
        }
    }

private slots:
    // Runs once for the whole run, before any dialog is created.
    void initTestCase() { InstallQtUserInteraction(); }
    // The application is filled and made current before the dialog is constructed, so the dialog
    // is built with the current application already set.
    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        FillOutputKinds(*appl_);
        SetCurrentApplInfo(appl_.get());
        host_ = std::make_unique<TestEditorHost>();
        dlg_ = std::make_unique<TChannelDlg>(*host_, nullptr, false);
    }
    // Reverse order of init. The dialog goes first because it refers to the host. The current
    // application is cleared before its object is freed.
    void cleanup()
    {
        dlg_.reset();
        SetCurrentApplInfo(nullptr);
        appl_.reset();
        host_.reset();
    }

    // RegP and ChannelRef3 are set on the sample before loading. The E-Gas channel shows its own
    // property page together with the COUT function page.
    void egasPageShowsTheBuffer()
    {
        TChannel* egas = OutputSample(*appl_, ctEGAS);
        egas->RegP.Value = 12;
        egas->ChannelRef3 = Id(ctFIN);
        Show(ctEGAS);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("EGASProp"));
        QCOMPARE(dlg_->nbFunc()->currentWidget()->objectName(), QStringLiteral("COUTFunc"));
        QVERIFY(dlg_->PageControl()->isTabVisible(dlg_->PageControl()->indexOf(dlg_->tsFunc())));
        QCOMPARE(Egas().edName1->text(), QStringLiteral("EGAS one"));
        QCOMPARE(Egas().edEGASP->text(), QStringLiteral("12"));
        // The scaled range shows two decimals, while the manual range and P show whole numbers.
        QCOMPARE(Egas().edEGASScMin->text(), QStringLiteral("800.00"));
        QCOMPARE(Egas().edEGASScMax->text(), QStringLiteral("2300.00"));
        QCOMPARE(Egas().cbEGASEngineSpeed->SelectedChannel(), Id(ctFIN));
        // The engine speed is a frequency input: one heading and the FIN.
        QCOMPARE(Egas().cbEGASEngineSpeed->count(), 2);
        // Manual setup is the sample's starting mode. In it the enabling picker is disabled and
        // has no selection.
        QVERIFY(Egas().rbEGASManual->isChecked());
        QCOMPARE(Egas().edEGASMin->text(), QStringLiteral("500"));
        QCOMPARE(Egas().edEGASMax->text(), QStringLiteral("4500"));
        QVERIFY(!Egas().cbEGASActivating->isEnabled());
        QCOMPARE(Egas().cbEGASActivating->currentIndex(), -1);
        // Apply starts disabled after loading. An edit enables it, as in the setup-mode test.
        QVERIFY(!dlg_->btnApply()->isEnabled());
        // Collecting an unedited page is accepted and leaves no pending changes.
        QCOMPARE(Collect(), QString());
        QVERIFY(!dlg_->PendingChanges());
    }

    void egasCollectTable()
    {
        RunCases(ctEGAS,
                 {
                     {"max below min",
                      [this] { Egas().edEGASScMin->setText("1000"), Egas().edEGASScMax->setText("900"); },
                      QStringLiteral("Max [RPM] is out of range. Must be within the range 1000.00 - 32000.00.")},
                     {"max equal to min",
                      [this] { Egas().edEGASScMin->setText("1000"), Egas().edEGASScMax->setText("1000"); },
                      QStringLiteral("\"Min [RPM]\" and \"Max [RPM]\" cannot be same.")},
                     {"manual range equal", [this] { Egas().edEGASMin->setText("700"), Egas().edEGASMax->setText("700"); },
                      QStringLiteral("\"Min [mV]\" and \"Max [mV]\" cannot be same.")},
                     {"manual max too big", [this] { Egas().edEGASMax->setText("32001"); },
                      QStringLiteral("Max [mV] is out of range. Must be within the range 0 - 32000.")},
                     {"auto setup does not read the manual range",
                      [this] {
                          // Auto is clicked before the manual edits get "x". In auto setup those
                          // edits are not parsed, so the case is accepted.
                          Egas().rbEGASAuto->click();
                          Egas().edEGASMin->setText("x");
                          Egas().edEGASMax->setText("x");
                      },
                      {}},
                     {"P below zero", [this] { Egas().edEGASP->setText("-1"); },
                      QStringLiteral("P-regulator is out of range. Must be within the range 0 - 32000.")},
                     {"I not a number", [this] { Egas().edEGASI->setText("i"); },
                      QStringLiteral("I-regulator is not valid.")},
                     {"D too big", [this] { Egas().edEGASD->setText("32001"); },
                      QStringLiteral("D-regulator is out of range. Must be within the range 0 - 32000.")},
                     {"min below zero", [this] { Egas().edEGASScMin->setText("-0.01"); },
                      QStringLiteral("Min [RPM] is out of range. Must be within the range 0.00 - 32000.00.")},
                 });
    }

    // Switching between auto and manual setup must keep both the manual range and the enabling
    // channel in the buffer.
    void egasSetupModesKeepEachOthersValues()
    {
        Show(ctEGAS);
        Egas().rbEGASAuto->click();
        QVERIFY(dlg_->btnApply()->isEnabled());
        QVERIFY(Egas().edEGASMin->isReadOnly());
        // In auto setup the manual min is read-only and blank, while the buffer still holds 500
        // and 4500 from the sample.
        QCOMPARE(Egas().edEGASMin->text(), QString());
        QVERIFY(Egas().cbEGASActivating->isEnabled());
        // Without an enabling channel "True" shows.
        QCOMPARE(Egas().cbEGASActivating->currentText(), QStringLiteral("True"));
        // The enabling channel chosen in auto setup is stored in ChannelRef1.
        Choose(Egas().cbEGASActivating, Id(ctDIN));
        QCOMPARE(Collect(), QString());
        QVERIFY(Buffer().AutoSelect);
        QCOMPARE(Buffer().ChannelRef1, Id(ctDIN));
        QCOMPARE(Buffer().Min, int16_t(500));
        QCOMPARE(Buffer().Max, int16_t(4500));

        Egas().rbEGASManual->click();
        // Back in manual setup the stored 500 and 4500 reappear as editable text.
        QVERIFY(!Egas().edEGASMin->isReadOnly());
        QCOMPARE(Egas().edEGASMin->text(), QStringLiteral("500"));
        QCOMPARE(Egas().edEGASMax->text(), QStringLiteral("4500"));
        QVERIFY(!Egas().cbEGASActivating->isEnabled());
        QCOMPARE(Egas().cbEGASActivating->currentIndex(), -1);
        Egas().edEGASMax->setText("4000");
        QCOMPARE(Collect(), QString());
        // The collect in manual mode clears AutoSelect and stores the new max of 4000.
        QVERIFY(!Buffer().AutoSelect);
        QCOMPARE(Buffer().Max, int16_t(4000));
        // The enabling channel of the auto setup stays.
        QCOMPARE(Buffer().ChannelRef1, Id(ctDIN));
        Egas().rbEGASAuto->click();
        // Returning to auto setup reselects the DIN kept in ChannelRef1.
        QCOMPARE(Egas().cbEGASActivating->SelectedChannel(), Id(ctDIN));
    }

    // The live value needs a selected channel while the host is measuring. The value 37 shows as
    // plain text in a read-only edit.
    void egasLiveValueOnlyInManualSetup()
    {
        TChannel* egas = OutputSample(*appl_, ctEGAS);
        egas->Selected = true;
        egas->MeasuredInt = 37;
        host_->measuring = true;
        Show(ctEGAS);
        QCOMPARE(Egas().edEGASValue->text(), QStringLiteral("37"));
        QVERIFY(Egas().edEGASValue->isReadOnly());
        // In auto setup, ShowLiveValue leaves the field empty even while measuring.
        Egas().rbEGASAuto->click();
        dlg_->ShowLiveValue();
        QCOMPARE(Egas().edEGASValue->text(), QString());
        // Measuring stops before switching back to manual, so the field also stays empty in manual
        // setup.
        host_->measuring = false;
        Egas().rbEGASManual->click();
        dlg_->ShowLiveValue();
        QCOMPARE(Egas().edEGASValue->text(), QString());
    }

    // Every state gets one object in each of four lists. Analog objects are given an existing VIN
    // as input channel.
    void egasWithoutMultiFunctionEmptiesThreeListsOfTheLaterStates()
    {
        TChannel* egas = OutputSample(*appl_, ctEGAS);
        egas->MultiState = true;
        egas->ChannelRef2 = Id(ctSSC);
        for (int state = 0; state < ChannelStateCount; ++state)
            for (uint8_t type : {oltControllingPos, oltLimitingPos, oltControllingNeg, oltLocking}) {
                auto object = CreateObjectForList(type);
                // CreateObjectForList returns a base object, so only the analog ones are given an
                // input channel.
                if (auto* ana = dynamic_cast<TAnaObject*>(object.get()))
                    ana->InputChannel = Id(ctVIN);
                egas->List(state, type).Objects.push_back(std::move(object));
            }
        Show(ctEGAS);
        TStateControls& state = dlg_->COUTFuncPage()->State;
        QVERIFY(state.cbMultiFunc->isChecked());
        QCOMPARE(state.cbStateCh->SelectedChannel(), Id(ctSSC));
        // The first collect is unchanged, so no changes are pending before multi-function is
        // turned off.
        QCOMPARE(Collect(), QString());
        QVERIFY(!dlg_->PendingChanges());
        // Unchecking multi-function, then collecting, clears MultiState and the state channel in
        // ChannelRef2.
        state.cbMultiFunc->click();
        QCOMPARE(Collect(), QString());
        QVERIFY(dlg_->PendingChanges());
        QVERIFY(!Buffer().MultiState);
        QCOMPARE(Buffer().ChannelRef2, NoChannelId);
        for (int s = 1; s < ChannelStateCount; ++s)
            for (uint8_t type : {oltControllingPos, oltLimitingPos, oltLocking})
                QVERIFY(Buffer().List(s, type).Objects.empty());
        // The first state keeps its objects; E-Gas has no "-" lists to empty.
        for (uint8_t type : {oltControllingPos, oltLimitingPos, oltLocking})
            QCOMPARE(Buffer().List(0, type).Objects.size(), size_t(1));
        // State 4 is checked as one later state: its negative controlling list keeps its object.
        QCOMPARE(Buffer().List(4, oltControllingNeg).Objects.size(), size_t(1));
    }

    void pidPageShowsTheBuffer()
    {
        TChannel* pid = OutputSample(*appl_, ctPID);
        pid->ChannelRef2 = Id(ctVIN);
        pid->RegI = {TValueRec::vkChannel, Id(ctFP)};
        pid->RegD = {TValueRec::vkConstant, 250};
        pid->Unipolar = true;
        Show(ctPID);
        // The PID uses the shared "Prop" property page rather than a page of its own.
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("Prop"));
        QCOMPARE(dlg_->nbFunc()->currentWidget()->objectName(), QStringLiteral("PIDFunc"));
        QCOMPARE(Pid().cbPIDActivating->currentText(), QStringLiteral("True"));
        QCOMPARE(Pid().cbPIDCommand->SelectedChannel(), Id(ctVIN));
        // With no feedback channel, the feedback picker has no selection.
        QCOMPARE(Pid().cbPIDFeedback->currentIndex(), -1);
        // P stays a constant and shows its value 0.
        QVERIFY(!Pid().swPIDP->CheckBox()->isChecked());
        QCOMPARE(Pid().swPIDP->Edit()->text(), QStringLiteral("0"));
        QVERIFY(Pid().swPIDI->CheckBox()->isChecked());
        QCOMPARE(Pid().swPIDI->Picker()->SelectedChannel(), Id(ctFP));
        QCOMPARE(Pid().swPIDD->Edit()->text(), QStringLiteral("250"));
        QVERIFY(Pid().rbPIDUnipolar->isChecked());
        QCOMPARE(Collect(), QString());
        QVERIFY(!dlg_->PendingChanges());
    }

    void pidCollectTable()
    {
        RunCases(ctPID,
                 {
                     {"I from a channel without one",
                      [this] {
                          Pid().swPIDI->CheckBox()->click();
                          QVERIFY(Pid().swPIDI->Picker()->ChannelSelected());
                          Pid().swPIDI->Picker()->SelectIndex(-1);
                      },
                      QStringLiteral("Channel does not exist.")},
                     {"P below zero", [this] { Pid().swPIDP->Edit()->setText("-1"); },
                      QStringLiteral("P-regulator is out of range. Must be within the range 0 - 32000.")},
                     {"D too big", [this] { Pid().swPIDD->Edit()->setText("32001"); },
                      QStringLiteral("D-regulator is out of range. Must be within the range 0 - 32000.")},
                 });
    }

    // The enabling channel is DIN in the sample.
    void pidStoresChannelsRegulatorsAndRange()
    {
        OutputSample(*appl_, ctPID)->ChannelRef1 = Id(ctDIN);
        Show(ctPID);
        QCOMPARE(Pid().cbPIDActivating->SelectedChannel(), Id(ctDIN));
        // Index 0 is the entry that collects as NoChannelId, which ends the DIN enabling.
        Pid().cbPIDActivating->SelectIndex(0);
        // The feedback channel is stored in ChannelRef3.
        Choose(Pid().cbPIDFeedback, Id(ctVIN));
        Pid().swPIDP->CheckBox()->click();
        Choose(Pid().swPIDP->Picker(), Id(ctFP));
        Pid().swPIDI->Edit()->setText("120");
        // Bipolar collects as Unipolar false.
        Pid().rbPIDBipolar->click();
        QVERIFY(dlg_->btnApply()->isEnabled());
        QCOMPARE(Collect(), QString());
        QCOMPARE(Buffer().ChannelRef1, NoChannelId);
        QCOMPARE(Buffer().ChannelRef3, Id(ctVIN));
        QCOMPARE(Buffer().RegP, (TValueRec{TValueRec::vkChannel, Id(ctFP)}));
        QCOMPARE(Buffer().RegI, (TValueRec{TValueRec::vkConstant, 120}));
        QVERIFY(!Buffer().Unipolar);
        // Switched back to a constant, the regulator shows 0.
        Pid().swPIDP->CheckBox()->click();
        QCOMPARE(Pid().swPIDP->Edit()->text(), QStringLiteral("0"));
    }

    // The sample's ScaledMin of 1280 shows as "5.00", and an entered "-12.50" collects as
    // ScaledMax -3200. Both match a factor of 256 between stored and shown values. Min 40 shows as
    // the max increase speed.
    void ilcPageAndUnitLabel()
    {
        TChannel* ilc = OutputSample(*appl_, ctILC);
        ilc->ScaledMin = 1280;
        ilc->Min = 40;
        Show(ctILC);
        QCOMPARE(dlg_->nbFunc()->currentWidget()->objectName(), QStringLiteral("ILCFunc"));
        QCOMPARE(Ilc().cbILCActivating->currentText(), QStringLiteral("True"));
        QCOMPARE(Ilc().cbILCInput->currentIndex(), -1);
        // The unit label stays blank until an input is chosen. It shows the chosen channel's unit
        // in brackets: "[bar]" for VIN, and "[]" for FIN.
        QCOMPARE(Ilc().lblILCUnit->text(), QString());
        QCOMPARE(Ilc().edILCStart->text(), QStringLiteral("5.00"));
        QCOMPARE(Ilc().edILCMaxInc->text(), QStringLiteral("40"));
        // The picker offers the input kinds only: no digital input, no parameter.
        QCOMPARE(PickerIndexOf(Ilc().cbILCInput->Items(), Id(ctDIN)), -1);
        QCOMPARE(PickerIndexOf(Ilc().cbILCInput->Items(), Id(ctFP)), -1);
        Choose(Ilc().cbILCInput, Id(ctVIN));
        QCOMPARE(Ilc().lblILCUnit->text(), QStringLiteral("[bar]"));
        Choose(Ilc().cbILCInput, Id(ctFIN));
        QCOMPARE(Ilc().lblILCUnit->text(), QStringLiteral("[]"));
        Ilc().edILCMaxError->setText("-12.50");
        QCOMPARE(Collect(), QString());
        QCOMPARE(Buffer().ScaledMax, -3200);
        // The input channel is stored in ChannelRef2. With no enabling channel chosen, ChannelRef1
        // stays NoChannelId.
        QCOMPARE(Buffer().ChannelRef2, Id(ctFIN));
        QCOMPARE(Buffer().ChannelRef1, NoChannelId);
    }

    // The start accepts -32000.00 to 32000.00 with two decimals. The speeds accept whole numbers
    // from 0 to 32000, and text that is not a number is reported as not valid.
    void ilcCollectTable()
    {
        RunCases(ctILC,
                 {
                     {"start too low", [this] { Ilc().edILCStart->setText("-32000.01"); },
                      QStringLiteral(
                          "Start reduction at is out of range. Must be within the range -32000.00 - 32000.00.")},
                     {"increase below zero", [this] { Ilc().edILCMaxInc->setText("-1"); },
                      QStringLiteral(
                          "Max increase speed [%/s] is out of range. Must be within the range 0 - 32000.")},
                     {"decrease not a number", [this] { Ilc().edILCMaxDec->setText("fast"); },
                      QStringLiteral("Max decrease speed [%/s] is not valid.")},
                 });
    }

    // A PID with a parameter channel and an E-Gas in auto setup, applied,
    // saved and reopened.
    void appliedSavedAndReopened()
    {
        // The PID command channel is stored in ChannelRef2, as the reloaded check below confirms.
        Show(ctPID);
        Choose(Pid().cbPIDCommand, Id(ctVIN));
        Pid().swPIDD->CheckBox()->click();
        Choose(Pid().swPIDD->Picker(), Id(ctFP));
        Pid().rbPIDBipolar->click();
        // Each channel is applied before the next Show loads another channel into the dialog.
        QVERIFY(dlg_->ApplyChanges());
        Show(ctEGAS);
        Egas().edEGASP->setText("40");
        Egas().rbEGASAuto->click();
        Choose(Egas().cbEGASActivating, Id(ctDIN));
        Choose(Egas().cbEGASEngineSpeed, Id(ctFIN));
        QVERIFY(dlg_->ApplyChanges());
        Show(ctILC);
        Choose(Ilc().cbILCInput, Id(ctVIN));
        Ilc().edILCMaxDec->setText("300");
        QVERIFY(dlg_->ApplyChanges());
        // After applying, the application is no longer marked as saved.
        QVERIFY(!appl_->Saved);

        const QString path = dir_.filePath(QStringLiteral("regulators.idt"));
        // The file is written and loaded into a separate application, so the checks read only what
        // went through the file.
        appl_->SaveToFile(path.toStdString());
        TApplInfo reloaded;
        reloaded.LoadFromFile(path.toStdString(), false);
        for (uint8_t kind : {ctPID, ctEGAS, ctILC})
            reloaded.FindChannel(Id(kind))->Verify(*OutputSample(*appl_, kind), true);
        const TChannel* pid = reloaded.FindChannel(Id(ctPID));
        QCOMPARE(pid->RegD, (TValueRec{TValueRec::vkChannel, Id(ctFP)}));
        QCOMPARE(pid->ChannelRef2, Id(ctVIN));
        QVERIFY(!pid->Unipolar);
        const TChannel* egas = reloaded.FindChannel(Id(ctEGAS));
        QVERIFY(egas->AutoSelect);
        QCOMPARE(egas->RegP.Value, 40);
        QCOMPARE(egas->ChannelRef1, Id(ctDIN));
        QCOMPARE(egas->ChannelRef3, Id(ctFIN));
        // The ILC's max decrease speed is stored in Max.
        QCOMPARE(reloaded.FindChannel(Id(ctILC))->Max, int16_t(300));

        // The dialog reopens the reloaded PID. reloaded is a local object, so the dialog is
        // detached and the test application is made current again before returning.
        SetCurrentApplInfo(&reloaded);
        host_->currentChannel = reloaded.FindChannel(Id(ctPID));
        QVERIFY(dlg_->ShowChannel(reloaded.FindChannel(Id(ctPID)), false));
        QVERIFY(Pid().swPIDD->CheckBox()->isChecked());
        QCOMPARE(Pid().swPIDD->Picker()->SelectedChannel(), Id(ctFP));
        // The reopened PID collects with no pending changes. The round trip keeps exactly what the
        // page shows.
        QCOMPARE(Collect(), QString());
        QVERIFY(!dlg_->PendingChanges());
        // Showing no channel detaches the dialog from the reloaded channel before reloaded goes
        // out of scope.
        QVERIFY(dlg_->ShowChannel(nullptr, false));
        SetCurrentApplInfo(appl_.get());
    }
};

QTEST_MAIN(RegulatorPagesTest)
#include "RegulatorPagesTest.moc"
