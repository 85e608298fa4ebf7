// The channel editor's J1939 kinds: loading, the collect order and ranges of
// the Properties pages and of the "J1939" sheet, the signal formats, the
// output triggers, the range calculation and applying through the file.

#include "CollectRefusal.h"
#include "EditorTestHost.h"
#include "MessageBoxDriver.h"
#include "ModalDialogDriver.h"

#include "desktop/QtUserInteraction.h"
#include "desktop/VX.h"
#include "editors/ChannelDlg.h"
#include "editors/ChannelPicker.h"
#include "editors/CommonPropPage.h"
#include "editors/j1939/CalcJAINDlg.h"
#include "editors/j1939/J1939OutputPage.h"
#include "editors/j1939/J1939Tab.h"
#include "editors/j1939/JAINPropPage.h"
#include "editors/j1939/JAOUTPropPage.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include "ChannelSamples.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::testing;

namespace {

// Every channel in these tests hangs on this one module, so its SenderAddress is the one the
// output kinds and JGAS show on the sheet.
constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);

// All kinds share the module and the index 3, so two ids differ only in the kind, and IdOf(ctVIN)
// and IdOf(ctDIN) name the channels that the pickers select.
TChannelId IdOf(uint8_t kind) { return MakeChannelId(kind, mtHVQ, 0, 3); }

// A VIN and a DIN to pick, and the five J1939 kinds with values the pages
// show as they are.
void FillApplication(TApplInfo& appl)
{
    appl.AddModule(HvqId);
    // 0x27 is 39 decimal. The output kinds and JGAS are given the same source address below, so
    // their stored value agrees with the module's until a test changes the module.
    appl.FindModule(HvqId)->SenderAddress = 0x27;
    for (uint8_t kind : {ctVIN, ctDIN, ctJAIN, ctJDIN, ctJGAS, ctJAOUT, ctJDOUT}) {
        auto channel = std::make_unique<TChannel>(kind);
        FillSampleChannel(*channel, kind);
        // Scaled values are stored times 256. For JAIN, 89999 / 256 = 351.5586, which the page
        // shows as "351.56" and uses as the top of the error value range.
        channel->ScaledMax = 89999;
        if (kind == ctJGAS) {
            // 204800 / 256 = 800 and 588800 / 256 = 2300: the idle and max speeds that the JGAS
            // test expects as "800.00" and "2300.00".
            channel->ScaledMin = 204800;
            channel->ScaledMax = 588800;
            // The JGAS command channel, which the common page's picker must show selected.
            channel->ChannelRef2 = IdOf(ctVIN);
        }
        // A digital input's state is two bits; its file record keeps no SPN.
        if (kind == ctJDIN) {
            // With standard formatting this state fills two bits, which is why the JDIN test
            // expects the last valid offset to move from 64 to 63.
            channel->SimValue = 1;
            channel->DataLengthBits = 1;
            channel->Spn = 0;
        }
        if (kind == ctJAOUT || kind == ctJDOUT) {
            // RegP is the input that the output page's cbInput shows: the VIN for the analog
            // output, the DIN for the digital one. With ChannelRef1 empty, the trigger starts on
            // "Transmit continuously".
            channel->RegP = {TValueRec::vkChannel, IdOf(kind == ctJAOUT ? ctVIN : ctDIN)};
            channel->ChannelRef1 = NoChannelId;
        }
        if (kind == ctJGAS || kind == ctJAOUT || kind == ctJDOUT)
            channel->SetJ1939SourceAddress(0x27);
        appl.AddChannel(std::move(channel));
    }
    // The application starts saved, so the round-trip test can prove that applying clears the
    // flag.
    appl.Saved = true;
}

} // namespace

// Each slot runs on a fresh application and dialog built by init and torn down by cleanup, so no
// edit or applied value carries over between slots.
class J1939PagesTest : public QObject {
    Q_OBJECT

private:
    // The application the dialog edits. Applied changes land here, and Channel reads from it.
    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<TestEditorHost> host_;
    // The dialog under test. It is constructed with a reference to *host_, so cleanup destroys it
    // before the host.
    std::unique_ptr<TChannelDlg> dlg_;
    // Holds the saved file of the round-trip test and is removed with the test object.
    QTemporaryDir dir_;

    // These accessors dereference the dialog's pages without a check, so they are only used
    // between init and cleanup.
    TJ1939Tab& Tab() { return *dlg_->J1939Tab(); }
    TJAINPropPage& Jain() { return *dlg_->JAINPage(); }
    TJAOUTPropPage& Jaout() { return *dlg_->JAOUTPage(); }
    TJ1939OutputPage& Jdout() { return *dlg_->JDOUTPage(); }
    TCommonPropPage& Common() { return *dlg_->CommonPage(); }
    // Reads the stored channel in the application, not the dialog's edit buffer, so it sees only
    // applied values.
    TChannel* Channel(uint8_t kind) { return appl_->FindChannel(IdOf(kind)); }
    // tsCAN is the "J1939" sheet. The check reads the tab's visibility in the page control, not
    // whether it is the current tab.
    bool CanSheetShown() { return dlg_->PageControl()->isTabVisible(dlg_->PageControl()->indexOf(dlg_->tsCAN())); }

    // The host's current channel is set before ShowChannel. The dialog is shown once and reused,
    // so a later Show only reloads the pages from the stored channel.
    void Show(uint8_t kind)
    {
        host_->currentChannel = Channel(kind);
        if (!dlg_->isVisible())
            dlg_->show();
        QVERIFY(dlg_->ShowChannel(Channel(kind), false));
    }

    // Runs the collect step, which must fail, and returns its message.
    QString Refusal() { return CollectRefusal(*dlg_); }

    // Uses click rather than setChecked so the box's click handling runs, and relabels the length
    // and offset fields as a user's click would. It does nothing when the box already has the
    // wanted state, because a click toggles it.
    void SelectStandard(QCheckBox* box, bool on)
    {
        if (box->isChecked() != on)
            box->click();
    }

private slots:
    // Runs once before all slots, so any message box or modal dialog raised by the editor goes
    // through the Qt user interaction for the whole run.
    void initTestCase() { InstallQtUserInteraction(); }
    // The application is filled and made current before the dialog is constructed, so the dialog
    // sees the module and channels from the start.
    void init()
    {
        appl_ = std::make_unique<TApplInfo>();
        FillApplication(*appl_);
        SetCurrentApplInfo(appl_.get());
        host_ = std::make_unique<TestEditorHost>();
        dlg_ = std::make_unique<TChannelDlg>(*host_, nullptr, false);
    }
    // Teardown runs in reverse: the dialog goes first, because it refers to the host and the
    // current application, then the current application is cleared and freed.
    void cleanup()
    {
        dlg_.reset();
        SetCurrentApplInfo(nullptr);
        appl_.reset();
        host_.reset();
    }

    // Loading JAIN unchanged must leave Apply disabled, collect without refusal and report no
    // pending changes. The loaded values therefore round-trip through the pages.
    void jainShowsItsPagesAndTheSheet()
    {
        Show(ctJAIN);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("JAINProp"));
        QVERIFY(CanSheetShown());
        QVERIFY(!dlg_->PageControl()->isTabVisible(dlg_->PageControl()->indexOf(dlg_->tsFunc())));
        QCOMPARE(Tab().JAINPage->parentWidget()->objectName(), QStringLiteral("nbCAN"));
        QCOMPARE(qobject_cast<QStackedWidget*>(Tab().JAINPage->parentWidget())->currentWidget(), Tab().JAINPage);
        // 64255 is the stored raw max. "351.56" is ScaledMax 89999 divided by 256.
        QCOMPARE(Jain().Range.edMax->text(), QStringLiteral("64255"));
        QCOMPARE(Jain().Range.edScMax->text(), QStringLiteral("351.56"));
        QCOMPARE(Jain().edJAINSimValue->text(), QStringLiteral("16.00"));
        QCOMPARE(Tab().edCANPrio->text(), QStringLiteral("6"));
        QCOMPARE(Tab().edCANPGN->text(), QStringLiteral("65265"));
        QCOMPARE(Tab().edCANSA->text(), QStringLiteral("23"));
        QVERIFY(!Tab().edCANSA->isReadOnly());
        QCOMPARE(Tab().edCANTransRate->text(), QStringLiteral("100"));
        QVERIFY(!Tab().edJAINSPN->isHidden());
        QCOMPARE(Tab().edJAINSPN->text(), QStringLiteral("190"));
        // Without standard formatting: the length in bits.
        QVERIFY(!Tab().cbJAINstandard->isChecked());
        QVERIFY(Tab().cbJAINType->isHidden());
        QCOMPARE(Tab().edJAINLength->text(), QStringLiteral("16"));
        QCOMPARE(Tab().lblJAINDataLength->text(), QStringLiteral("Data length [bit]"));
        QCOMPARE(Tab().lblJAINDataOffset->text(), QStringLiteral("Data offset (1-64) [bit]"));
        QCOMPARE(Tab().edJAINOffset->text(), QStringLiteral("24"));
        QVERIFY(!dlg_->btnApply()->isEnabled());
        QVERIFY(dlg_->CollectPage());
        QVERIFY(!dlg_->PendingChanges());
    }

    // Each pass sets the stored channel before Show, because Show reloads the sheet from it. The
    // codes 4, 1 and 2 select "4 Bytes", "1 Byte" and "2 Bytes", so a stored 4 and the collected 3
    // both mean four bytes.
    void storedLengthCodeSelectsTheType()
    {
        for (auto [code, type] : {std::pair{4u, QStringLiteral("4 Bytes")}, std::pair{1u, QStringLiteral("1 Byte")},
                                  std::pair{2u, QStringLiteral("2 Bytes")}}) {
            Channel(ctJAIN)->J1939StdFormat = true;
            Channel(ctJAIN)->DataLengthBits = code;
            Channel(ctJAIN)->DataOffsetBits = 1;
            Channel(ctJAIN)->MaxBits = 200;
            Show(ctJAIN);
            QVERIFY(Tab().edJAINLength->isHidden());
            QVERIFY(!Tab().cbJAINType->isHidden());
            QCOMPARE(Tab().cbJAINType->currentText(), type);
            QCOMPARE(Tab().lblJAINDataLength->text(), QStringLiteral("Data length [Byte]"));
            QCOMPARE(Tab().lblJAINDataOffset->text(), QStringLiteral("Data offset (1-8) [Byte]"));
        }
        // Collected, the type's code is stored: 1, 2 or 3.
        Tab().cbJAINType->setCurrentIndex(2);
        // Index 2 is "4 Bytes", and collecting stores it as code 3.
        QVERIFY(dlg_->CollectPage());
        QCOMPARE(dlg_->EditBuffer().DataLengthBits, 3u);
    }

    // Every case begins with Show, which reloads the stored JAIN channel, so each edit is judged
    // alone against otherwise valid values. A case with two bad fields shows which one the collect
    // step reports first.
    void jainCollectOrderAndRanges()
    {
        struct Case {
            const char* what;
            std::function<void(J1939PagesTest&)> edit;
            // An empty message means the collect step must accept the edit.
            QString message; // empty: accepted
        };
        // Builds an edit that turns standard formatting on, picks the type by index (0 is one
        // byte, 1 two bytes, 2 four bytes) and sets offset 1, which is valid for every type. The
        // case lambdas chain such steps with the comma operator.
        const auto standard = [](int type) {
            return [type](J1939PagesTest& t) {
                t.SelectStandard(t.Tab().cbJAINstandard, true);
                t.Tab().cbJAINType->setCurrentIndex(type);
                t.Tab().edJAINOffset->setText("1");
            };
        };
        const std::vector<Case> cases = {
            {"2 bytes, 64255", [&](J1939PagesTest& t) { standard(1)(t), t.Jain().Range.edMax->setText("64255"); }, {}},
            {"2 bytes, 64256", [&](J1939PagesTest& t) { standard(1)(t), t.Jain().Range.edMax->setText("64256"); },
             QStringLiteral("Max [bit] is out of range. Must be within the range 0 - 64255.")},
            {"1 byte, 251", [&](J1939PagesTest& t) { standard(0)(t), t.Jain().Range.edMax->setText("251"); },
             QStringLiteral("Max [bit] is out of range. Must be within the range 0 - 250.")},
            {"4 bytes, 4211081215",
             [&](J1939PagesTest& t) { standard(2)(t), t.Jain().Range.edMax->setText("4211081215"); }, {}},
            {"4 bytes, 4211081216",
             [&](J1939PagesTest& t) { standard(2)(t), t.Jain().Range.edMax->setText("4211081216"); },
             QStringLiteral("Max [bit] is out of range. Must be within the range 0 - 4211081215.")},
            {"2 bytes, offset 7", [&](J1939PagesTest& t) { standard(1)(t), t.Tab().edJAINOffset->setText("7"); }, {}},
            {"2 bytes, offset 8", [&](J1939PagesTest& t) { standard(1)(t), t.Tab().edJAINOffset->setText("8"); },
             QStringLiteral("Data offset (1-8) [Byte] is out of range. Must be within the range 1 - 7.")},
            {"4 bytes, offset 6",
             [&](J1939PagesTest& t) { standard(2)(t), t.Jain().Range.edMax->setText("5"), t.Tab().edJAINOffset->setText("6"); },
             QStringLiteral("Data offset (1-8) [Byte] is out of range. Must be within the range 1 - 5.")},
            {"12 bits, 4095",
             [](J1939PagesTest& t) {
                 // 12 bits allow a raw max of 2^12 - 1 = 4095. The last offset is 64 - 12 + 1 =
                 // 53, so 53 is accepted and 54 refused. The byte types follow the same rule: 2
                 // bytes end at offset 8 - 2 + 1 = 7, and 4 bytes at 5.
                 t.Tab().edJAINLength->setText("12"), t.Jain().Range.edMax->setText("4095"),
                     t.Tab().edJAINOffset->setText("53");
             },
             {}},
            {"12 bits, 4096",
             [](J1939PagesTest& t) { t.Tab().edJAINLength->setText("12"), t.Jain().Range.edMax->setText("4096"); },
             QStringLiteral("Max [bit] is out of range. Must be within the range 0 - 4095.")},
            {"12 bits, offset 54",
             [](J1939PagesTest& t) {
                 t.Tab().edJAINLength->setText("12"), t.Jain().Range.edMax->setText("4095"),
                     t.Tab().edJAINOffset->setText("54");
             },
             QStringLiteral("Data offset (1-64) [bit] is out of range. Must be within the range 1 - 53.")},
            {"32 bits, 4294967295",
             [](J1939PagesTest& t) {
                 // 32 bits, the longest length accepted, allow 4294967295 and a last offset of 64
                 // - 32 + 1 = 33. The byte types are capped lower, at 250, 64255 and 4211081215,
                 // the J1939 valid data ranges 0xFA, 0xFAFF and 0xFAFFFFFF.
                 t.Tab().edJAINLength->setText("32"), t.Jain().Range.edMax->setText("4294967295"),
                     t.Tab().edJAINOffset->setText("33");
             },
             {}},
            {"33 bits", [](J1939PagesTest& t) { t.Tab().edJAINLength->setText("33"); },
             QStringLiteral("Data length [bit] is out of range. Must be within the range 1 - 32.")},
            {"equal raw range",
             [](J1939PagesTest& t) { t.Jain().Range.edMin->setText("9"), t.Jain().Range.edMax->setText("9"); },
             QStringLiteral("\"Min [bit]\" and \"Max [bit]\" cannot be same.")},
            {"equal scaled range",
             [](J1939PagesTest& t) { t.Jain().Range.edScMin->setText("4"), t.Jain().Range.edScMax->setText("4.00"); },
             QStringLiteral("\"Scaled min\" and \"Scaled max\" cannot be same.")},
            {"error value outside", [](J1939PagesTest& t) { t.Jain().edJAINErrValue->setText("351.57"); },
             QStringLiteral("Error value is out of range. Must be within the range -19.53 - 351.56.")},
            {"simulated value", [](J1939PagesTest& t) { t.Jain().edJAINSimValue->setText("-32000.01"); },
             QStringLiteral("&Simulated value is out of range. Must be within the range -32000.00 - 32000.00.")},
            {"high alarm below the low one",
             [](J1939PagesTest& t) { t.Jain().edJAINAlarmLo->setText("20"), t.Jain().edJAINAlarmHi->setText("19"); },
             QStringLiteral("Alarm, &high is out of range. Must be within the range 20.00 - 32000.00.")},
            {"priority 7", [](J1939PagesTest& t) { t.Tab().edCANPrio->setText("7"); }, {}},
            {"priority 8", [](J1939PagesTest& t) { t.Tab().edCANPrio->setText("8"); },
             QStringLiteral("Priority is out of range. Must be within the range 0 - 7.")},
            {"PGN 65536", [](J1939PagesTest& t) { t.Tab().edCANPGN->setText("65536"); },
             QStringLiteral("Parameter group number (PGN) is out of range. Must be within the range 0 - 65535.")},
            {"SA 256", [](J1939PagesTest& t) { t.Tab().edCANSA->setText("256"); },
             QStringLiteral("Source address (SA) is out of range. Must be within the range 0 - 255.")},
            {"rate 32001", [](J1939PagesTest& t) { t.Tab().edCANTransRate->setText("32001"); },
             QStringLiteral("Transmit rate [ms] is out of range. Must be within the range 0 - 32000.")},
            {"SPN 524287", [](J1939PagesTest& t) { t.Tab().edJAINSPN->setText("524287"); }, {}},
            {"SPN 524288", [](J1939PagesTest& t) { t.Tab().edJAINSPN->setText("524288"); },
             QStringLiteral("Suspect parameter number (SPN) is out of range. Must be within the range 0 - 524287.")},
        };
        // Show runs before every edit, so a refusal left by one case does not affect the next.
        for (const Case& c : cases) {
            Show(ctJAIN);
            c.edit(*this);
            if (c.message.isEmpty())
                QVERIFY2(dlg_->CollectPage(), c.what);
            else
                QCOMPARE(Refusal(), c.message);
        }
        // A refusal on the sheet brings the sheet to the front with the field focused.
        Show(ctJAIN);
        // Starts on the Properties sheet, so the check after the refusal proves the dialog
        // switched to the J1939 sheet itself.
        dlg_->PageControl()->setCurrentWidget(dlg_->tsProp());
        Tab().edCANPrio->setText("8");
        QCOMPARE(Refusal(), QStringLiteral("Priority is out of range. Must be within the range 0 - 7."));
        QCOMPARE(dlg_->PageControl()->currentWidget(), dlg_->tsCAN());
        QCOMPARE(dlg_->focusWidget(), static_cast<QWidget*>(Tab().edCANPrio));
    }

    // Stores the boundary values that the range cases accept. The standard box is left untouched,
    // so J1939StdFormat stays false.
    void jainValuesAreStored()
    {
        Show(ctJAIN);
        Tab().edCANPrio->setText("3");
        Tab().edCANPGN->setText("61444");
        Tab().edCANSA->setText("0");
        Tab().edJAINSPN->setText("524287");
        Tab().edJAINLength->setText("12");
        Tab().edJAINOffset->setText("53");
        Jain().Range.edMax->setText("4095");
        // The collected values differ from the stored ones, so the dialog now reports pending
        // changes.
        QVERIFY(dlg_->CollectPage());
        const TChannel& b = dlg_->EditBuffer();
        QCOMPARE(b.GetJ1939Priority(), uint8_t(3));
        QCOMPARE(b.GetJ1939PGN(), 61444u);
        QCOMPARE(b.GetJ1939SourceAddress(), uint8_t(0));
        QCOMPARE(b.Spn, 524287u);
        QCOMPARE(b.DataLengthBits, 12u);
        QCOMPARE(b.DataOffsetBits, 53u);
        QCOMPARE(b.MaxBits, 4095u);
        QVERIFY(!b.J1939StdFormat);
        QVERIFY(dlg_->PendingChanges());
    }

    // JDIN has no property page of its own and shows the common page with its simulated value box.
    // Without standard formatting its state is the stored 1 bit and may start at bit 64. With
    // standard formatting it is two bits, so the last start is 64 - 2 + 1 = 63, and 0 stays below
    // the lower bound of 1.
    void jdinOffsetDependsOnTheFormatting()
    {
        Show(ctJDIN);
        QCOMPARE(dlg_->nbProp()->currentWidget(), static_cast<QWidget*>(dlg_->CommonPage()));
        QVERIFY(!Common().chbSimValue->isHidden());
        QCOMPARE(qobject_cast<QStackedWidget*>(Tab().JDINPage->parentWidget())->currentWidget(), Tab().JDINPage);
        QVERIFY(Tab().edJAINSPN->isHidden());
        QVERIFY(!Tab().edCANSA->isReadOnly());
        QCOMPARE(Tab().lblJDINOffset->text(), QStringLiteral("Data offset (1-64) [bit]"));
        Tab().edJDINOffset->setText("64");
        QVERIFY(dlg_->CollectPage());
        QCOMPARE(dlg_->EditBuffer().DataOffsetBits, 64u);
        // Clicking the box both relabels the offset and counts as a change, so Apply becomes
        // enabled.
        Tab().cbJDINstandard->click();
        QCOMPARE(Tab().lblJDINOffset->text(), QStringLiteral("Data offset (1-63) [bit]"));
        QVERIFY(dlg_->btnApply()->isEnabled());
        QCOMPARE(Refusal(), QStringLiteral("Data offset (1-63) [bit] is out of range. Must be within the range 1 - 63."));
        Tab().edJDINOffset->setText("63");
        QVERIFY(dlg_->CollectPage());
        QVERIFY(dlg_->EditBuffer().J1939StdFormat);
        Tab().edJDINOffset->setText("0");
        QCOMPARE(Refusal(), QStringLiteral("Data offset (1-63) [bit] is out of range. Must be within the range 1 - 63."));
    }

    // JGAS relabels the common page's two time fields as idle and max speed and shows the stored
    // scaled bounds divided by 256. The J1939 sheet keeps the source address read-only and hides
    // the SPN.
    void jgasSpeedsAndSpeedControl()
    {
        Show(ctJGAS);
        QCOMPARE(Common().lblTimeOn->text(), QStringLiteral("Idle speed [RPM]"));
        QCOMPARE(Common().lblTimeOff->text(), QStringLiteral("Max speed [RPM]"));
        QCOMPARE(Common().lblCmd->text(), QStringLiteral("Command channel"));
        QCOMPARE(Common().lblValue->text(), QStringLiteral("Value [RPM]"));
        QCOMPARE(Common().edTimeOn->text(), QStringLiteral("800.00"));
        QCOMPARE(Common().edTimeOff->text(), QStringLiteral("2300.00"));
        QCOMPARE(Common().cbCmd->SelectedChannel(), IdOf(ctVIN));
        QVERIFY(Tab().edCANSA->isReadOnly());
        QVERIFY(Tab().edJAINSPN->isHidden());
        QCOMPARE(Tab().cbJGASSpeedCtrl->currentText(), QStringLiteral("Stability optimized, engaged 1"));
        QCOMPARE(Tab().cbJGASOverride->currentText(), QStringLiteral("Low"));
        QCOMPARE(Tab().cbJGASSpeedCtrl->count(), 4);
        QCOMPARE(Tab().cbJGASOverride->itemText(0), QStringLiteral("Highest"));

        // Equal speeds are accepted, unlike an equal raw or scaled range on JAIN. The max speed's
        // lower bound is the idle speed, as the next refusal shows.
        Common().edTimeOn->setText("1500");
        Common().edTimeOff->setText("1500");
        QVERIFY(dlg_->CollectPage());
        Common().edTimeOff->setText("1499.99");
        QCOMPARE(Refusal(),
                 QStringLiteral("Max speed [RPM] is out of range. Must be within the range 1500.00 - 32000.00."));
        Common().edTimeOff->setText("1600");
        Common().edTimeOn->setText("-1");
        QCOMPARE(Refusal(), QStringLiteral("Idle speed [RPM] is out of range. Must be within the range 0.00 - 32000.00."));
        Common().edTimeOn->setText("1500");
        // The source address is not read.
        Tab().edCANSA->setText("x");
        Tab().cbJGASSpeedCtrl->setCurrentIndex(0);
        Tab().cbJGASOverride->setCurrentIndex(1);
        QVERIFY(dlg_->CollectPage());
        const TChannel& b = dlg_->EditBuffer();
        // 1500 * 256 = 384000 and 1600 * 256 = 409600. The combo indexes 0 and 1 are stored
        // unchanged as SpeedCondition and OverridePriority.
        QCOMPARE(b.ScaledMin, 1500 * 256);
        QCOMPARE(b.ScaledMax, 1600 * 256);
        QCOMPARE(b.SpeedCondition, 0u);
        QCOMPARE(b.OverridePriority, 1u);
        QCOMPARE(b.GetJ1939SourceAddress(), uint8_t(0x27));
    }

    // The value field stays empty until the host is measuring and the channel is selected, even
    // though MeasuredInt is already set. ShowLiveValue is called directly, so each check sees the
    // state right after the change.
    void jgasLiveValueFollowsMeasuring()
    {
        TChannel* jgas = Channel(ctJGAS);
        jgas->MeasuredInt = 1234;
        jgas->Selected = true;
        Show(ctJGAS);
        QCOMPARE(Common().edValue->text(), QString());
        host_->measuring = true;
        dlg_->ShowLiveValue();
        QCOMPARE(Common().edValue->text(), QStringLiteral("1234"));
        jgas->Selected = false;
        dlg_->ShowLiveValue();
        QCOMPARE(Common().edValue->text(), QString());
    }

    void triggerChannelEmptiesAndLocksTheRate()
    {
        for (uint8_t kind : {uint8_t(ctJAOUT), uint8_t(ctJDOUT)}) {
            Show(kind);
            // The JAOUT page is used through its TJ1939OutputPage base, so one loop body drives
            // the trigger and input pickers of both output kinds.
            TJ1939OutputPage& page = kind == ctJAOUT ? static_cast<TJ1939OutputPage&>(Jaout()) : Jdout();
            QCOMPARE(page.cbTrig->currentIndex(), 0);
            QCOMPARE(page.cbTrig->currentText(), QStringLiteral("Transmit continuously"));
            QCOMPARE(page.cbInput->SelectedChannel(), IdOf(kind == ctJAOUT ? ctVIN : ctDIN));
            QCOMPARE(Tab().edCANTransRate->text(), QStringLiteral("100"));
            QVERIFY(!Tab().edCANTransRate->isReadOnly());
            // The user picks the DIN: the rate is emptied and locked, and not read.
            page.cbTrig->UserChanged(page.cbTrig->findText(QString::fromStdString(Channel(ctDIN)->GetDisplayName())));
            QVERIFY2(page.cbTrig->SelectedChannel() == IdOf(ctDIN), ChannelKindAbbrevs[kind]);
            QVERIFY(Tab().edCANTransRate->text().isEmpty());
            QVERIFY(Tab().edCANTransRate->isReadOnly());
            QVERIFY(dlg_->btnApply()->isEnabled());
            QVERIFY(dlg_->CollectPage());
            QCOMPARE(dlg_->EditBuffer().ChannelRef1, IdOf(ctDIN));
            // The emptied field is not read, so the buffer keeps the stored rate of 100.
            QCOMPARE(dlg_->EditBuffer().TxRate, 100u);
            // Back to "Transmit continuously": the stored rate shows again.
            page.cbTrig->UserChanged(0);
            QCOMPARE(Tab().edCANTransRate->text(), QStringLiteral("100"));
            QVERIFY(!Tab().edCANTransRate->isReadOnly());
            QVERIFY(dlg_->CollectPage());
            QCOMPARE(dlg_->EditBuffer().ChannelRef1, NoChannelId);
        }
    }

    // The module's address is changed to 0x42, which is 66, after the channels were stored with
    // 0x27. Each kind shows 66 read-only, ignores the typed "5", and Apply writes 0x42 into the
    // stored channel.
    void outputShowsAndKeepsTheModulesSenderAddress()
    {
        appl_->FindModule(HvqId)->SenderAddress = 0x42;
        for (uint8_t kind : {uint8_t(ctJAOUT), uint8_t(ctJDOUT), uint8_t(ctJGAS)}) {
            Show(kind);
            QCOMPARE(Tab().edCANSA->text(), QStringLiteral("66"));
            QVERIFY(Tab().edCANSA->isReadOnly());
            Tab().edCANSA->setText("5");
            QVERIFY(dlg_->ApplyChanges());
            QCOMPARE(Channel(kind)->GetJ1939SourceAddress(), uint8_t(0x42));
        }
    }

    // JAOUT has its own property page but shares the JAIN page on the J1939 sheet. With the stored
    // length the raw max is capped at 65535. Max 0 equals the stored min and is refused. A cleared
    // input picker is accepted and stored as NoChannelId.
    void jaoutInputAndRanges()
    {
        Show(ctJAOUT);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("JAOUTProp"));
        QCOMPARE(qobject_cast<QStackedWidget*>(Tab().JAINPage->parentWidget())->currentWidget(), Tab().JAINPage);
        QVERIFY(Jaout().edUnit1->isHidden());
        Jaout().Range.edMax->setText("65536");
        QCOMPARE(Refusal(), QStringLiteral("Max [bit] is out of range. Must be within the range 0 - 65535."));
        Jaout().Range.edMax->setText("0");
        QCOMPARE(Refusal(), QStringLiteral("\"Min [bit]\" and \"Max [bit]\" cannot be same."));
        Jaout().Range.edMax->setText("100");
        Jaout().cbInput->SelectIndex(-1);
        QVERIFY(dlg_->CollectPage());
        QCOMPARE(dlg_->EditBuffer().RegP.Value, NoChannelId);
        QCOMPARE(dlg_->EditBuffer().MaxBits, 100u);
    }

    void rangeCalculationFillsThePage()
    {
        Show(ctJAIN);
        // The stored channel and the edit buffer both get scaled min 0 and scaled max 100 * 256,
        // and the calculation dialog opens prefilled with 0.00 and 100.00.
        Channel(ctJAIN)->ScaledMin = 0;
        dlg_->EditBuffer().ScaledMin = 0;
        dlg_->EditBuffer().ScaledMax = 100 * 256;
        Jain().Range.edMin->setText("7");
        bool okEnabledAtFirst = true;
        // The handler is registered before the button click, because the modal dialog runs inside
        // that click. OK starts disabled until a resolution is entered.
        ActOnNextDialog<TCalcJAINDlg>([&](TCalcJAINDlg* dialog) {
            okEnabledAtFirst = dialog->btnOk->isEnabled();
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Calculate min and max"));
            QCOMPARE(dialog->edScMin->text(), QStringLiteral("0.00"));
            QCOMPARE(dialog->edScMax->text(), QStringLiteral("100.00"));
            dialog->edResolution->setText("0.5");
            dialog->btnOk->click();
        });
        // Resolution 0.5 over the scaled range 0 - 100 gives raw 0 to 100 / 0.5 = 200, which
        // replaces the typed min 7.
        Jain().btnJAINCalcMinMax->click();
        QVERIFY(!okEnabledAtFirst);
        QCOMPARE(Jain().Range.edMin->text(), QStringLiteral("0"));
        QCOMPARE(Jain().Range.edMax->text(), QStringLiteral("200"));
        QCOMPARE(Jain().Range.edScMin->text(), QStringLiteral("0.00"));
        QCOMPARE(Jain().Range.edScMax->text(), QStringLiteral("100.00"));
        QVERIFY(dlg_->btnApply()->isEnabled());
        // 0 lies inside the new scaled range 0.00 - 100.00.
        Jain().edJAINErrValue->setText("0");
        QVERIFY(dlg_->CollectPage());
        QCOMPARE(dlg_->EditBuffer().MinBits, 0u);
        QCOMPARE(dlg_->EditBuffer().MaxBits, 200u);
    }

    // For both kinds with a calculate button, cancelling the dialog after typing a resolution must
    // leave the typed range and the buffer's MaxBits as they were.
    void rangeCalculationCancelledKeepsThePage()
    {
        for (uint8_t kind : {uint8_t(ctJAIN), uint8_t(ctJAOUT)}) {
            Show(kind);
            TJ1939RangeEdits& range = kind == ctJAIN ? Jain().Range : Jaout().Range;
            range.edMin->setText("3");
            range.edMax->setText("77");
            range.edScMax->setText("12.5");
            const uint32_t maxBits = dlg_->EditBuffer().MaxBits;
            ActOnNextDialog<TCalcJAINDlg>([](TCalcJAINDlg* dialog) {
                dialog->edResolution->setText("0.5");
                dialog->btnCancel->click();
            });
            (kind == ctJAIN ? Jain().btnJAINCalcMinMax : Jaout().btnJAOUTCalcMinMax)->click();
            QCOMPARE(range.edMin->text(), QStringLiteral("3"));
            QCOMPARE(range.edMax->text(), QStringLiteral("77"));
            QCOMPARE(range.edScMax->text(), QStringLiteral("12.5"));
            QCOMPARE(dlg_->EditBuffer().MaxBits, maxBits);
        }
    }

    void rangeDialogRefusals()
    {
        // The dialog is built directly, and CalculateRange opens it modally. A refusal keeps it
        // open, so each case's handler clicks OK, captures the message and then cancels after 50
        // ms.
        TCalcJAINDlg dialog(nullptr, true);
        QVERIFY(dialog.VX->toolTip().startsWith(QStringLiteral("Enter resolution (and scaled min/max")));
        struct Case {
            const char* resolution;
            const char* scaledMin;
            const char* scaledMax;
            QString message;
        };
        const std::vector<Case> cases = {
            {"0", "0", "100", QStringLiteral("Resolution must be greater than 0.")},
            {"0.00001", "-32000", "32000",
             QStringLiteral("Resolution is too small: the raw maximum would be larger than 4294967295.")},
            {"32000.01", "0", "100", QStringLiteral("Resolution is out of range. Must be within the range 0.00 - 32000.00.")},
            {"abc", "0", "100", QStringLiteral("Resolution is not valid.")},
            // A maximum below the minimum fails the range before the equality test.
            {"1", "50", "40", QStringLiteral("Scaled max is out of range. Must be within the range 50.00 - 32000.00.")},
            {"1", "50", "50", QStringLiteral("\"Scaled min\" and \"Scaled max\" cannot be same.")},
        };
        // The out values start at 17, 256 and 512. A cancelled calculation returns false and must
        // leave all three unchanged.
        for (const Case& c : cases) {
            uint32_t rawMax = 17;
            int32_t scaledMin = 256;
            int32_t scaledMax = 512;
            QString message;
            ActOnNextDialog<TCalcJAINDlg>([&](TCalcJAINDlg* d) {
                d->edResolution->setText(c.resolution);
                d->edScMin->setText(c.scaledMin);
                d->edScMax->setText(c.scaledMax);
                // Registered before the OK click, because the message box opens inside it.
                CaptureNextMessageBox(&message);
                d->btnOk->click();
                QTimer::singleShot(50, d, [d] { d->btnCancel->click(); });
            });
            QVERIFY(!dialog.CalculateRange(rawMax, scaledMin, scaledMax));
            QCOMPARE(message, c.message);
            QCOMPARE(rawMax, 17u);
            QCOMPARE(scaledMin, 256);
            QCOMPARE(scaledMax, 512);
        }
    }

    // Each kind edited, applied, saved and loaded back equal.
    void editedKindsRoundTripThroughTheFile()
    {
        Show(ctJAIN);
        Tab().edJAINSPN->setText("524287");
        Jain().Range.edMax->setText("4000");
        QVERIFY(dlg_->ApplyChanges());
        Show(ctJDIN);
        SelectStandard(Tab().cbJDINstandard, true);
        Tab().edJDINOffset->setText("63");
        QVERIFY(dlg_->ApplyChanges());
        Show(ctJGAS);
        Tab().cbJGASOverride->setCurrentIndex(0);
        Common().edTimeOff->setText("2500");
        QVERIFY(dlg_->ApplyChanges());
        Show(ctJAOUT);
        SelectStandard(Tab().cbJAINstandard, true);
        // Index 1 is "2 Bytes", stored as code 2, so offset 7 (8 - 2 + 1) and max 64255 are the
        // largest values the type allows.
        Tab().cbJAINType->setCurrentIndex(1);
        Tab().edJAINOffset->setText("7");
        Jaout().Range.edMax->setText("64255");
        QVERIFY(dlg_->ApplyChanges());
        Show(ctJDOUT);
        Tab().edCANPGN->setText("65280");
        QVERIFY(dlg_->ApplyChanges());
        // Applying marks the application unsaved, after it started saved.
        QVERIFY(!appl_->Saved);

        const QString path = dir_.filePath(QStringLiteral("j1939.idt"));
        appl_->SaveToFile(path.toStdString());
        TApplInfo reloaded;
        reloaded.LoadFromFile(path.toStdString(), false);
        for (uint8_t kind : {ctJAIN, ctJDIN, ctJGAS, ctJAOUT, ctJDOUT}) {
            const TChannel* back = reloaded.FindChannel(IdOf(kind));
            QVERIFY(back);
            back->Verify(*Channel(kind), true);
        }
        QCOMPARE(reloaded.FindChannel(IdOf(ctJAIN))->Spn, 524287u);
        QCOMPARE(reloaded.FindChannel(IdOf(ctJDIN))->DataOffsetBits, 63u);
        QVERIFY(reloaded.FindChannel(IdOf(ctJDIN))->J1939StdFormat);
        // 2500 * 256 = 640000, the max speed typed for JGAS.
        QCOMPARE(reloaded.FindChannel(IdOf(ctJGAS))->ScaledMax, 2500 * 256);
        QCOMPARE(reloaded.FindChannel(IdOf(ctJAOUT))->DataLengthBits, 2u);
        QCOMPARE(reloaded.FindChannel(IdOf(ctJAOUT))->MaxBits, 64255u);
        QCOMPARE(reloaded.FindChannel(IdOf(ctJDOUT))->GetJ1939PGN(), 65280u);
    }
};

// QTEST_MAIN supplies main, creates the application object and runs the private slots, with init
// and cleanup around each one. The moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(J1939PagesTest)
#include "J1939PagesTest.moc"
