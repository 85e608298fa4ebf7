// The channel editor's pages of voltage inputs, frequency inputs and function
// parameters: loading, the collect order and ranges, the option boxes, the
// live values, the predefined sensor, and applying through the file.

#include "CollectRefusal.h"
#include "EditorTestHost.h"
#include "MessageBoxDriver.h"
#include "ModalDialogDriver.h"

#include "desktop/QtUserInteraction.h"
#include "editors/ChannelDlg.h"
#include "editors/inputs/FINPropPage.h"
#include "editors/inputs/FPPropPage.h"
#include "editors/inputs/VINPropPage.h"
#include "editors/sensors/PredefCalDlg.h"
#include "editors/sensors/SensorLibrary.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"

#include "ChannelSamples.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

// Each constant is built with the same MakeChannelId arguments that AddChannel uses for the
// matching channel in FillApplication, so FindChannel with it returns that channel. The VIN, FIN
// and FP ids differ only in kind; GjaFinId moves the FIN onto the GJA module as number 1.
constexpr TChannelId VinId = MakeChannelId(ctVIN, mtHVQ, 0, 3);
constexpr TChannelId FinId = MakeChannelId(ctFIN, mtHVQ, 0, 3);
constexpr TChannelId GjaFinId = MakeChannelId(ctFIN, mtGJA, 0, 1);
constexpr TChannelId FpId = MakeChannelId(ctFP, mtHVQ, 0, 3);

// The id is set after FillSampleChannel, so the stored channel carries the id built from these
// arguments whatever the sample filled in. The application takes ownership through the moved
// unique_ptr.
void AddChannel(TApplInfo& appl, uint8_t kind, uint8_t moduleType, uint8_t number)
{
    auto channel = std::make_unique<TChannel>(kind);
    FillSampleChannel(*channel, kind, number);
    channel->SetId(MakeChannelId(kind, moduleType, 0, number));
    appl.AddChannel(std::move(channel));
}

// A VIN, two FIN (one on a GJA module) and an FP, with values the pages accept as they are.
void FillApplication(TApplInfo& appl)
{
    // Both modules are added before any channel that sits on them; the GJA module is what later
    // makes its FIN page show the trigger-point radio group in place of the fast-response box.
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    appl.AddModule(MakeModuleId(mtGJA, 0));
    AddChannel(appl, ctVIN, mtHVQ, 3);
    AddChannel(appl, ctFIN, mtHVQ, 3);
    AddChannel(appl, ctFIN, mtGJA, 1);
    AddChannel(appl, ctFP, mtHVQ, 3);
    // Scaled values that two decimals show exactly (351.56).
    for (TChannelId id : {VinId, FinId, GjaFinId})
        appl.FindChannel(id)->ScaledMax = 89999;
    TChannel* vin = appl.FindChannel(VinId);
    vin->Min = 120;
    // 2560 / 256 = 10. With the low alarm switched off later, this stored value still sets the
    // lower bound of the high alarm.
    vin->AlarmLow = 2560; // 10.00
    TChannel* fp = appl.FindChannel(FpId);
    // The same 2560 shows as "10" on the FP page, whose sample keeps decimals off.
    fp->AdjValue = 2560;
    // Marked saved so the tests can tell that applying clears the flag and that looking without
    // applying leaves it.
    appl.Saved = true;
}

} // namespace

// Each test slot gets a fresh application, host and channel dialog from init, and cleanup tears
// them down, so no edit or buffer state leaks between tests.
class InputPagesTest : public QObject {
    Q_OBJECT

private:
    // The dialog is built on host_ and reads the current application, so cleanup destroys it
    // first, before the application and host it refers to.
    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<TestEditorHost> host_;
    std::unique_ptr<TChannelDlg> dlg_;
    // Lives as long as the test object, so files saved by a test sit in a temporary directory
    // removed when the object goes.
    QTemporaryDir dir_;

    // These return the dialog's page objects; they are only valid between init and cleanup, while
    // dlg_ exists.
    TVINPropPage& Vin() { return *dlg_->VINPage(); }
    TFINPropPage& Fin() { return *dlg_->FINPage(); }
    TFPPropPage& Fp() { return *dlg_->FPPage(); }
    TChannel* Channel(TChannelId id) { return appl_->FindChannel(id); }

    // Points the host at the channel before ShowChannel loads it, and shows the window only on the
    // first call. Calling it again reloads the page from the channel, dropping earlier typed
    // edits. A failing QVERIFY here returns from this helper only, but still marks the test
    // failed.
    void Show(TChannelId id)
    {
        host_->currentChannel = Channel(id);
        if (!dlg_->isVisible())
            dlg_->show();
        QVERIFY(dlg_->ShowChannel(Channel(id), false));
    }

    // Runs the collect step, which must fail, and returns its message.
    QString Refusal() { return CollectRefusal(*dlg_); }

    // Clicks a check box as the user would, with its click handler.
    static void Click(QCheckBox* box) { box->click(); }

private slots:
    // Runs once before all tests, not before each one.
    void initTestCase() { InstallQtUserInteraction(); }
    // Runs before each test. The application is made current before the dialog is constructed.
    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        FillApplication(*appl_);
        SetCurrentApplInfo(appl_.get());
        host_ = std::make_unique<TestEditorHost>();
        dlg_ = std::make_unique<TChannelDlg>(*host_, nullptr, false);
    }
    void cleanup()
    {
        dlg_.reset();
        SetCurrentApplInfo(nullptr);
        appl_.reset();
        host_.reset();
    }

    // Nothing is edited here, so every field shows the sample or FillApplication value, Apply
    // stays off and collecting succeeds with no pending change. The function and CAN tabs are
    // hidden for a VIN.
    void vinPageShowsTheBuffer()
    {
        Show(VinId);
        const TChannel* vin = Channel(VinId);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("VINProp"));
        QVERIFY(!dlg_->PageControl()->isTabVisible(dlg_->PageControl()->indexOf(dlg_->tsFunc())));
        QVERIFY(!dlg_->PageControl()->isTabVisible(dlg_->PageControl()->indexOf(dlg_->tsCAN())));
        QCOMPARE(Vin().edName2->text(), QStringLiteral("Pumpendruck"));
        QCOMPARE(Vin().edUnit1->text(), QStringLiteral("bar"));
        QCOMPARE(Vin().edVINMin->text(), QStringLiteral("120"));
        QCOMPARE(Vin().edVINMax->text(), QStringLiteral("4321"));
        // Compared with the channel's own text rather than a literal, so the check follows however
        // the error value is formatted.
        QCOMPARE(Vin().edVINErrValue->text(), QString::fromStdString(vin->GetErrorValueText()));
        QCOMPARE(Vin().edVINSimValue->text(), QStringLiteral("16.00"));
        QVERIFY(!Vin().edVINSimValue->isReadOnly());
        QCOMPARE(Vin().edVINAdjMin->text(), QStringLiteral("200"));
        QCOMPARE(Vin().edVINScMin->text(), QStringLiteral("-19.53"));
        QCOMPARE(Vin().edVINAlarmLo->text(), QStringLiteral("10.00"));
        QCOMPARE(Vin().edVINFilter->text(), QStringLiteral("7"));
        QVERIFY(Vin().edVINValue->text().isEmpty());
        QVERIFY(Vin().edVINValue->isReadOnly());
        QVERIFY(!Vin().btnVINSetMin->isEnabled());
        QVERIFY(!Vin().cbVINSimValue->isHidden());
        QVERIFY(!Vin().cbVINAlarmHi->isHidden());
        QVERIFY(!dlg_->btnApply()->isEnabled());
        QVERIFY(dlg_->CollectPage());
        QVERIFY(!dlg_->PendingChanges());
    }

    // Uses a separate application with only a WYK2 module, made current for the duration of the
    // test.
    void vinUnderWyk2HidesSimulatedValueAndAlarms()
    {
        TApplInfo wyk2;
        wyk2.AddModule(MakeModuleId(mtWYK2, 0));
        AddChannel(wyk2, ctVIN, mtWYK2, 3);
        TChannel* vin = wyk2.FindChannel(MakeChannelId(ctVIN, mtWYK2, 0, 3));
        vin->Min = 120;
        vin->AlarmLow = 2560;
        vin->ScaledMax = 89999;
        SetCurrentApplInfo(&wyk2);
        dlg_->show();
        QVERIFY(dlg_->ShowChannel(vin, false));
        // QVERIFY2 names the failing control in the message, since six controls share one check.
        for (QWidget* control : std::initializer_list<QWidget*>{Vin().cbVINSimValue, Vin().edVINSimValue,
                                                                Vin().cbVINAlarmLo, Vin().edVINAlarmLo,
                                                                Vin().cbVINAlarmHi, Vin().edVINAlarmHi})
            QVERIFY2(control->isHidden(), qPrintable(control->objectName()));
        QVERIFY(dlg_->CollectPage());
        QVERIFY(!dlg_->PendingChanges());
        // The dialog is cleared before switching back because wyk2 and its channel are destroyed
        // at the end of this function.
        QVERIFY(dlg_->ShowChannel(nullptr, false));
        SetCurrentApplInfo(appl_.get());
    }

    void vinCollectOrderAndRanges()
    {
        struct Case {
            const char* what;
            std::function<void(TVINPropPage&)> edit;
            QString message; // empty: accepted
        };
        // An empty message means collecting must succeed; otherwise Refusal must return exactly
        // that text. The lambdas set two fields in one expression with the comma operator. Equal
        // bounds are refused but a falling range is accepted. "5" and "5.00" count as equal, so
        // values are compared, not text. The error value may sit on either end of the scaled
        // range, in either direction.
        const std::vector<Case> cases = {
            {"equal range", [](TVINPropPage& p) { p.edVINMin->setText("500"), p.edVINMax->setText("500"); },
             QStringLiteral("\"Min [mV]\" and \"Max [mV]\" cannot be same.")},
            {"falling range", [](TVINPropPage& p) { p.edVINMin->setText("600"), p.edVINMax->setText("500"); }, {}},
            {"raw min too big", [](TVINPropPage& p) { p.edVINMin->setText("32001"); },
             QStringLiteral("Factory default, Min [mV] is out of range. Must be within the range 0 - 32000.")},
            {"raw max not a number", [](TVINPropPage& p) { p.edVINMax->setText("x"); },
             QStringLiteral("Factory default, Max [mV] is not valid.")},
            {"equal adjustable range",
             [](TVINPropPage& p) { p.edVINAdjMin->setText("700"), p.edVINAdjMax->setText("700"); },
             QStringLiteral("\"Min [mV]\" and \"Max [mV]\" cannot be same.")},
            {"adjustable max too big", [](TVINPropPage& p) { p.edVINAdjMax->setText("32001"); },
             QStringLiteral("Adjustable, Max [mV] is out of range. Must be within the range 0 - 32000.")},
            {"equal scaled range",
             [](TVINPropPage& p) { p.edVINScMin->setText("5"), p.edVINScMax->setText("5.00"); },
             QStringLiteral("\"Scaled min\" and \"Scaled max\" cannot be same.")},
            {"error value at the top end",
             [](TVINPropPage& p) {
                 p.edVINScMin->setText("0"), p.edVINScMax->setText("100"), p.edVINErrValue->setText("100");
             },
             {}},
            {"error value at the bottom end of a falling range",
             [](TVINPropPage& p) {
                 p.edVINScMin->setText("100"), p.edVINScMax->setText("0"), p.edVINErrValue->setText("100");
             },
             {}},
            {"error value outside",
             [](TVINPropPage& p) {
                 // 100.01 lies just past the top end. The message lists the range from low to
                 // high, 0.00 - 100.00.
                 p.edVINScMin->setText("0"), p.edVINScMax->setText("100"), p.edVINErrValue->setText("100.01");
             },
             QStringLiteral("Error value is out of range. Must be within the range 0.00 - 100.00.")},
            {"simulated value too big", [](TVINPropPage& p) { p.edVINSimValue->setText("32000.01"); },
             QStringLiteral("&Simulated value is out of range. Must be within the range -32000.00 - 32000.00.")},
            {"high alarm below the stored low one with the low alarm off",
             [](TVINPropPage& p) { Click(p.cbVINAlarmLo), p.edVINAlarmHi->setText("9.99"); },
             QStringLiteral("Alarm, &high is out of range. Must be within the range 10.00 - 32000.00.")},
            {"filter too big", [](TVINPropPage& p) { p.edVINFilter->setText("101"); },
             QStringLiteral("Filter is out of range. Must be within the range 0 - 100.")},
        };
        // Each case starts from a freshly shown VIN, so edits from the previous case do not carry
        // over.
        for (const Case& c : cases) {
            Show(VinId);
            c.edit(Vin());
            if (c.message.isEmpty())
                QVERIFY2(dlg_->CollectPage(), c.what);
            else
                QCOMPARE(Refusal(), c.message);
        }
        // The falling range and the error value are kept in the buffer.
        Show(VinId);
        // Repeats the falling range to check that collecting stores it unswapped as int16 values
        // and marks the change as pending.
        Vin().edVINMin->setText("600");
        Vin().edVINMax->setText("500");
        QVERIFY(dlg_->CollectPage());
        QCOMPARE(dlg_->EditBuffer().Min, int16_t(600));
        QCOMPARE(dlg_->EditBuffer().Max, int16_t(500));
        QVERIFY(dlg_->PendingChanges());
    }

    // Clicking a box that empties its edit shows nothing. Clicking it back shows the value stored
    // in the buffer, here 10.00 and 3900, not the typed 55. Clicking a box enables Apply on its
    // own.
    void checkedBoxShowsTheStoredValueNotTheTypedOne()
    {
        Show(VinId);
        Vin().edVINAlarmLo->setText("55");
        Click(Vin().cbVINAlarmLo);
        QVERIFY(Vin().edVINAlarmLo->text().isEmpty());
        QVERIFY(Vin().edVINAlarmLo->isReadOnly());
        QVERIFY(dlg_->btnApply()->isEnabled());
        Click(Vin().cbVINAlarmLo);
        QCOMPARE(Vin().edVINAlarmLo->text(), QStringLiteral("10.00"));
        QVERIFY(!Vin().edVINAlarmLo->isReadOnly());

        Click(Vin().cbVINAdjustable);
        QVERIFY(Vin().edVINAdjMin->text().isEmpty());
        QVERIFY(!Vin().lblVINAdjMin->isEnabled());
        QVERIFY(dlg_->CollectPage());
        // Unchecking Adjustable is collected as Adjustable[0] false, while the emptied adjustable
        // fields pass the collect.
        QVERIFY(!dlg_->EditBuffer().Adjustable[0]);
        Click(Vin().cbVINAdjustable);
        QCOMPARE(Vin().edVINAdjMax->text(), QStringLiteral("3900"));

        // The simulated edit counts as an edit only while it is editable.
        Show(VinId);
        Click(Vin().cbVINSimValue);
        QVERIFY(Vin().edVINSimValue->isReadOnly());
        QVERIFY(dlg_->CollectPage());
        QVERIFY(!dlg_->EditBuffer().Simulated);
    }

    // On the HVQ module the FIN page shows the fast-response box, checked while HighTrigpoint is
    // clear. Unchecking it collects HighTrigpoint as true. On GJA the radio group takes over,
    // starting at index 0, and choosing the high trigger sets the same flag.
    void finTrigLevelOnGjaAndFastResponseElsewhere()
    {
        Show(FinId);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("FINProp"));
        QVERIFY(Fin().rgFINTrigpoint->isHidden());
        QVERIFY(!Fin().cbFINFastResponse->isHidden());
        // The sample's high-trigpoint flag is clear: fast response.
        QVERIFY(Fin().cbFINFastResponse->isChecked());
        Click(Fin().cbFINFastResponse);
        QVERIFY(dlg_->btnApply()->isEnabled());
        QVERIFY(dlg_->CollectPage());
        QVERIFY(dlg_->EditBuffer().HighTrigpoint);

        Show(GjaFinId);
        QVERIFY(!Fin().rgFINTrigpoint->isHidden());
        QVERIFY(Fin().cbFINFastResponse->isHidden());
        QCOMPARE(Fin().TrigpointIndex(), 0);
        Fin().rbFINHighTrig->click();
        QVERIFY(dlg_->CollectPage());
        QVERIFY(dlg_->EditBuffer().HighTrigpoint);
    }

    // Frequency ranges start at 1 Hz for raw max and at 0.00 for scaled values, instead of the
    // VIN's -32000.00. With the low alarm on, the typed 20 becomes the high alarm's lower bound.
    void finRanges()
    {
        struct Case {
            std::function<void(TFINPropPage&)> edit;
            QString message;
        };
        const std::vector<Case> cases = {
            {[](TFINPropPage& p) { p.edFINMax->setText("0"); },
             QStringLiteral("Factory default, Max [Hz] is out of range. Must be within the range 1 - 32000.")},
            {[](TFINPropPage& p) { p.edFINAdjMax->setText("0"); },
             QStringLiteral("Adjustable, Max [Hz] is out of range. Must be within the range 1 - 32000.")},
            {[](TFINPropPage& p) { p.edFINSimValue->setText("-1"); },
             QStringLiteral("&Simulated value is out of range. Must be within the range 0.00 - 32000.00.")},
            {[](TFINPropPage& p) { p.edFINScMax->setText("-0.01"); },
             QStringLiteral("Scaled max is out of range. Must be within the range 0.00 - 32000.00.")},
            {[](TFINPropPage& p) { p.edFINAlarmLo->setText("-0.5"); },
             QStringLiteral("Alarm, lo&w is out of range. Must be within the range 0.00 - 32000.00.")},
            {[](TFINPropPage& p) { p.edFINAlarmLo->setText("20"), p.edFINAlarmHi->setText("19"); },
             QStringLiteral("Alarm, &high is out of range. Must be within the range 20.00 - 32000.00.")},
            {[](TFINPropPage& p) { p.edFINFilter->setText("-1"); },
             QStringLiteral("Filter is out of range. Must be within the range 0 - 100.")},
        };
        for (const Case& c : cases) {
            Show(FinId);
            c.edit(Fin());
            QCOMPARE(Refusal(), c.message);
        }
    }

    // With decimals off, the page shows and accepts only whole numbers: "1.5" is refused, and "2"
    // is stored as 2 × 256 = 512. Ticking decimals reformats the shown value to "2.00" and sets
    // Decimals in the buffer at once, enabling Apply.
    void fpWithoutDecimalsTakesWholeNumbers()
    {
        Show(FpId);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("FPProp"));
        QVERIFY(!Fp().cbFPDecimals->isChecked());
        QCOMPARE(Fp().edFPMin->text(), QStringLiteral("-19"));
        QCOMPARE(Fp().edFPValue->text(), QStringLiteral("16"));
        QCOMPARE(Fp().edFPAdjValue->text(), QStringLiteral("10"));
        Fp().edFPValue->setText("1.5");
        QCOMPARE(Refusal(), QStringLiteral("Factory default, Value is not valid."));
        Fp().edFPValue->setText("2");
        QVERIFY(dlg_->CollectPage());
        QCOMPARE(dlg_->EditBuffer().SimValue, 512);
        Click(Fp().cbFPDecimals);
        QCOMPARE(Fp().edFPValue->text(), QStringLiteral("2.00"));
        QVERIFY(dlg_->EditBuffer().Decimals);
        QVERIFY(dlg_->btnApply()->isEnabled());
    }

    void fpValueBelowANewMinimumIsRefused()
    {
        // The shown max is the whole number 351, so after the switch it reads 351.00 rather than
        // the stored value's fractional part.
        Show(FpId);
        // Switching decimals on reads the whole numbers shown: the maximum becomes 351.00.
        Click(Fp().cbFPDecimals);
        Fp().edFPMin->setText("20");
        Fp().edFPValue->setText("19.99");
        QCOMPARE(Refusal(), QStringLiteral("Factory default, Value is out of range. Must be within the range "
                                           "20.00 - 351.00."));
        // The refusal comes after the minimum was collected: it is already in the buffer as 20 ×
        // 256 = 5120. Later bounds follow it: Max must be at least 20.00, and the adjustable value
        // must lie in 20.00 - 30.00.
        QCOMPARE(dlg_->EditBuffer().ScaledMin, 20 * 256);
        Fp().edFPValue->setText("20");
        Fp().edFPMax->setText("19");
        QCOMPARE(Refusal(), QStringLiteral("Max is out of range. Must be within the range 20.00 - 32000.00."));
        Fp().edFPMax->setText("30");
        Fp().edFPAdjValue->setText("31");
        QCOMPARE(Refusal(), QStringLiteral("Adjustable, Value is out of range. Must be within the range "
                                           "20.00 - 30.00."));
        Fp().edFPAdjValue->setText("25");
        Fp().edFPStepSizeLarge->setText("32000.01");
        QCOMPARE(Refusal(),
                 QStringLiteral("Step size, large is out of range. Must be within the range 0.00 - 32000.00."));
    }

    // Switching decimals off collects 2.5 as 2.5 × 256 = 640 and keeps that fraction in the
    // buffer, while the edit shows only the whole part "2".
    void fpDecimalsOffKeepsTheDecimalsThenShowsWholeNumbers()
    {
        Show(FpId);
        Click(Fp().cbFPDecimals);
        Fp().edFPValue->setText("2.5");
        Click(Fp().cbFPDecimals);
        QVERIFY(!Fp().cbFPDecimals->isChecked());
        QCOMPARE(dlg_->EditBuffer().SimValue, 640);
        QCOMPARE(Fp().edFPValue->text(), QStringLiteral("2"));
        QVERIFY(!dlg_->EditBuffer().Decimals);
    }

    // A refused switch keeps the box checked and the typed "abc" in place. Unlike a plain collect
    // refusal, it leaves ScaledMin at its value from before the typed 7.25.
    void fpDecimalsOffWithABadFieldStaysOn()
    {
        Show(FpId);
        Click(Fp().cbFPDecimals);
        const int32_t min = dlg_->EditBuffer().ScaledMin;
        Fp().edFPMin->setText("7.25");
        Fp().edFPMax->setText("abc");
        QString message;
        CaptureNextMessageBox(&message);
        Click(Fp().cbFPDecimals);
        // Lets any work queued by the click run before the captured message is read.
        QCoreApplication::processEvents();
        QCOMPARE(message, QStringLiteral("Max is not valid."));
        QVERIFY(Fp().cbFPDecimals->isChecked());
        QCOMPARE(dlg_->EditBuffer().ScaledMin, min);
        QVERIFY(dlg_->EditBuffer().Decimals);
        QCOMPARE(Fp().edFPMax->text(), QStringLiteral("abc"));
    }

    // The live value shows the raw MeasuredInt only while the host is measuring and the channel is
    // selected. Showing it does not enable Apply; only copying it with a Set button does.
    void liveValuesAndSetButtons()
    {
        TChannel* vin = Channel(VinId);
        vin->Simulated = false;
        vin->Selected = true;
        vin->MeasuredInt = 1234;
        Show(VinId);
        QVERIFY(Vin().edVINValue->text().isEmpty());
        host_->measuring = true;
        dlg_->ShowLiveValue();
        QCOMPARE(Vin().edVINValue->text(), QStringLiteral("1234"));
        QVERIFY(Vin().btnVINSetMin->isEnabled());
        QVERIFY(Vin().btnVINSetMax->isEnabled());
        QVERIFY(!dlg_->btnApply()->isEnabled());
        Vin().btnVINSetMin->click();
        QCOMPARE(Vin().edVINMin->text(), QStringLiteral("1234"));
        QVERIFY(dlg_->btnApply()->isEnabled());
        Vin().btnVINSetMax->click();
        QCOMPARE(Vin().edVINMax->text(), QStringLiteral("1234"));

        // Not measured: empty and the buttons off.
        vin->Selected = false;
        dlg_->ShowLiveValue();
        QVERIFY(Vin().edVINValue->text().isEmpty());
        QVERIFY(!Vin().btnVINSetMax->isEnabled());

        // A simulated input keeps its edit while the buttons follow measuring.
        vin->Selected = true;
        dlg_->ShowLiveValue();
        // The channel turns simulated and measuring stops, yet the edit keeps 1234, while the Set
        // buttons go off with measuring.
        vin->Simulated = true;
        host_->measuring = false;
        dlg_->ShowLiveValue();
        QCOMPARE(Vin().edVINValue->text(), QStringLiteral("1234"));
        QVERIFY(!Vin().btnVINSetMin->isEnabled());

        TChannel* fin = Channel(FinId);
        fin->Simulated = false;
        fin->Selected = true;
        // A negative reading is shown and copied into Max as typed; no range check runs until
        // collect.
        fin->MeasuredInt = -3;
        host_->measuring = true;
        // Measuring is switched on before Show, so ShowChannel fills the live value itself,
        // without a separate ShowLiveValue call.
        Show(FinId);
        QCOMPARE(Fin().edFINValue->text(), QStringLiteral("-3"));
        QVERIFY(Fin().btnFINSetMax->isEnabled());
        Fin().btnFINSetMax->click();
        QCOMPARE(Fin().edFINMax->text(), QStringLiteral("-3"));
    }

    // The sensor's scaled values are in hundredths: 1234 shows as 12.34 and -50 as -0.50. The unit
    // bytes are read as UTF-8 and come back unchanged.
    void predefinedSensorFillsTheVoltageInput()
    {
        TSensor sensor("Oil temp");
        sensor.Unit1 = "\xC2\xB0" "C";
        sensor.Unit2 = "\xC2\xB0" "F";
        sensor.Min = 400;
        sensor.Max = 4600;
        sensor.ScaledMin = 1234;
        sensor.ScaledMax = -50;
        // Saved into the host's settings so the picker opened by the button lists this sensor.
        SaveSensorLibrary(host_->Settings(), {sensor});
        Show(VinId);
        // Registered before the click, because the picker is modal and the click does not return
        // until it closes.
        ActOnNextDialog<TPredefCalDlg>([](TPredefCalDlg* picker) { picker->btnOk->click(); });
        Vin().btnVINPredefCal->click();
        QCOMPARE(Vin().edUnit1->text(), QString::fromUtf8("\xC2\xB0" "C"));
        QCOMPARE(Vin().edUnit2->text(), QString::fromUtf8("\xC2\xB0" "F"));
        QCOMPARE(Vin().edVINMin->text(), QStringLiteral("400"));
        QCOMPARE(Vin().edVINMax->text(), QStringLiteral("4600"));
        QCOMPARE(Vin().edVINScMin->text(), QStringLiteral("12.34"));
        QCOMPARE(Vin().edVINScMax->text(), QStringLiteral("-0.50"));
        QVERIFY(dlg_->btnApply()->isEnabled());
        // 0 lies inside the new scaled range -0.50 .. 12.34, so the error-value range check passes
        // on apply.
        Vin().edVINErrValue->setText("0");
        QVERIFY(dlg_->ApplyChanges());
        const TChannel* vin = Channel(VinId);
        // 12.34 × 256 = 3159.04, stored as 3159; -0.50 × 256 = -128.
        QCOMPARE(vin->ScaledMin, 3159); // 12.34 in 1/256
        QCOMPARE(vin->ScaledMax, -128);
        QCOMPARE(vin->Unit1, std::string("\xC2\xB0" "C"));
    }

    // OK in the picker changes nothing here: the edits keep their loaded values and Apply stays
    // off.
    void emptyPickerLeavesTheEdits()
    {
        Show(VinId);
        ActOnNextDialog<TPredefCalDlg>([](TPredefCalDlg* picker) { picker->btnOk->click(); });
        Vin().btnVINPredefCal->click();
        QCOMPARE(Vin().edVINMin->text(), QStringLiteral("120"));
        QCOMPARE(Vin().edUnit1->text(), QStringLiteral("bar"));
        QVERIFY(!dlg_->btnApply()->isEnabled());
    }

    // Each page is applied separately before switching channels, then the whole application goes
    // through a save and load. The figures check the 1/256 conversion: 250.5 × 256 = 64128, 3.75 ×
    // 256 = 960, 0.25 × 256 = 64. Clicking the high-alarm box turns AlarmHighOn off.
    void editsAppliedSavedAndReopened()
    {
        Show(VinId);
        Vin().edVINMin->setText("250");
        Vin().edVINScMax->setText("250.5");
        Click(Vin().cbVINAlarmHi);
        QVERIFY(dlg_->ApplyChanges());
        Show(FinId);
        Fin().edFINMax->setText("1500");
        Click(Fin().cbFINFastResponse);
        QVERIFY(dlg_->ApplyChanges());
        Show(FpId);
        Click(Fp().cbFPDecimals);
        Fp().edFPValue->setText("3.75");
        Fp().edFPStepSizeSmall->setText("0.25");
        QVERIFY(dlg_->ApplyChanges());
        QVERIFY(!appl_->Saved);

        const QString path = dir_.filePath(QStringLiteral("inputs.idt"));
        appl_->SaveToFile(path.toStdString());
        TApplInfo reloaded;
        reloaded.LoadFromFile(path.toStdString(), false);
        for (TChannelId id : {VinId, FinId, FpId}) {
            const TChannel* back = reloaded.FindChannel(id);
            QVERIFY(back);
            // Compares every field of the reloaded channel with the applied one in memory.
            back->Verify(*Channel(id), true);
        }
        QCOMPARE(reloaded.FindChannel(VinId)->Min, int16_t(250));
        QCOMPARE(reloaded.FindChannel(VinId)->ScaledMax, 64128);
        QVERIFY(!reloaded.FindChannel(VinId)->AlarmHighOn);
        QCOMPARE(reloaded.FindChannel(FinId)->Max, int16_t(1500));
        QVERIFY(reloaded.FindChannel(FinId)->HighTrigpoint);
        QCOMPARE(reloaded.FindChannel(FpId)->SimValue, 960);
        QCOMPARE(reloaded.FindChannel(FpId)->StepSmall, 64);
        QVERIFY(reloaded.FindChannel(FpId)->Decimals);

        // Reopened, the pages show what was saved.
        SetCurrentApplInfo(&reloaded);
        host_->currentChannel = reloaded.FindChannel(FpId);
        QVERIFY(dlg_->ShowChannel(reloaded.FindChannel(FpId), false));
        QCOMPARE(Fp().edFPValue->text(), QStringLiteral("3.75"));
        QVERIFY(dlg_->ShowChannel(nullptr, false));
        SetCurrentApplInfo(appl_.get());
    }
};

// The moc include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(InputPagesTest)
#include "InputPagesTest.moc"
