// The channel editor's pages of current outputs, PWM outputs and internal
// analog channels: what each module shows, the ranges of the mode values, the
// mode and set tabs, multi mode, auto mode, the limits dialog, the live value,
// and applying through the file.

#include "EditorTestHost.h"
#include "MessageBoxDriver.h"
#include "ModalDialogDriver.h"

#include "desktop/QtUserInteraction.h"
#include "editors/ChannelDlg.h"
#include "editors/ChannelPicker.h"
#include "editors/FunctionPages.h"
#include "editors/ValueOrChannelSwitch.h"
#include "editors/outputs/COUTPropPage.h"
#include "editors/outputs/IACPropPage.h"
#include "editors/outputs/LimitsDlg.h"
#include "desktop/VX.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/ObjectList.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::testing;
namespace CTI = CurrentTableIndex;

namespace {

constexpr TChannelId HvqCoutId = MakeChannelId(ctCOUT, mtHVQ, 0, 1);
constexpr TChannelId GjaCoutEvenId = MakeChannelId(ctCOUT, mtGJA, 0, 2);
constexpr TChannelId GjaCoutOddId = MakeChannelId(ctCOUT, mtGJA, 0, 3);
constexpr TChannelId Gja2CoutId = MakeChannelId(ctCOUT, mtGJA2, 0, 1);
constexpr TChannelId Gjf2CoutLowId = MakeChannelId(ctCOUT, mtGJF2, 0, 1);
constexpr TChannelId Gjf2CoutHighId = MakeChannelId(ctCOUT, mtGJF2, 0, 2);
constexpr TChannelId HvqPwmId = MakeChannelId(ctPWM, mtHVQ, 0, 1);
constexpr TChannelId Gja2PwmId = MakeChannelId(ctPWM, mtGJA2, 0, 1);
constexpr TChannelId IacId = MakeChannelId(ctIAC, mtHVQ, 0, 1);
constexpr TChannelId MscId = MakeChannelId(ctMSC, mtHVQ, 0, 1);
constexpr TChannelId SscId = MakeChannelId(ctSSC, mtHVQ, 0, 1);
constexpr TChannelId MacId = MakeChannelId(ctMAC, mtHVQ, 0, 1);

// Builds a channel whose constructor takes the id's top byte as its kind. The id's low byte gives
// the number in its name, so a channel with number 1 is named "Output 1".
TChannel& AddChannel(TApplInfo& appl, TChannelId id)
{
    auto channel = std::make_unique<TChannel>(static_cast<uint8_t>(id >> 24));
    channel->SetId(id);
    channel->Name1 = "Output " + std::to_string(id & 0xFF);
    TChannel& added = *channel;
    appl.AddChannel(std::move(channel));
    // Looks the channel up again by id, so the reference returned is the one the application's own
    // lookup finds. Every test then edits that object through Channel().
    return *appl.FindChannel(added.GetId());
}

// Sets up the shared fixture: one module of each type the tests show, one channel for each id
// above, and the module and channel values whose numbers the tests read back from the page.
void FillApplication(TApplInfo& appl)
{
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    for (uint8_t type : {mtGJA, mtGJA2, mtGJF2})
        appl.AddModule(MakeModuleId(type, 0));
    TModule* gja2 = appl.FindModule(MakeModuleId(mtGJA2, 0));
    // GJA2 gives the caption/value pairs "Dither frequency" 140 for its COUT and "PWM frequency"
    // 250 for its PWM channel, as the data rows of coutPageShowsTheModulesFields expect.
    gja2->DitherFrequency = 140;
    gja2->PwmFrequency = 250;
    TModule* gjf2 = appl.FindModule(MakeModuleId(mtGJF2, 0));
    // GJF2 has two dither frequencies. COUT 1 shows DitherFrequency (160) and COUT 2 shows
    // DitherFrequencyB (180).
    gjf2->DitherFrequency = 160;
    gjf2->DitherFrequencyB = 180;
    for (TChannelId id : {HvqCoutId, GjaCoutEvenId, GjaCoutOddId, Gja2CoutId, Gjf2CoutLowId, Gjf2CoutHighId, HvqPwmId,
                          Gja2PwmId, IacId, MscId, SscId, MacId})
        AddChannel(appl, id);
    // The even and odd GJA outputs get different dithers on purpose. Showing the odd one (80) must
    // replace its value with its partner's 150, which is how oddCoutTakesItsPartnersDither tells
    // the two apart.
    appl.FindChannel(GjaCoutEvenId)->Dither = 150;
    appl.FindChannel(GjaCoutOddId)->Dither = 80;
    // Starts every test saved, so a test can tell whether showing or editing a page marked the
    // application modified.
    appl.Saved = true;
}

} // namespace

class OutputPagesTest : public QObject {
    Q_OBJECT

private:
    // Recreated by init() for each test, so edits in one test never reach another.
    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<TestEditorHost> host_;
    // The editor under test. It is built after the current application is set and reset first in
    // cleanup().
    std::unique_ptr<TChannelDlg> dlg_;
    // Holds the file written by the save round-trip. It is removed with the test object.
    QTemporaryDir dir_;

    TCOUTPropPage& Cout() { return *dlg_->COUTPage(); }
    TIACPropPage& Iac() { return *dlg_->IACPage(); }
    TChannel* Channel(TChannelId id) { return appl_->FindChannel(id); }
    TChannel& Buffer() { return dlg_->EditBuffer(); }
    // The page's mode fields by position, 0 to 9. For the slot positions 0-7, the mode value each
    // one shows is given by ModeValueIndexOf.
    QLineEdit* ModeEdit(int field) { return Cout().ModeEdits[static_cast<size_t>(field)]; }

    // The host's current channel is set before ShowChannel, so the dialog and the host agree on
    // which channel is shown. On a failed check, QVERIFY only returns from this helper and the
    // calling test goes on.
    void Show(TChannelId id)
    {
        host_->currentChannel = Channel(id);
        if (!dlg_->isVisible())
            dlg_->show();
        QVERIFY(dlg_->ShowChannel(Channel(id), false));
    }

    // Runs an action that must show an error box; returns its text.
    static QString MessageOf(const std::function<void()>& action)
    {
        QString message;
        // The capture is armed before the action runs, and events are processed after it. This way
        // a box the action raised, or queued, is answered and its text stored before the text is
        // returned. If no box appears, the text stays empty.
        CaptureNextMessageBox(&message);
        action();
        QCoreApplication::processEvents();
        return message;
    }

    // Runs the collect step, which must fail, and returns its message.
    QString Refusal()
    {
        bool ok = true;
        const QString message = MessageOf([&] { ok = dlg_->CollectPage(); });
        // Sentinel strings stand in for the two unexpected outcomes. A QCOMPARE against the
        // expected refusal then prints what actually happened instead of a bare mismatch.
        if (ok)
            return QStringLiteral("<accepted>");
        return message.isEmpty() ? QStringLiteral("<failed without a message>") : message;
    }

    // Collects the page without expecting a box. Events are processed so anything the collect
    // posted has run before the caller checks the buffer or the Apply button.
    bool Accepted()
    {
        const bool ok = dlg_->CollectPage();
        QCoreApplication::processEvents();
        return ok;
    }

    // Builds the refusal text the page shows. For example, ("Max current [mA]", 200, 1500) gives
    // "Max current [mA] is out of range. Must be within the range 200 - 1500.".
    static QString OutOfRange(const QString& caption, int min, int max)
    {
        return QStringLiteral("%1 is out of range. Must be within the range %2 - %3.").arg(caption).arg(min).arg(max);
    }

    // Writes to the application's channel, not the edit buffer, so it must run before Show() for
    // the page to pick it up. The four modes of one field sit in consecutive table entries, as
    // ModeValueIndexOf also relies on.
    void MakeMultiMode(TChannelId id)
    {
        TChannel* channel = Channel(id);
        channel->MultiMode = true;
        // Mode 1-4 min currents 200, 210, 220, 230.
        for (int mode = 0; mode < 4; ++mode)
            channel->CurrentTable[static_cast<size_t>(CTI::MinCurrentPos + mode)] = static_cast<int16_t>(200 + 10 * mode);
    }

private slots:
    // Installs the Qt-based user interaction once for the whole run, before any page can raise a
    // box.
    void initTestCase() { InstallQtUserInteraction(); }
    void init()
    {
        // A fresh application is made current before the dialog is built, so the dialog starts
        // against this test's fixture.
        appl_ = std::make_unique<TApplInfo>();
        FillApplication(*appl_);
        SetCurrentApplInfo(appl_.get());
        host_ = std::make_unique<TestEditorHost>();
        dlg_ = std::make_unique<TChannelDlg>(*host_, nullptr, false);
    }
    void cleanup()
    {
        // The dialog goes first, while the application it may still show is alive and current.
        // Only then is the application cleared and freed.
        dlg_.reset();
        SetCurrentApplInfo(nullptr);
        appl_.reset();
        host_.reset();
    }

    // Each row is one channel with the fields its module should show. "check" covers the current
    // check box and the value field, which only COUT shows. "dither" is true only for COUT on a
    // module with dither. An empty frequency means the frequency field is hidden.
    void coutPageShowsTheModulesFields_data()
    {
        QTest::addColumn<TChannelId>("id");
        QTest::addColumn<bool>("check");
        QTest::addColumn<bool>("dither");
        QTest::addColumn<QString>("frequencyCaption");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("minCaption");
        QTest::addRow("COUT on HVQ") << HvqCoutId << true << false << QString() << QString() << "Min current [mA]";
        QTest::addRow("COUT on GJA") << GjaCoutEvenId << true << true << QString() << QString() << "Min current [mA]";
        QTest::addRow("COUT on GJA2") << Gja2CoutId << true << true << "Dither frequency" << "140"
                                      << "Min current [mA]";
        QTest::addRow("COUT 1 on GJF2") << Gjf2CoutLowId << true << true << "Dither frequency" << "160"
                                        << "Min current [mA]";
        QTest::addRow("COUT 2 on GJF2") << Gjf2CoutHighId << true << true << "Dither frequency" << "180"
                                        << "Min current [mA]";
        QTest::addRow("PWM on HVQ") << HvqPwmId << false << false << QString() << QString() << "Min MR [%]";
        QTest::addRow("PWM on GJA2") << Gja2PwmId << false << false << "PWM frequency" << "250" << "Min MR [%]";
    }
    void coutPageShowsTheModulesFields()
    {
        QFETCH(TChannelId, id);
        QFETCH(bool, check);
        QFETCH(bool, dither);
        QFETCH(QString, frequencyCaption);
        QFETCH(QString, frequency);
        QFETCH(QString, minCaption);
        Show(id);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("COUTProp"));
        // The function tab stays visible for these outputs, and its page is the COUT function
        // page.
        QVERIFY(dlg_->PageControl()->isTabVisible(dlg_->PageControl()->indexOf(dlg_->tsFunc())));
        QCOMPARE(dlg_->nbFunc()->currentWidget(), static_cast<QWidget*>(dlg_->COUTFuncPage()));
        QCOMPARE(!Cout().cbCOUTCheck->isHidden(), check);
        QCOMPARE(!Cout().edCOUTDither->isHidden(), dither);
        QCOMPARE(!Cout().lblCOUTDitherUnit->isHidden(), dither);
        QCOMPARE(!Cout().edCOUTDitherFreq->isHidden(), !frequency.isEmpty());
        QCOMPARE(!Cout().lblCOUTDitherFreqUnit->isHidden(), !frequency.isEmpty());
        if (!frequency.isEmpty()) {
            QCOMPARE(Cout().lblCOUTDitherFreq->text(), frequencyCaption);
            QCOMPARE(Cout().edCOUTDitherFreq->text(), frequency);
        }
        QCOMPARE(!Cout().edCOUTValue->isHidden(), check);
        QCOMPARE(Cout().ModeLabels[0]->text(), minCaption);
        // The max caption of field 3 is the min caption with "Min" swapped for "Max". For example,
        // "Min MR [%]" becomes "Max MR [%]".
        QCOMPARE(Cout().ModeLabels[3]->text(), minCaption.replace(QStringLiteral("Min"), QStringLiteral("Max")));
        QCOMPARE(Cout().ModeLabels[4]->text(), QStringLiteral("Start slope [ms]"));
        QCOMPARE(Cout().ModeLabels[8]->text(), QStringLiteral("Fine control [%]"));
        QVERIFY(!Cout().ModeEdits[8]->isHidden());
        // Single mode: one tab, mode 1's factory values.
        QCOMPARE(Cout().tcCOUTModes1->count(), 1);
        QCOMPARE(Cout().tcCOUTModes1->tabText(0), QStringLiteral("&1"));
        QCOMPARE(Cout().tcCOUTModes2->tabText(0), QStringLiteral("Factory default"));
        QCOMPARE(Cout().tcCOUTModes2->tabText(1), QStringLiteral("Adjustable"));
        // In single mode, field 0 shows mode 1's min current straight from the application
        // channel, because nothing has been edited yet.
        QCOMPARE(ModeEdit(0)->text(), QString::number(Channel(id)->CurrentTable[CTI::MinCurrentPos]));
        QCOMPARE(ModeEdit(5)->text(), QString::number(Channel(id)->CurrentTable[CTI::StopSlopePos]));
        // Apply stays disabled after merely showing a channel, and collecting the unchanged page
        // leaves nothing pending.
        QVERIFY(!dlg_->btnApply()->isEnabled());
        QVERIFY(Accepted());
        QVERIFY(!dlg_->PendingChanges());
    }

    // Showing the odd GJA output copies its even partner's dither into it and makes the field
    // read-only. The copy reaches the application channel too, so the application is no longer
    // saved, yet collecting reports no pending change because the buffer already holds 150.
    void oddCoutTakesItsPartnersDither()
    {
        Show(GjaCoutEvenId);
        QVERIFY(!Cout().edCOUTDither->isReadOnly());
        QCOMPARE(Cout().edCOUTDither->text(), QStringLiteral("150"));
        QVERIFY(appl_->Saved);
        Show(GjaCoutOddId);
        QCOMPARE(Cout().edCOUTDither->text(), QStringLiteral("150"));
        QVERIFY(Cout().edCOUTDither->isReadOnly());
        // The channel in the application took it too, and the application is modified.
        QCOMPARE(Channel(GjaCoutOddId)->Dither, int16_t(150));
        QVERIFY(!appl_->Saved);
        QVERIFY(Accepted());
        QVERIFY(!dlg_->PendingChanges());
    }

    // Each row sets one field and expects the first refusal the collect gives. The lower bound of
    // a max field is the same mode's min value (200 for current, 33 for MR here). The upper bound
    // comes from the channel's limits.
    void propertiesRefusedInOrder_data()
    {
        QTest::addColumn<TChannelId>("id");
        QTest::addColumn<int>("field"); // -1: dither, -2: BWL window
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addRow("max current below min") << GjaCoutEvenId << 1 << "199"
                                               << OutOfRange("Max current [mA]", 200, 1500);
        // A max equal to its min passes: the range is inclusive at both ends.
        QTest::addRow("max current equal to min") << GjaCoutEvenId << 1 << "200" << "<accepted>";
        QTest::addRow("min current above its limit") << GjaCoutEvenId << 0 << "1501"
                                                     << OutOfRange("Min current [mA]", 0, 1500);
        QTest::addRow("max current (-) below min (-)") << GjaCoutEvenId << 3 << "50"
                                                       << OutOfRange("Max current [mA]", 200, 1500);
        QTest::addRow("start slope above its limit") << GjaCoutEvenId << 4 << "1001"
                                                     << OutOfRange("Start slope [ms]", 0, 1000);
        QTest::addRow("fine control") << GjaCoutEvenId << 9 << "101" << OutOfRange("Fine control [%]", 0, 100);
        // Field 6 is the negative start slope, which carries the same caption "Start slope [ms]".
        // Text that is not a number gets the "is not valid" message instead of a range.
        QTest::addRow("not a number") << GjaCoutEvenId << 6 << "x" << "Start slope [ms] is not valid.";
        QTest::addRow("dither") << GjaCoutEvenId << -1 << "501" << OutOfRange("Dither amplitude", 0, 500);
        QTest::addRow("BWL window") << GjaCoutEvenId << -2 << "101" << OutOfRange("BWL window", 0, 100);
        // A PWM channel on an HVQ checks Max MR against 33 - 100, so 101 is refused and 100, in
        // the next row, is accepted.
        QTest::addRow("PWM max MR") << HvqPwmId << 1 << "101" << OutOfRange("Max MR [%]", 33, 100);
        QTest::addRow("PWM max MR at 100") << HvqPwmId << 1 << "100" << "<accepted>";
    }
    void propertiesRefusedInOrder()
    {
        QFETCH(TChannelId, id);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Show(id);
        // -1 picks the dither edit, -2 the BWL window's edit, and any other value the mode field
        // at that position.
        QLineEdit* edit = field == -1 ? Cout().edCOUTDither : field == -2 ? Cout().swCOUTBWL->Edit() : ModeEdit(field);
        edit->setText(text);
        QCOMPARE(Refusal(), expected);
    }

    // With every slope limit and every mode's slopes at 0, the page still accepts 0. Any slope of
    // 1 is refused with the range 0 - 0, which shows that the limit entries bound the slope
    // fields.
    void slopeLimitsAllZeroRefuseEverySlopeAboveZero()
    {
        TChannel* cout = Channel(HvqCoutId);
        // The table entries from MinStartSlopePos through MaxStopSlopeNeg are taken as the slope
        // limits. The next loop clears fields 4-7 (the slopes) for all four modes.
        for (int index = CTI::MinStartSlopePos; index <= CTI::MaxStopSlopeNeg; ++index)
            cout->CurrentTable[static_cast<size_t>(index)] = 0;
        for (int field = 4; field < 8; ++field)
            for (int mode = 0; mode < 4; ++mode)
                cout->CurrentTable[static_cast<size_t>(ModeValueIndexOf(field, mode))] = 0;
        Show(HvqCoutId);
        QVERIFY(Accepted());
        for (int field = 4; field < 8; ++field) {
            ModeEdit(field)->setText(QStringLiteral("1"));
            // Each field is put back to 0 after its refusal, so the next field's refusal is its
            // own and not the previous field's.
            QCOMPARE(Refusal(), OutOfRange(Cout().ModeLabels[static_cast<size_t>(field)]->text(), 0, 0));
            ModeEdit(field)->setText(QStringLiteral("0"));
        }
    }

    // A dither of 900 is above the 0 - 500 range the dither row expects. Collecting still passes
    // on both pages that hide the field, and the value is kept in the buffer unchanged.
    void hiddenDitherIsNotChecked()
    {
        // A PWM output keeps a dither the page does not show.
        Channel(HvqPwmId)->Dither = 900;
        Channel(HvqCoutId)->Dither = 900;
        Show(HvqPwmId);
        QVERIFY(Accepted());
        QCOMPARE(Buffer().Dither, int16_t(900));
        Show(HvqCoutId);
        QVERIFY(Cout().edCOUTDither->isHidden());
        QVERIFY(Accepted());
    }

    // Mode 1 is not adjustable, so its adjustable set is shown empty and read-only. The
    // out-of-range -5 stored there is not checked until the mode is made adjustable, and then it
    // is refused against 200 - 1500.
    void adjustableSetOfANonAdjustableModeIsNotChecked()
    {
        // The adjustable set lives at offset Adjustables from the factory entries. This is mode
        // 1's adjustable max current.
        Channel(HvqCoutId)->CurrentTable[CTI::Adjustables + CTI::MaxCurrentPos] = -5;
        Show(HvqCoutId);
        QVERIFY(Cout().SelectTab(Cout().tcCOUTModes2, 1));
        QVERIFY(Cout().AdjustableSetShown());
        for (QLineEdit* edit : Cout().ModeEdits) {
            QVERIFY(edit->text().isEmpty());
            QVERIFY(edit->isReadOnly());
        }
        QVERIFY(!Cout().cbCOUTAdjustable->isEnabled());
        QVERIFY(Accepted());
        // The adjustable check box is clicked on the factory tab, where it is enabled. Turning it
        // on also enables auto select.
        QVERIFY(Cout().SelectTab(Cout().tcCOUTModes2, 0));
        // Made adjustable, its set shows and is checked.
        Cout().cbCOUTAdjustable->click();
        QVERIFY(Buffer().Adjustable[0]);
        QVERIFY(Cout().cbCOUTAutoSelect->isEnabled());
        QVERIFY(Cout().SelectTab(Cout().tcCOUTModes2, 1));
        QCOMPARE(ModeEdit(1)->text(), QStringLiteral("-5"));
        QVERIFY(!ModeEdit(1)->isReadOnly());
        QCOMPARE(Refusal(), OutOfRange("Max current [mA]", 200, 1500));
    }

    // Changing the shown mode checks the mode being left. Once an edit makes a field invalid, the
    // tab change is refused and the bar, the shown mode and the text all stay put. A valid value
    // is written to the buffer and the next mode's values are loaded.
    void leavingAModeChecksIt()
    {
        MakeMultiMode(HvqCoutId);
        Show(HvqCoutId);
        QCOMPARE(Cout().tcCOUTModes1->count(), 4);
        QCOMPARE(Cout().tcCOUTModes1->tabText(3), QStringLiteral("&4"));
        // Showing another mode is no edit.
        Cout().tcCOUTModes1->setCurrentIndex(1);
        QCOMPARE(Cout().ShownMode(), 1);
        QCOMPARE(ModeEdit(0)->text(), QStringLiteral("210"));
        QVERIFY(!dlg_->btnApply()->isEnabled());
        Cout().tcCOUTModes1->setCurrentIndex(0);
        QCOMPARE(Cout().ShownMode(), 0);

        ModeEdit(1)->setText(QStringLiteral("150"));
        QVERIFY(dlg_->btnApply()->isEnabled());
        // The user's click on tab 2 is refused: the bar and the values stay on mode 1.
        const QString message = MessageOf([this] { Cout().tcCOUTModes1->setCurrentIndex(1); });
        QCOMPARE(message, OutOfRange("Max current [mA]", 200, 1500));
        QCOMPARE(Cout().tcCOUTModes1->currentIndex(), 0);
        QCOMPARE(Cout().ShownMode(), 0);
        QCOMPARE(ModeEdit(1)->text(), QStringLiteral("150"));

        ModeEdit(1)->setText(QStringLiteral("600"));
        Cout().tcCOUTModes1->setCurrentIndex(1);
        QCOMPARE(Cout().ShownMode(), 1);
        // 600 is stored at mode 1's entry before mode 2's values fill the fields.
        QCOMPARE(Buffer().CurrentTable[CTI::MaxCurrentPos], int16_t(600));
        QCOMPARE(ModeEdit(0)->text(), QStringLiteral("210"));
        // Mode 2's max current is the next entry after mode 1's, at MaxCurrentPos + 1.
        QCOMPARE(ModeEdit(1)->text(), QString::number(Buffer().CurrentTable[CTI::MaxCurrentPos + 1]));
    }

    void multiModeOffFromModeThreeWithABadField()
    {
        MakeMultiMode(HvqCoutId);
        Show(HvqCoutId);
        // A copy of the whole table, so the refused switch can be shown to have changed nothing.
        const TCurrentTableCopy before = Buffer().CurrentTable;
        // Tab index 2 is mode 3, whose min current is 220. That is why the refusal range starts at
        // 220.
        QVERIFY(Cout().SelectTab(Cout().tcCOUTModes1, 2));
        ModeEdit(1)->setText(QStringLiteral("100"));
        const QString message = MessageOf([this] { Cout().cbCOUTMultiMode->click(); });
        QCOMPARE(message, OutOfRange("Max current [mA]", 220, 1500));
        QVERIFY(Cout().cbCOUTMultiMode->isChecked());
        QCOMPARE(Cout().ShownMode(), 2);
        QCOMPARE(Cout().tcCOUTModes1->count(), 4);
        QVERIFY(Buffer().MultiMode);
        // The refused click leaves multi mode, the mode tabs, the shown mode and every table value
        // as they were.
        QVERIFY(Buffer().CurrentTable == before);

        ModeEdit(1)->setText(QStringLiteral("700"));
        Cout().cbCOUTMultiMode->click();
        QVERIFY(!Cout().cbCOUTMultiMode->isChecked());
        QCOMPARE(Cout().ShownMode(), 0);
        QCOMPARE(Cout().tcCOUTModes1->count(), 1);
        QVERIFY(!Buffer().MultiMode);
        // Mode 3 kept its values; mode 1 shows its own.
        QCOMPARE(Buffer().CurrentTable[CTI::MaxCurrentPos + 2], int16_t(700));
        QCOMPARE(Buffer().CurrentTable[CTI::MaxCurrentPos], before[CTI::MaxCurrentPos]);
        QCOMPARE(ModeEdit(0)->text(), QStringLiteral("200"));
        // Auto mode needs multi mode, so its check box is disabled once multi mode is off.
        QVERIFY(!Cout().chbCOUTAutoMode->isEnabled());
        QVERIFY(Accepted());
        QVERIFY(dlg_->PendingChanges());
        QVERIFY(!Buffer().MultiMode);
    }

    // Auto mode clears every mode's adjustable flag and enables the channel picker, which starts
    // on the stored ChannelRef1. Turning it off restores the flags as the application channel
    // holds them ({true, false, true, false}), not as edited in the buffer. It also clears the
    // picker, so the collect writes NoChannelId.
    void autoModeOnAndOff()
    {
        MakeMultiMode(HvqCoutId);
        Channel(HvqCoutId)->Adjustable = {true, false, true, false};
        Channel(HvqCoutId)->ChannelRef1 = MscId;
        Show(HvqCoutId);
        QVERIFY(Cout().chbCOUTAutoMode->isEnabled());
        QVERIFY(!Cout().chbCOUTAutoMode->isChecked());
        QVERIFY(!Cout().cbCOUTAutoMode->isEnabled());
        QVERIFY(Cout().cbCOUTAutoSelect->isEnabled());
        // An edit of mode 1's flag is not what auto mode off returns to.
        Cout().cbCOUTAdjustable->click();
        // Only mode 1's flag changes in the buffer. The restore below shows this edit is
        // discarded.
        QCOMPARE(Buffer().Adjustable, (std::array<bool, 4>{false, false, true, false}));

        Cout().chbCOUTAutoMode->click();
        QVERIFY(Buffer().AutoMode);
        QCOMPARE(Buffer().Adjustable, (std::array<bool, 4>{}));
        QVERIFY(!Cout().cbCOUTAdjustable->isChecked());
        QVERIFY(!Cout().cbCOUTAdjustable->isEnabled());
        QVERIFY(Cout().cbCOUTAutoMode->isEnabled());
        QCOMPARE(Cout().cbCOUTAutoMode->SelectedChannel(), MscId);
        // Another mode keeps "A&djustable" locked.
        QVERIFY(Cout().SelectTab(Cout().tcCOUTModes1, 2));
        QVERIFY(!Cout().cbCOUTAdjustable->isEnabled());
        QVERIFY(Accepted());
        QCOMPARE(Buffer().ChannelRef1, MscId);

        Cout().chbCOUTAutoMode->click();
        QVERIFY(!Buffer().AutoMode);
        QCOMPARE(Buffer().Adjustable, (std::array<bool, 4>{true, false, true, false}));
        QVERIFY(Cout().cbCOUTAdjustable->isChecked());
        QVERIFY(Cout().cbCOUTAdjustable->isEnabled());
        QVERIFY(!Cout().cbCOUTAutoMode->isEnabled());
        QCOMPARE(Cout().cbCOUTAutoMode->currentIndex(), -1);
        QVERIFY(Accepted());
        QCOMPARE(Buffer().ChannelRef1, NoChannelId);
    }

    // The flags restored when auto mode goes off come from the applied channel. Once that channel
    // is removed and no current channel is set, they stay all false instead.
    void autoModeOffWithoutTheAppliedChannelKeepsTheFlags()
    {
        MakeMultiMode(HvqCoutId);
        Channel(HvqCoutId)->Adjustable = {true, true, false, false};
        Show(HvqCoutId);
        Cout().chbCOUTAutoMode->click();
        QCOMPARE(Buffer().Adjustable, (std::array<bool, 4>{}));
        appl_->RemoveChannel(Channel(HvqCoutId));
        host_->currentChannel = nullptr;
        Cout().chbCOUTAutoMode->click();
        QCOMPARE(Buffer().Adjustable, (std::array<bool, 4>{}));
    }

    // Picker index 0 is the kind's heading, not a channel, and it is refused. Index -1 means no
    // selection, which is accepted and stored as NoChannelId.
    void autoModeNeedsAChannel()
    {
        MakeMultiMode(HvqCoutId);
        Show(HvqCoutId);
        Cout().chbCOUTAutoMode->click();
        Cout().cbCOUTAutoMode->SelectIndex(0); // the kind's heading
        QCOMPARE(Refusal(), QStringLiteral("Channel does not exist."));
        Cout().cbCOUTAutoMode->SelectIndex(-1);
        QVERIFY(Accepted());
        QCOMPARE(Buffer().ChannelRef1, NoChannelId);
    }

    // Without an MSC channel in the application, auto mode stays disabled even in multi mode.
    // Switching multi mode off and back on does not enable it either.
    void autoModeDisabledWithoutMsc()
    {
        appl_->RemoveChannel(Channel(MscId));
        MakeMultiMode(HvqCoutId);
        Show(HvqCoutId);
        QVERIFY(Cout().cbCOUTMultiMode->isChecked());
        QVERIFY(!Cout().chbCOUTAutoMode->isEnabled());
        Cout().cbCOUTMultiMode->click();
        Cout().cbCOUTMultiMode->click();
        QVERIFY(!Cout().chbCOUTAutoMode->isEnabled());
    }

    // A WYK2 module shows the current check as on and locked, and hides multi mode, auto mode and
    // the fine control fields 8 and 9. Collecting turns CurrentCheck on although the channel had
    // it off.
    void wyk2View()
    {
        TApplInfo wyk2;
        wyk2.AddModule(MakeModuleId(mtWYK2, 0));
        TChannel& cout = AddChannel(wyk2, MakeChannelId(ctCOUT, mtWYK2, 0, 1));
        cout.CurrentCheck = false;
        // The local application is made current so the dialog resolves this channel against it.
        SetCurrentApplInfo(&wyk2);
        host_->currentChannel = &cout;
        dlg_->show();
        QVERIFY(dlg_->ShowChannel(&cout, false));
        QVERIFY(Cout().cbCOUTCheck->isChecked());
        QVERIFY(!Cout().cbCOUTCheck->isEnabled());
        QVERIFY(Cout().cbCOUTMultiMode->isHidden());
        QVERIFY(Cout().chbCOUTAutoMode->isHidden());
        QVERIFY(Cout().cbCOUTAutoMode->isHidden());
        for (size_t field : {size_t{8}, size_t{9}}) {
            QVERIFY(Cout().ModeEdits[field]->isHidden());
            QVERIFY(Cout().ModeLabels[field]->isHidden());
        }
        QVERIFY(dlg_->CollectPage());
        QVERIFY(dlg_->EditBuffer().CurrentCheck);
        // The dialog is cleared of the local channel, and the fixture's application made current
        // again, before the local application is destroyed at the end of the test.
        QVERIFY(dlg_->ShowChannel(nullptr, false));
        SetCurrentApplInfo(appl_.get());
    }

    // The fine control a WYK2 master hides is neither checked nor collected:
    // a value outside the page's range, as such an application may hold, lets
    // the channel be left and the file be saved, and stays as it was.
    void wyk2HiddenFineControlIsNotChecked()
    {
        TApplInfo wyk2;
        wyk2.AddModule(MakeModuleId(mtWYK2, 0));
        TChannel& cout = AddChannel(wyk2, MakeChannelId(ctCOUT, mtWYK2, 0, 1));
        TChannel& other = AddChannel(wyk2, MakeChannelId(ctCOUT, mtWYK2, 0, 2));
        // Both fine control values lie outside the page's 0 - 100 range (positive) or below its 0
        // lower bound (negative).
        cout.CurrentTable[CTI::FineControlPos] = 150;
        cout.CurrentTable[CTI::FineControlNeg] = -20;
        wyk2.Saved = true;
        SetCurrentApplInfo(&wyk2);
        host_->currentChannel = &cout;
        dlg_->show();
        QVERIFY(dlg_->ShowChannel(&cout, true));
        QString message;
        CaptureNextMessageBox(&message);
        // Leaving asks nothing and refuses nothing.
        QVERIFY(dlg_->ShowChannel(&other, true));
        QCoreApplication::processEvents();
        QCOMPARE(message, QString());
        // No apply question was raised, and the dialog moved on to the second channel.
        QVERIFY(!dlg_->AskedToApply());
        QCOMPARE(dlg_->CurrentChannelId(), other.GetId());
        // A save settles the edit of the channel shown the same way.
        QVERIFY(dlg_->ShowChannel(&cout, true));
        // Field 4 is mode 1's start slope. Applying stores 250, while the hidden fine control
        // values stay 150 and -20.
        Cout().ModeEdits[4]->setText(QStringLiteral("250"));
        QVERIFY(dlg_->ApplyChanges());
        QCOMPARE(cout.CurrentTable[CTI::StartSlopePos], int16_t(250));
        QCOMPARE(cout.CurrentTable[CTI::FineControlPos], int16_t(150));
        QCOMPARE(cout.CurrentTable[CTI::FineControlNeg], int16_t(-20));
        QVERIFY(dlg_->ShowChannel(nullptr, false));
        SetCurrentApplInfo(appl_.get());
    }

    // A refused OK keeps the limits dialog open. Cancelling then writes none of its edits, even
    // the valid one, so the buffer, the Apply button and the saved state are all untouched.
    void limitsOfAGjaOutput()
    {
        Show(GjaCoutEvenId);
        QString message;
        bool cancelled = false;
        // The handler is registered before the button click that opens the dialog. The cancelled
        // flag proves it ran.
        ActOnNextDialog<TLimitsDlg>([&](TLimitsDlg* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Limits"));
            QCOMPARE(dialog->Labels[0]->text(), QStringLiteral("Max min current [mA]"));
            QCOMPARE(dialog->edMaxMinP->text(), QStringLiteral("1500"));
            QVERIFY(dialog->VX->toolTip().startsWith(
                QStringLiteral("These values states upper and lower limits for currents and slopes.\n")));
            dialog->Edits[4]->setText(QStringLiteral("50")); // a change besides the refused field
            dialog->edMaxMinM->setText(QStringLiteral("1600"));
            CaptureNextMessageBox(&message);
            dialog->btnOk->click();
            QVERIFY(dialog->isVisible());
            dialog->btnCancel->click();
            cancelled = true;
        });
        Cout().btnCOUTLimits->click();
        QVERIFY(cancelled);
        QCOMPARE(message, OutOfRange("Max min current [mA]", 0, 1500));
        // Nothing was written: no change reported.
        QCOMPARE(Buffer().CurrentTable[CTI::MinStartSlopePos], int16_t(0));
        QVERIFY(!dlg_->btnApply()->isEnabled());
        QVERIFY(appl_->Saved);
    }

    // The max max limit must be at least the max min limit (200 here), up to 2000 on an HVQ, so
    // 100 is refused. A second OK with valid values writes them all to the buffer, enables Apply
    // and marks the application unsaved.
    void limitsChangedOnAnHvqOutput()
    {
        Show(HvqCoutId);
        QString message;
        ActOnNextDialog<TLimitsDlg>([&](TLimitsDlg* dialog) {
            dialog->edMaxMinP->setText(QStringLiteral("200"));
            dialog->edMaxMaxP->setText(QStringLiteral("100"));
            CaptureNextMessageBox(&message);
            dialog->btnOk->click();
            dialog->edMaxMaxP->setText(QStringLiteral("1900"));
            dialog->edMaxMinM->setText(QStringLiteral("1600"));
            dialog->edMaxMaxM->setText(QStringLiteral("1600"));
            // Edits[11] is the stop slope (-) limit, read back at MaxStopSlopeNeg. 32000 is
            // accepted there.
            dialog->Edits[11]->setText(QStringLiteral("32000"));
            dialog->btnOk->click();
        });
        Cout().btnCOUTLimits->click();
        QCOMPARE(message, OutOfRange("Max max current [mA]", 200, 2000));
        QCOMPARE(Buffer().CurrentTable[CTI::MaxMinCurrentPos], int16_t(200));
        QCOMPARE(Buffer().CurrentTable[CTI::MaxMaxCurrentPos], int16_t(1900));
        QCOMPARE(Buffer().CurrentTable[CTI::MaxMinCurrentNeg], int16_t(1600));
        QCOMPARE(Buffer().CurrentTable[CTI::MaxStopSlopeNeg], int16_t(32000));
        QVERIFY(dlg_->btnApply()->isEnabled());
        QVERIFY(!appl_->Saved);
        // Mode 1's min current 200 is within the new limit; 201 is not.
        ModeEdit(0)->setText(QStringLiteral("201"));
        QCOMPARE(Refusal(), OutOfRange("Min current [mA]", 0, 200));
    }

    // For a PWM channel the limits dialog speaks of MR instead of current, and the max min limit
    // is bound to 0 - 100.
    void limitsOfAPwmOutput()
    {
        Show(Gja2PwmId);
        QString message;
        ActOnNextDialog<TLimitsDlg>([&](TLimitsDlg* dialog) {
            QCOMPARE(dialog->Labels[0]->text(), QStringLiteral("Max min MR [%]"));
            QCOMPARE(dialog->Labels[3]->text(), QStringLiteral("Max max MR [%]"));
            QCOMPARE(dialog->Labels[4]->text(), QStringLiteral("Min start slope [ms]"));
            QVERIFY(dialog->VX->toolTip().startsWith(
                QStringLiteral("These values states upper and lower limits for MRs and slopes.\n")));
            dialog->edMaxMinP->setText(QStringLiteral("101"));
            CaptureNextMessageBox(&message);
            dialog->btnOk->click();
            dialog->btnCancel->click();
        });
        Cout().btnCOUTLimits->click();
        QCOMPARE(message, OutOfRange("Max min MR [%]", 0, 100));
    }

    // The IAC page uses its own property page with the COUT function page. From the checks here,
    // Slopes[0] is AccSlopePos, Slopes[1] is RetSlopePos, Slopes[2] is AccSlopeNeg and Slopes[3]
    // is RetSlopeNeg. A slope given by channel shows its box checked and the channel picked.
    // Slopes go up to 32000 and the BWL window up to 100.
    void iacSlopesAndBwlWindow()
    {
        Channel(IacId)->RetSlopeNeg = {TValueRec::vkChannel, MacId};
        Channel(IacId)->AccSlopePos = {TValueRec::vkConstant, 120};
        Show(IacId);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("IACProp"));
        QCOMPARE(dlg_->nbFunc()->currentWidget(), static_cast<QWidget*>(dlg_->COUTFuncPage()));
        QCOMPARE(Iac().SlopeLabels[0]->text(), QStringLiteral("Start slope [ms]"));
        QCOMPARE(Iac().SlopeLabels[3]->text(), QStringLiteral("Stop slope [ms]"));
        QCOMPARE(Iac().Slopes[0]->Edit()->text(), QStringLiteral("120"));
        QVERIFY(Iac().Slopes[3]->CheckBox()->isChecked());
        QCOMPARE(Iac().Slopes[3]->Picker()->SelectedChannel(), MacId);
        QVERIFY(Accepted());
        QVERIFY(!dlg_->PendingChanges());

        Iac().Slopes[1]->Edit()->setText(QStringLiteral("32001"));
        QCOMPARE(Refusal(), OutOfRange("Stop slope [ms]", 0, 32000));
        Iac().Slopes[1]->Edit()->setText(QStringLiteral("32000"));
        Iac().swIACDamp->Edit()->setText(QStringLiteral("101"));
        QCOMPARE(Refusal(), OutOfRange("BWL window", 0, 100));
        Iac().swIACDamp->Edit()->setText(QStringLiteral("100"));
        QVERIFY(Accepted());
        QCOMPARE(Buffer().RetSlopePos.Value, 32000);
        QCOMPARE(Buffer().BwlWindow.Value, 100);
    }

    // Turning multi function off keeps state 1's lists and empties those of every other state, for
    // each list type filled here. It also clears ChannelRef2.
    void multiFunctionOffEmptiesStatesTwoToEight()
    {
        TChannel* cout = Channel(HvqCoutId);
        cout->MultiState = true;
        cout->ChannelRef2 = SscId;
        for (int state = 0; state < ChannelStateCount; ++state)
            for (uint8_t type : {oltControllingPos, oltLimitingNeg, oltLocking})
                cout->List(state, type).Objects.push_back(CreateObjectForList(type));
        Show(HvqCoutId);
        TStateControls& state = dlg_->COUTFuncPage()->State;
        QVERIFY(state.cbMultiFunc->isChecked());
        state.cbMultiFunc->click();
        QVERIFY(Accepted());
        QVERIFY(!Buffer().MultiState);
        QCOMPARE(Buffer().ChannelRef2, NoChannelId);
        for (uint8_t type : {oltControllingPos, oltLimitingNeg, oltLocking}) {
            QCOMPARE(Buffer().List(0, type).Objects.size(), size_t(1));
            for (int s = 1; s < ChannelStateCount; ++s)
                QVERIFY(Buffer().List(s, type).Objects.empty());
        }
    }

    // The value field stays empty until the host reports measuring. Then ShowLiveValue shows the
    // channel's measured integer (-1234), and it empties the field again once measuring stops.
    void liveValueWhileMeasured()
    {
        Channel(HvqCoutId)->Selected = true;
        Channel(HvqCoutId)->MeasuredInt = -1234;
        Show(HvqCoutId);
        QVERIFY(Cout().edCOUTValue->text().isEmpty());
        host_->measuring = true;
        dlg_->ShowLiveValue();
        QCOMPARE(Cout().edCOUTValue->text(), QStringLiteral("-1234"));
        host_->measuring = false;
        dlg_->ShowLiveValue();
        QVERIFY(Cout().edCOUTValue->text().isEmpty());
    }

    // Edits all four modes in both sets, plus a PWM and an IAC channel, applies each, saves to a
    // file and reloads it. Every reloaded channel must verify against the application's copy and
    // hold the typed values. Mode m stores 600+m as max current, 300+m as start slope, 10+m as
    // fine control, 700+m as adjustable max current and 20+m as adjustable fine control (-).
    void fourModesBothSetsAppliedSavedAndReopened()
    {
        MakeMultiMode(HvqCoutId);
        Show(HvqCoutId);
        Cout().edCOUTDither->setText(QStringLiteral("10")); // hidden on an HVQ: not read
        Cout().swCOUTBWL->Edit()->setText(QStringLiteral("40"));
        // Every mode: factory values and an adjustable set.
        for (int mode = 0; mode < 4; ++mode) {
            // The factory tab is chosen before the mode tab, so the three edits below go to the
            // factory set of that mode.
            QVERIFY(Cout().SelectTab(Cout().tcCOUTModes2, 0));
            QVERIFY(Cout().SelectTab(Cout().tcCOUTModes1, mode));
            ModeEdit(1)->setText(QString::number(600 + mode));
            ModeEdit(4)->setText(QString::number(300 + mode));
            ModeEdit(8)->setText(QString::number(10 + mode));
            // Clicking only when unchecked leaves every mode adjustable, which is needed before
            // its adjustable set can be edited and before auto select can be enabled.
            if (!Cout().cbCOUTAdjustable->isChecked())
                Cout().cbCOUTAdjustable->click();
            QVERIFY(Cout().SelectTab(Cout().tcCOUTModes2, 1));
            ModeEdit(1)->setText(QString::number(700 + mode));
            ModeEdit(9)->setText(QString::number(20 + mode));
        }
        QVERIFY(Cout().cbCOUTAutoSelect->isEnabled());
        Cout().cbCOUTAutoSelect->click();
        QVERIFY(dlg_->ApplyChanges());
        Show(Gja2PwmId);
        ModeEdit(1)->setText(QStringLiteral("90"));
        QVERIFY(dlg_->ApplyChanges());
        Show(IacId);
        Iac().Slopes[2]->CheckBox()->click();
        Iac().Slopes[2]->Picker()->SelectChannel(MacId);
        Iac().swIACDamp->Edit()->setText(QStringLiteral("55"));
        QVERIFY(dlg_->ApplyChanges());
        QVERIFY(!appl_->Saved);

        // Written into the temporary directory, so the file goes away with the test object.
        const QString path = dir_.filePath(QStringLiteral("outputs.idt"));
        appl_->SaveToFile(path.toStdString());
        TApplInfo reloaded;
        reloaded.LoadFromFile(path.toStdString(), false);
        for (TChannelId id : {HvqCoutId, Gja2PwmId, IacId}) {
            const TChannel* back = reloaded.FindChannel(id);
            QVERIFY(back);
            back->Verify(*Channel(id), true);
        }
        const TChannel& cout = *reloaded.FindChannel(HvqCoutId);
        QVERIFY(cout.MultiMode);
        QVERIFY(cout.AutoSelect);
        QCOMPARE(cout.Adjustable, (std::array<bool, 4>{true, true, true, true}));
        QCOMPARE(cout.BwlWindow.Value, 40);
        // The hidden dither edit was not read, so the saved dither is the application channel's
        // own value and not 10.
        QCOMPARE(cout.Dither, Channel(HvqCoutId)->Dither);
        for (int mode = 0; mode < 4; ++mode) {
            const auto m = static_cast<size_t>(mode);
            QCOMPARE(cout.CurrentTable[CTI::MaxCurrentPos + m], int16_t(600 + mode));
            QCOMPARE(cout.CurrentTable[CTI::StartSlopePos + m], int16_t(300 + mode));
            QCOMPARE(cout.CurrentTable[CTI::FineControlPos + m], int16_t(10 + mode));
            QCOMPARE(cout.CurrentTable[CTI::Adjustables + CTI::MaxCurrentPos + m], int16_t(700 + mode));
            QCOMPARE(cout.CurrentTable[CTI::Adjustables + CTI::FineControlNeg + m], int16_t(20 + mode));
        }
        QCOMPARE(reloaded.FindChannel(Gja2PwmId)->CurrentTable[CTI::MaxCurrentPos], int16_t(90));
        const TChannel& iac = *reloaded.FindChannel(IacId);
        QCOMPARE(iac.AccSlopeNeg.Kind, TValueRec::vkChannel);
        QCOMPARE(iac.AccSlopeNeg.Value, MacId);
        QCOMPARE(iac.BwlWindow.Value, 55);

        // Reopened, the page shows what was saved.
        SetCurrentApplInfo(&reloaded);
        host_->currentChannel = reloaded.FindChannel(HvqCoutId);
        QVERIFY(dlg_->ShowChannel(reloaded.FindChannel(HvqCoutId), false));
        QVERIFY(Cout().SelectTab(Cout().tcCOUTModes1, 3));
        QCOMPARE(ModeEdit(1)->text(), QStringLiteral("603"));
        QVERIFY(Cout().SelectTab(Cout().tcCOUTModes2, 1));
        QCOMPARE(ModeEdit(1)->text(), QStringLiteral("703"));
        // The dialog lets go of the reloaded channel and the fixture's application is made current
        // again before the local application is destroyed.
        QVERIFY(dlg_->ShowChannel(nullptr, false));
        SetCurrentApplInfo(appl_.get());
    }

private:
    using TCurrentTableCopy = std::array<int16_t, 100>;
    // Maps a mode field position (0-7) and a mode (0-3) to its table entry: the field's group
    // start plus the mode. For example, field 5 with mode 2 gives StopSlopePos + 2. Fields 8 and 9
    // have no group here.
    static int ModeValueIndexOf(int field, int mode)
    {
        static constexpr int Groups[] = {CTI::MinCurrentPos, CTI::MaxCurrentPos, CTI::MinCurrentNeg,
                                         CTI::MaxCurrentNeg, CTI::StartSlopePos, CTI::StopSlopePos,
                                         CTI::StartSlopeNeg, CTI::StopSlopeNeg};
        return Groups[field] + mode;
    }
};

// Builds the Qt application and runs each private slot, with init() and cleanup() around every
// test.
QTEST_MAIN(OutputPagesTest)
#include "OutputPagesTest.moc"
