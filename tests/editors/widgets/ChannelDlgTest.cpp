// The channel editor on its own: showing, collecting, applying and closing,
// with a host that plays the main window.

#include "EditorTestHost.h"
#include "MessageBoxDriver.h"

#include "desktop/FileTextFilter.h"
#include "editors/ChannelDlg.h"
#include "editors/CommonPropPage.h"
#include "editors/inputs/VINPropPage.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include "ChannelSamples.h"
#include "ScriptedUserInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

// The one module every sample channel sits on; Sample looks channels up on it at index 3.
constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);

// The regulating, digital output, message and memorizing channels refer to
// channels of fitting kinds that the application has, with values inside
// their pages' ranges that two decimals show exactly.
void FitRegulatorsAndMessages(TChannel& channel)
{
    // These ids have the form Sample looks up, so each reference names the sample channel of that
    // kind.
    const TChannelId din = MakeChannelId(ctDIN, mtHVQ, 0, 3);
    const TChannelId vin = MakeChannelId(ctVIN, mtHVQ, 0, 3);
    const TChannelId ssc = MakeChannelId(ctSSC, mtHVQ, 0, 3);
    switch (channel.Kind) {
    case ctEGAS:
        channel.RegI.Value = 33;
        // Scaled values count 1/256 steps, as the 60000 shown as 234.375 further down bears out,
        // so 5120 is 20.00.
        channel.ScaledMin = 5120;
        channel.ScaledMax = 89999;
        channel.ChannelRef1 = din;
        channel.ChannelRef2 = ssc;
        channel.ChannelRef3 = MakeChannelId(ctFIN, mtHVQ, 0, 3);
        break;
    case ctPID:
        channel.RegI.Value = 33;
        channel.ChannelRef1 = din;
        // The second and third references both read the same voltage input.
        channel.ChannelRef2 = channel.ChannelRef3 = vin;
        break;
    case ctILC:
        channel.ChannelRef1 = din;
        channel.ChannelRef2 = vin;
        // -5120 is -20.00 in 1/256 steps.
        channel.ScaledMin = -5120;
        channel.ScaledMax = 89999;
        channel.Min = 120;
        break;
    case ctDOUT:
        channel.ChannelRef2 = ssc;
        break;
    case ctIMSG:
    case ctCMSG:
        channel.ChannelRef1 = din;
        channel.ChannelRef2 = vin;
        // The left bar spans -10.00 to 10.00 and the right bar 1.00 to 20.00 in 1/256 steps.
        channel.LeftBarMin = -2560;
        channel.LeftBarMax = 2560;
        channel.RightBarMin = 256;
        channel.RightBarMax = 5120;
        break;
    case ctMEM:
        channel.ChannelRef2 = din;
        break;
    // Other kinds keep what FillSampleChannel gave them.
    default:
        break;
    }
}

// One sample channel of every kind, with values the editor's controls can
// show as they are, and the properties a save sets itself already set.
void FillEveryKind(TApplInfo& appl)
{
    // The module is added first so that its sender address can be read for the J1939 channels
    // below.
    appl.AddModule(HvqId);
    const TModule* module = appl.FindModule(HvqId);
    // Kinds run from 0 to ChannelKindCount - 1, and each gets exactly one channel.
    for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
        auto channel = std::make_unique<TChannel>(kind);
        FillSampleChannel(*channel, kind);
        // A simulated value of 1 is what the common page shows as "High".
        if (kind == ctDIN || kind == ctJDIN || kind == ctJLIC)
            channel->SimValue = 1;
        // Inside the ranges that the voltage input and function parameter pages
        // take, and scaled values that two decimals show exactly.
        if (kind == ctVIN)
            channel->Min = 120;
        if (kind == ctVIN || kind == ctFIN)
            channel->ScaledMax = 89999;
        if (kind == ctFP)
            channel->AdjValue = 2560;
        // The source address is set to the module's sender address beforehand; otherwise showing
        // the channel writes it and marks the application unsaved, as the sender-address test
        // shows.
        if (kind == ctJGAS || kind == ctJAOUT || kind == ctJDOUT)
            channel->SetJ1939SourceAddress(static_cast<uint8_t>(module->SenderAddress));
        if (kind == ctJAIN || kind == ctJAOUT || kind == ctSMSIN)
            channel->ScaledMax = 89999;
        // Idle and max speed: 800.00 and 2300.00 RPM.
        if (kind == ctJGAS) {
            // 204800 and 588800 are 800 x 256 and 2300 x 256.
            channel->ScaledMin = 204800;
            channel->ScaledMax = 588800;
        }
        // The J1939 outputs, the throttle and the SMS output read channels the application has.
        if (kind == ctJAOUT || kind == ctJDOUT) {
            // The value record points at a channel instead of holding a number: the analog output
            // reads a voltage input and the digital output a digital input.
            channel->RegP = {TValueRec::vkChannel,
                             MakeChannelId(kind == ctJAOUT ? ctVIN : ctDIN, mtHVQ, 0, 3)};
            channel->ChannelRef1 = MakeChannelId(ctDIN, mtHVQ, 0, 3);
        }
        if (kind == ctJGAS)
            channel->ChannelRef2 = MakeChannelId(ctVIN, mtHVQ, 0, 3);
        if (kind == ctSMSOUT) {
            channel->ChannelRef2 = MakeChannelId(ctDIN, mtHVQ, 0, 3);
            // Text slot 1 holds a phone number for the SMS output.
            channel->Texts[1] = "+46701234567";
        }
        // Numbers an SMS input accepts, and an adjustable value within its range.
        if (kind == ctSMSIN) {
            channel->CurrentCheck = true;
            // Five accepted numbers, "+46700*" to "+46704*".
            for (int i = 0; i < 5; ++i)
                channel->Texts[static_cast<size_t>(i)] = "+4670" + std::to_string(i) + "*";
            channel->AdjValue = 2560;
        }
        // The enabling channel of a mode selection and the input of an event
        // log entry name a channel the application has (the editor drops others).
        if (kind == ctMSC)
            channel->ChannelRef1 = MakeChannelId(ctDIN, mtHVQ, 0, 3);
        if (kind == ctELOG)
            channel->ChannelRef2 = MakeChannelId(ctDIN, mtHVQ, 0, 3);
        // Runs after the kind-specific settings above and before the output fitting.
        FitRegulatorsAndMessages(*channel);
        // The output kinds get the MSC, SSC and MAC samples to refer to.
        if (kind == ctCOUT || kind == ctPWM || kind == ctIAC)
            FitSampleToOutputPage(*channel, MakeChannelId(ctMSC, mtHVQ, 0, 3), MakeChannelId(ctSSC, mtHVQ, 0, 3),
                                  MakeChannelId(ctMAC, mtHVQ, 0, 3));
        // Called after every other field of the sample is set.
        channel->SyncPairedDither();
        // The application takes ownership of the channel.
        appl.AddChannel(std::move(channel));
    }
    // The fill ends marked saved, so any step that clears Saved shows in the tests.
    appl.Saved = true;
}

// Every sample lives at index 3 on the HVQ module, one per kind.
TChannel* Sample(TApplInfo& appl, uint8_t kind) { return appl.FindChannel(MakeChannelId(kind, mtHVQ, 0, 3)); }

// Returns an empty array when the file cannot be opened.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ChannelDlgTest : public QObject {
    Q_OBJECT

private:
    // Replaced by a fresh application in init for every test and registered as the current
    // application.
    std::unique_ptr<TApplInfo> appl_;
    // Plays the main window: counts change notices, shown names and tool-window activations, and
    // holds the settings, the button hint, the current channel and the measuring flag.
    std::unique_ptr<TestEditorHost> host_;
    std::unique_ptr<TChannelDlg> dlg_;
    // Answers the questions raised, in the order queued in answers, and records the boxes in
    // boxes.
    std::unique_ptr<ScriptedUserInteraction> user_;
    // One temporary folder for the whole test object; each test writes files under its own names.
    QTemporaryDir dir_;

    // The common properties page of the dialog.
    TCommonPropPage& Page() { return *dlg_->CommonPage(); }
    // Whether the page control shows the tab that holds the given sheet.
    bool TabShown(QWidget* sheet) { return dlg_->PageControl()->isTabVisible(dlg_->PageControl()->indexOf(sheet)); }

    // Shows the channel in the visible editor, which has nothing pending.
    void ShowShown(uint8_t kind)
    {
        // The host's current channel is set first because showing the dialog takes up the host's
        // current channel, as the hint test shows.
        host_->currentChannel = Sample(*appl_, kind);
        if (!dlg_->isVisible())
            dlg_->show();
        // The second argument offers to apply pending edits; with nothing pending no question
        // comes.
        QVERIFY(dlg_->ShowChannel(Sample(*appl_, kind), true));
    }

    // Runs the collect step on the text and returns the message it showed.
    QString CollectWithText(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        QString message;
        // Set before collecting, so a validation message is captured in message.
        testing::CaptureNextMessageBox(&message);
        const bool ok = dlg_->CollectPage();
        QCoreApplication::processEvents();
        if (ok)
            return {};
        // A failure without a message gets a marker text, so it never compares equal to the empty
        // text of success.
        return message.isEmpty() ? QStringLiteral("<failed without a message>") : message;
    }

private slots:
    void init()
    {
        // Every test starts from a fresh application with one sample of every kind, marked saved.
        appl_ = std::make_unique<TApplInfo>();
        FillEveryKind(*appl_);
        // Set before the dialog is built, and cleared in cleanup before the application is freed.
        SetCurrentApplInfo(appl_.get());
        host_ = std::make_unique<TestEditorHost>();
        // Built after the host, which it is given by reference.
        dlg_ = std::make_unique<TChannelDlg>(*host_, nullptr, false);
        user_ = std::make_unique<ScriptedUserInteraction>();
    }
    void cleanup()
    {
        // The dialog is freed first, before the host it was built with and the application; the
        // current application is cleared before the application is freed.
        dlg_.reset();
        user_.reset();
        SetCurrentApplInfo(nullptr);
        appl_.reset();
        host_.reset();
    }

    void startsWithNoChannel()
    {
        QCOMPARE(dlg_->windowTitle(), QString("Channel info"));
        // Showing no channel hides the function and J1939 tabs and leaves the properties tab.
        QVERIFY(dlg_->ShowChannel(nullptr, false));
        QCOMPARE(dlg_->windowTitle(), QString("No channel selected"));
        QVERIFY(!TabShown(dlg_->tsFunc()));
        QVERIFY(!TabShown(dlg_->tsCAN()));
        QVERIFY(TabShown(dlg_->tsProp()));
        QCOMPARE(dlg_->CurrentChannelId(), NoChannelId);
        QCOMPARE(dlg_->PageControl()->tabText(0), QString("Properties"));
        QCOMPARE(dlg_->PageControl()->tabText(1), QString("Function"));
        QCOMPARE(dlg_->PageControl()->tabText(2), QString("J1939"));
    }

    void showingSetsCaptionNamesAndDisablesApply()
    {
        TChannel* din = Sample(*appl_, ctDIN);
        QVERIFY(dlg_->ShowChannel(din, false));
        // The caption is the channel name, " - " and its location.
        QCOMPARE(dlg_->windowTitle(), QString::fromStdString(din->GetName() + " - " + din->GetLocationText()));
        QCOMPARE(Page().edName1->text(), QString::fromStdString(din->Name1));
        QCOMPARE(Page().edName2->text(), QString("Pumpendruck"));
        // Showing alone never counts as an edit.
        QVERIFY(!dlg_->btnApply()->isEnabled());
        QVERIFY(!Page().chbSimValue->isHidden());
        // The sample's simulated value of 1 shows as checked and "High".
        QVERIFY(Page().chbSimValue->isChecked());
        QCOMPARE(Page().cbSimValue->currentText(), QString("High"));
    }

    // Every kind shown and collected unedited is no change, and applying it
    // leaves the saved file as it was, byte for byte.
    void everyKindUneditedIsNoChange()
    {
        const QString before = dir_.filePath(QStringLiteral("before.idt"));
        const QString after = dir_.filePath(QStringLiteral("after.idt"));
        // The reference file is saved before the dialog touches any channel.
        appl_->SaveToFile(before.toStdString());
        dlg_->show();
        for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
            TChannel* channel = Sample(*appl_, kind);
            // The kind's abbreviation names the failing kind in the message.
            QVERIFY2(dlg_->ShowChannel(channel, true), ChannelKindAbbrevs[kind]);
            QVERIFY2(dlg_->CollectPage(), ChannelKindAbbrevs[kind]);
            QVERIFY2(!dlg_->PendingChanges(), ChannelKindAbbrevs[kind]);
            // Applying with nothing pending must succeed and change nothing.
            QVERIFY2(dlg_->ApplyChanges(), ChannelKindAbbrevs[kind]);
            QVERIFY2(!dlg_->btnApply()->isEnabled(), ChannelKindAbbrevs[kind]);
        }
        QVERIFY(user_->boxes.empty());
        QVERIFY(appl_->Saved);
        // No channel change was reported to the host.
        QCOMPARE(host_->channelsChangedCount, 0);
        appl_->SaveToFile(after.toStdString());
        // Saving again must give the same bytes, so show, collect and apply round-trip every field
        // of every kind.
        QCOMPARE(FileBytes(after), FileBytes(before));
    }

    // Values with more decimals than their edits show (234.375 shows as
    // "234.38"), shown unedited in every kind: no change, no question when
    // leaving, and the saved file keeps them to the last bit.
    void everyKindWithHiddenDecimalsUneditedIsNoChange()
    {
        // All eleven listed fields of every sample are nudged, whether or not the kind's page
        // shows them.
        for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
            TChannel* channel = Sample(*appl_, kind);
            for (int32_t* value : {&channel->ScaledMin, &channel->ScaledMax, &channel->ErrorValue, &channel->AlarmLow,
                                   &channel->AlarmHigh, &channel->StepSmall, &channel->StepLarge,
                                   &channel->LeftBarMin, &channel->LeftBarMax, &channel->RightBarMin,
                                   &channel->RightBarMax})
                *value += 1;  // 1/256 more than the two decimals show
            // Only these kinds also get their simulated and adjustable values nudged.
            if (kind == ctVIN || kind == ctFIN || kind == ctFP || kind == ctJAIN || kind == ctSMSIN) {
                channel->SimValue += 1;
                channel->AdjValue += 1;
            }
        }
        const QString before = dir_.filePath(QStringLiteral("hidden-before.idt"));
        const QString after = dir_.filePath(QStringLiteral("hidden-after.idt"));
        appl_->SaveToFile(before.toStdString());
        dlg_->show();
        for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
            QVERIFY2(dlg_->ShowChannel(Sample(*appl_, kind), true), ChannelKindAbbrevs[kind]);
            QVERIFY2(dlg_->CollectPage(), ChannelKindAbbrevs[kind]);
            QVERIFY2(!dlg_->PendingChanges(), ChannelKindAbbrevs[kind]);
        }
        // Leaving the last channel with the offer on asks nothing, which shows nothing is pending.
        QVERIFY(dlg_->ShowChannel(nullptr, true));
        QVERIFY(user_->boxes.empty());
        QVERIFY(appl_->Saved);
        appl_->SaveToFile(after.toStdString());
        // The hidden extra steps survive: the rounded texts shown in the edits were not written
        // back.
        QCOMPARE(FileBytes(after), FileBytes(before));
    }

    // The alarm of 234.375 that shows as "234.38": leaving asks nothing, and
    // after a save and a reload it is still 234.375.
    void storedAlarmWithThreeDecimalsIsNoChange()
    {
        TChannel* vin = Sample(*appl_, ctVIN);
        vin->AlarmHighOn = true;
        // 60000 / 256 = 234.375.
        vin->AlarmHigh = 60000;
        dlg_->show();
        QVERIFY(dlg_->ShowChannel(vin, true));
        QCOMPARE(dlg_->VINPage()->edVINAlarmHi->text(), QStringLiteral("234.38"));
        QVERIFY(dlg_->ShowChannel(Sample(*appl_, ctDIN), true));
        // The rounded text "234.38" is not taken as an edit, so leaving does not ask to apply.
        QVERIFY(!dlg_->AskedToApply());
        QVERIFY(user_->boxes.empty());
        const QString path = dir_.filePath(QStringLiteral("alarm.idt"));
        appl_->SaveToFile(path.toStdString());
        TApplInfo reloaded;
        reloaded.LoadFromFile(path.toStdString(), false);
        // Save and reload keep the exact 60000.
        QCOMPARE(Sample(reloaded, ctVIN)->AlarmHigh, 60000);
    }

    // Texts longer than their slots or with characters the wire's code page
    // lacks, shown unedited in every kind: leaving the channel asks nothing,
    // right after Apply neither.
    void longAndForeignTextsUneditedAreNoChange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("40 characters") << QStringLiteral("Hydraulic pump pressure, left boom arm A");
        // A text with characters beyond plain ASCII, which goes into every name, unit and text
        // slot.
        QTest::newRow("euro and en dash") << QString::fromUtf8("Druck \xE2\x82\xAC \xE2\x80\x93 \xC5\x81\xC3\xB3" "d\xC5\xBA");
    }
    void longAndForeignTextsUneditedAreNoChange()
    {
        QFETCH(QString, text);
        // The channels keep the UTF-8 form of the text.
        const std::string stored = text.toStdString();
        for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
            TChannel* channel = Sample(*appl_, kind);
            channel->Name1 = channel->Name2 = stored;
            channel->Unit1 = channel->Unit2 = stored;
            // The message kinds get all their text slots filled as well.
            if (kind == ctCMSG || kind == ctIMSG)
                for (std::string& slot : channel->Texts)
                    slot = stored;
            // Every state name of the state channel.
            if (kind == ctSSC)
                channel->StateNames.fill(stored);
        }
        dlg_->show();
        for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
            QVERIFY2(dlg_->ShowChannel(Sample(*appl_, kind), true), ChannelKindAbbrevs[kind]);
            // Applying an unedited channel must not cut or replace the text.
            QVERIFY2(dlg_->ApplyChanges(), ChannelKindAbbrevs[kind]);
        }
        QVERIFY(dlg_->ShowChannel(nullptr, true));
        // No question came, neither on leaving the last channel nor after the applies.
        QCOMPARE(user_->boxes.size(), size_t(0));
        QVERIFY(appl_->Saved);
        // The last message text and a name still hold the full text, not one shortened to its
        // slot.
        QCOMPARE(Sample(*appl_, ctIMSG)->Texts[9], stored);
        QCOMPARE(Sample(*appl_, ctDIN)->Name1, stored);
    }

    void renameAppliedSavedAndReloadedIsEqual()
    {
        ShowShown(ctDIN);
        Page().edName1->setText(QStringLiteral("Door switch"));
        // Typing into a name enables Apply.
        QVERIFY(dlg_->btnApply()->isEnabled());
        QVERIFY(dlg_->ApplyChanges());
        TChannel* din = Sample(*appl_, ctDIN);
        QCOMPARE(din->Name1, std::string("Door switch"));
        // Language 2 has a name of its own: it stays.
        QCOMPARE(din->Name2, std::string("Pumpendruck"));
        // Applying an edit marks the application unsaved and unsent.
        QVERIFY(!appl_->Saved);
        QVERIFY(!appl_->Sent);
        QCOMPARE(host_->channelsChangedCount, 1);
        // The host is told once about the change and once to show the names again.
        QCOMPARE(host_->namesShown, 1);
        QVERIFY(!dlg_->btnApply()->isEnabled());
        // The caption follows the new name.
        QVERIFY(dlg_->windowTitle().startsWith(QStringLiteral("Door switch - ")));

        const QString path = dir_.filePath(QStringLiteral("renamed.idt"));
        appl_->SaveToFile(path.toStdString());
        TApplInfo reloaded;
        reloaded.LoadFromFile(path.toStdString(), false);
        // The reloaded channel is looked up by the same id.
        const TChannel* back = reloaded.FindChannel(din->GetId());
        QVERIFY(back);
        back->Verify(*din, true);
        QCOMPARE(back->Name1, std::string("Door switch"));
    }

    void newNameGoesToAnEmptyLanguageTwo()
    {
        // An emptied second-language name takes the first-language name when the page is
        // collected.
        Sample(*appl_, ctDAC)->Name2.clear();
        ShowShown(ctDAC);
        Page().edName1->setText(QStringLiteral("Joystick X"));
        QVERIFY(dlg_->CollectPage());
        // The edit itself is filled, not only the buffer.
        QCOMPARE(Page().edName2->text(), QString("Joystick X"));
        QCOMPARE(dlg_->EditBuffer().Name2, std::string("Joystick X"));
        // The filled-in name counts as a change.
        QVERIFY(dlg_->PendingChanges());
    }

    void namesHoldNoMoreThanTheirSlot()
    {
        ShowShown(ctDIN);
        // A 40-character name is cut to the slot's 25 by the edit's length limit.
        Page().edName1->setText(QString(40, QLatin1Char('n')));
        QCOMPARE(Page().edName1->text().size(), 25);
        // Units hold at most 9 characters.
        QCOMPARE(FileTextMaxLength(Page().edUnit1), 9);
    }

    void collectsTheCommonPageFields_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qlonglong>("stored");
        // The same time edit serves as the ELD filter and as the JDGN SPN, each with its own range
        // and message.
        const QString filterRange = QStringLiteral("Filter [%/s] is out of range. Must be within the range 0 - 100.");
        const QString spnRange = QStringLiteral(
            "Suspect parameter number (SPN) is out of range. Must be within the range 0 - 2147483647.");
        QTest::newRow("ELD 0") << int(ctELD) << "0" << QString() << 0LL;
        QTest::newRow("ELD 100") << int(ctELD) << "100" << QString() << 100LL;
        // Refused values leave the buffer at the sample's value, 7 for the filter and 190 for the
        // SPN.
        QTest::newRow("ELD 101") << int(ctELD) << "101" << filterRange << 7LL;
        QTest::newRow("ELD -1") << int(ctELD) << "-1" << filterRange << 7LL;
        QTest::newRow("ELD text") << int(ctELD) << "fast" << QString("Filter [%/s] is not valid.") << 7LL;
        // 2147483647 is the largest int32 and is taken; 2147483648, one more, is refused.
        QTest::newRow("JDGN largest") << int(ctJDGN) << "2147483647" << QString() << 2147483647LL;
        QTest::newRow("JDGN too large") << int(ctJDGN) << "2147483648" << spnRange << 190LL;
        QTest::newRow("JDGN negative") << int(ctJDGN) << "-5" << spnRange << 190LL;
        // An empty SPN is refused as not valid rather than read as zero.
        QTest::newRow("JDGN empty") << int(ctJDGN) << ""
                                    << QString("Suspect parameter number (SPN) is not valid.") << 190LL;
    }
    void collectsTheCommonPageFields()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(qlonglong, stored);
        ShowShown(static_cast<uint8_t>(kind));
        QCOMPARE(CollectWithText(Page().edTimeOn, text), message);
        const TChannel& buffer = dlg_->EditBuffer();
        // Reads whichever buffer field the edit fills for the kind.
        QCOMPARE(kind == ctELD ? qlonglong(buffer.Filter) : qlonglong(buffer.Spn), stored);
        // On an error the focus goes back to the edit, so the user can correct it.
        if (!message.isEmpty())
            QCOMPARE(dlg_->focusWidget(), static_cast<QWidget*>(Page().edTimeOn));
    }

    void simulatedChoiceIsCollected()
    {
        ShowShown(ctJLIC);
        // Unchecking the simulation disables the value choice and clears its selection.
        QTest::mouseClick(Page().chbSimValue, Qt::LeftButton);
        QVERIFY(!Page().chbSimValue->isChecked());
        QVERIFY(!Page().cbSimValue->isEnabled());
        QCOMPARE(Page().cbSimValue->currentIndex(), -1);
        QVERIFY(dlg_->btnApply()->isEnabled());
        QVERIFY(dlg_->CollectPage());
        QVERIFY(!dlg_->EditBuffer().Simulated);
        QVERIFY(dlg_->PendingChanges());
        // Checking it again enables the choice, which starts at "Low" and is stored as SimValue 0.
        QTest::mouseClick(Page().chbSimValue, Qt::LeftButton);
        QVERIFY(Page().cbSimValue->isEnabled());
        QCOMPARE(Page().cbSimValue->currentText(), QString("Low"));
        QVERIFY(dlg_->CollectPage());
        QVERIFY(dlg_->EditBuffer().Simulated);
        QCOMPARE(dlg_->EditBuffer().SimValue, 0);
    }

    void wyk2MasterHidesTheSimulatedChoiceAndKeepsTheFlag()
    {
        // A fresh application with one WYK2 module replaces the HVQ samples, and the current
        // application is pointed at it.
        appl_ = std::make_unique<TApplInfo>();
        SetCurrentApplInfo(appl_.get());
        appl_->AddModule(MakeModuleId(mtWYK2, 0));
        auto din = std::make_unique<TChannel>(ctDIN);
        din->ModuleType = mtWYK2;
        din->Simulated = true;
        din->SimValue = 1;
        // AddChannel hands back the channel the application now holds.
        TChannel* channel = appl_->AddChannel(std::move(din));
        dlg_->show();
        QVERIFY(dlg_->ShowChannel(channel, true));
        // On this module the simulation controls are hidden.
        QVERIFY(Page().chbSimValue->isHidden());
        QVERIFY(Page().cbSimValue->isHidden());
        QVERIFY(dlg_->CollectPage());
        // Hidden controls do not clear the stored simulation flag, and collecting them is no
        // change.
        QVERIFY(dlg_->EditBuffer().Simulated);
        QVERIFY(!dlg_->PendingChanges());
    }

    void loadingNeverEnablesApply()
    {
        dlg_->show();
        // Showing without the offer, kind after kind, never enables Apply.
        for (uint8_t kind : {uint8_t(ctDIN), uint8_t(ctELD), uint8_t(ctJDGN), uint8_t(ctEPOS), uint8_t(ctJLIC)}) {
            QVERIFY(dlg_->ShowChannel(Sample(*appl_, kind), false));
            QVERIFY2(!dlg_->btnApply()->isEnabled(), ChannelKindAbbrevs[kind]);
        }
    }

    void applyOfEqualValuesMarksNothing()
    {
        ShowShown(ctELD);
        // The text goes away from 7 and back, so Apply is enabled though the value equals the
        // stored one.
        Page().edTimeOn->setText(QStringLiteral("8"));
        Page().edTimeOn->setText(QStringLiteral("7"));
        QVERIFY(dlg_->btnApply()->isEnabled());
        // Applying equal values marks nothing: the application stays saved and no change is
        // reported.
        QVERIFY(dlg_->ApplyChanges());
        QVERIFY(!dlg_->btnApply()->isEnabled());
        QVERIFY(appl_->Saved);
        QCOMPARE(host_->channelsChangedCount, 0);
    }

    void anInvalidEditKeepsTheChannel()
    {
        ShowShown(ctELD);
        // 500 is outside the filter range 0 to 100.
        Page().edTimeOn->setText(QStringLiteral("500"));
        QString message;
        testing::CaptureNextMessageBox(&message);
        // The switch is refused with the range message; the dialog stays on the ELD channel with
        // the text kept.
        QVERIFY(!dlg_->ShowChannel(Sample(*appl_, ctDIN), true));
        QCOMPARE(message, QString("Filter [%/s] is out of range. Must be within the range 0 - 100."));
        QCOMPARE(dlg_->CurrentChannelId(), Sample(*appl_, ctELD)->GetId());
        QCOMPARE(Page().edTimeOn->text(), QString("500"));
        // Without the offer the edit is dropped without a question.
        QVERIFY(dlg_->ShowChannel(Sample(*appl_, ctDIN), false));
        QCOMPARE(dlg_->CurrentChannelId(), Sample(*appl_, ctDIN)->GetId());
        // The stored filter is still the sample's 7.
        QCOMPARE(Sample(*appl_, ctELD)->Filter, int16_t(7));
    }

    void leavingAskedToApply_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(mrYes);
        QTest::newRow("No") << int(mrNo);
    }
    void leavingAskedToApply()
    {
        QFETCH(int, answer);
        ShowShown(ctJDGN);
        Page().edTimeOn->setText(QStringLiteral("4000"));
        // The queued answer replies to the question the switch raises.
        user_->answers.push_back(answer);
        QVERIFY(dlg_->ShowChannel(Sample(*appl_, ctDIN), true));
        QVERIFY(dlg_->AskedToApply());
        QCOMPARE(user_->boxes.size(), size_t(1));
        const TChannel* jdgn = Sample(*appl_, ctJDGN);
        // The question names the channel by its display name and offers Yes and No.
        QCOMPARE(user_->boxes[0].Text,
                 "Do you want to apply your changes for channel \"" + jdgn->GetDisplayName() + "\"?");
        QCOMPARE(user_->boxes[0].Kind, mkConfirmation);
        QCOMPARE(user_->boxes[0].Buttons, unsigned(mbYes | mbNo));
        // Yes stores the SPN 4000; No leaves the sample's 190.
        QCOMPARE(jdgn->Spn, answer == mrYes ? 4000u : 190u);
        // Only an applied change marks the application unsaved.
        QCOMPARE(appl_->Saved, answer != mrYes);
        // Either answer moves on to the new channel.
        QCOMPARE(dlg_->CurrentChannelId(), Sample(*appl_, ctDIN)->GetId());
        // Nothing pending: no question.
        QVERIFY(dlg_->ShowChannel(Sample(*appl_, ctELD), true));
        QVERIFY(!dlg_->AskedToApply());
    }

    void closeWithApplyDisabledHidesWithoutAQuestion()
    {
        ShowShown(ctDIN);
        // With nothing pending the editor hides without a question, drops its channel, and the
        // host's hint goes back to "Show channel info".
        QVERIFY(dlg_->CloseEditor());
        QVERIFY(!dlg_->isVisible());
        QVERIFY(user_->boxes.empty());
        QCOMPARE(dlg_->CurrentChannelId(), NoChannelId);
        QCOMPARE(host_->hint, QString("Show channel info"));
    }

    void closeAnsweredNoChangesNothing()
    {
        ShowShown(ctDIN);
        // An edited name makes the close ask.
        Page().edName1->setText(QStringLiteral("Discarded"));
        user_->answers.push_back(mrNo);
        QVERIFY(dlg_->CloseEditor());
        QVERIFY(!dlg_->isVisible());
        QCOMPARE(user_->boxes.size(), size_t(1));
        // The No answer drops the edit; the stored name is the sample's.
        QCOMPARE(Sample(*appl_, ctDIN)->Name1, std::string("Pump pressure \xC3\xA4"));
        QVERIFY(appl_->Saved);
        dlg_->show();
        // Showing again loads from the channel, so the dropped edit is gone and Apply is off.
        QCOMPARE(Page().edName1->text(), QString::fromStdString(Sample(*appl_, ctDIN)->Name1));
        QVERIFY(!dlg_->btnApply()->isEnabled());
    }

    void closeAnsweredYesWithAnInvalidFieldStaysOpen()
    {
        ShowShown(ctELD);
        // "x" is not a number, so applying after a Yes fails.
        Page().edTimeOn->setText(QStringLiteral("x"));
        user_->answers.push_back(mrYes);
        QString message;
        testing::CaptureNextMessageBox(&message);
        // The close fails, shows the validation message and leaves the dialog visible.
        QVERIFY(!dlg_->CloseEditor());
        QCOMPARE(message, QString("Filter [%/s] is not valid."));
        QVERIFY(dlg_->isVisible());
        Page().edTimeOn->setText(QStringLiteral("12"));
        // The next close asks again, so another answer is queued.
        user_->answers.push_back(mrYes);
        QVERIFY(dlg_->CloseEditor());
        QVERIFY(!dlg_->isVisible());
        // With a valid value the Yes applies 12 and the editor closes.
        QCOMPARE(Sample(*appl_, ctELD)->Filter, int16_t(12));
    }

    void closeBoxAsksAndApplies()
    {
        ShowShown(ctDIN);
        Page().edName2->setText(QStringLiteral("Tür"));
        user_->answers.push_back(mrYes);
        // Closing the window asks as well; with Yes it applies the edit and hides.
        QVERIFY(dlg_->close());
        QVERIFY(!dlg_->isVisible());
        // The stored name holds the edit's text as UTF-8 bytes.
        QCOMPARE(Sample(*appl_, ctDIN)->Name2, std::string("T\xC3\xBCr"));
        // An invalid edit keeps the window open.
        ShowShown(ctELD);
        // 1000 is outside the filter's range.
        Page().edTimeOn->setText(QStringLiteral("1000"));
        QString message;
        testing::CaptureNextMessageBox(&message);
        // The close is refused and the range message shown.
        QVERIFY(!dlg_->close());
        QVERIFY(dlg_->isVisible());
        QVERIFY(!message.isEmpty());
    }

    void showingAndHidingSetTheButtonHintAndStorePosition()
    {
        host_->currentChannel = Sample(*appl_, ctEPOS);
        // Showing turns the host's button hint to hiding and shows the host's current channel.
        dlg_->show();
        QCOMPARE(host_->hint, QString("Hide channel info"));
        QCOMPARE(dlg_->CurrentChannelId(), Sample(*appl_, ctEPOS)->GetId());
        dlg_->move(40, 50);
        // Hiding stores the position under ChannelDlg/Top and ChannelDlg/Left and drops the
        // channel.
        dlg_->hide();
        QCOMPARE(host_->hint, QString("Show channel info"));
        QCOMPARE(host_->Settings().value("ChannelDlg/Top").toInt(), 50);
        QCOMPARE(host_->Settings().value("ChannelDlg/Left").toInt(), 40);
        QCOMPARE(dlg_->CurrentChannelId(), NoChannelId);
    }

    void storedPositionComesBackInsideTheDesktop()
    {
        // A stored position far outside any screen.
        host_->Settings().setValue("ChannelDlg/Top", 100000);
        host_->Settings().setValue("ChannelDlg/Left", -100000);
        // A new dialog built after those settings, so its constructor reads the position.
        TChannelDlg dlg(*host_, nullptr, false);
        const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
        // The top-left corner is brought inside the available desktop.
        QVERIFY(desktop.contains(dlg.frameGeometry().topLeft()));
    }

    void j1939OutputTakesItsModulesSenderAddress()
    {
        // The module's sender address now differs from the one the sample carries.
        appl_->FindModule(HvqId)->SenderAddress = 0x31;
        TChannel* jaout = Sample(*appl_, ctJAOUT);
        // Even without the offer, showing a J1939 output writes the module's address into the
        // channel, marks the application unsaved and reports one change.
        QVERIFY(dlg_->ShowChannel(jaout, false));
        QCOMPARE(jaout->GetJ1939SourceAddress(), uint8_t(0x31));
        QVERIFY(!appl_->Saved);
        QCOMPARE(host_->channelsChangedCount, 1);
        // Already equal: nothing is marked.
        appl_->Saved = true;
        // With the address already equal, showing marks nothing.
        QVERIFY(dlg_->ShowChannel(jaout, false));
        QVERIFY(appl_->Saved);
    }

    void positionLiveValueFollowsMeasuring()
    {
        TChannel* epos = Sample(*appl_, ctEPOS);
        // The live value shown is this measured integer, in mV as the label says.
        epos->MeasuredInt = -1234;
        epos->Selected = true;
        QVERIFY(dlg_->ShowChannel(epos, false));
        QVERIFY(!Page().edValue->isHidden());
        QCOMPARE(Page().lblValue->text(), QString("Value [mV]"));
        // While the host is not measuring, the value edit stays empty.
        QCOMPARE(Page().edValue->text(), QString());
        host_->measuring = true;
        // With the host measuring and the channel selected, ShowLiveValue shows the measured
        // value.
        dlg_->ShowLiveValue();
        QCOMPARE(Page().edValue->text(), QString("-1234"));
        epos->Selected = false;
        // A channel no longer selected shows no value.
        dlg_->ShowLiveValue();
        QCOMPARE(Page().edValue->text(), QString());
    }

    void aDeletedChannelIsDropped()
    {
        ShowShown(ctDIN);
        Page().edName1->setText(QStringLiteral("Gone"));
        // The channel is removed while its edit is pending.
        appl_->RemoveChannel(Sample(*appl_, ctDIN));
        QVERIFY(dlg_->CollectPage());
        // The removed channel's edit is dropped: nothing is pending and moving on asks nothing.
        QVERIFY(!dlg_->PendingChanges());
        QVERIFY(dlg_->ShowChannel(Sample(*appl_, ctELD), true));
        QVERIFY(user_->boxes.empty());
    }

    void kindsWithoutPagesShowTheirNames()
    {
        dlg_->show();
        // The DAC has no function page, but its name is still edited on the common page.
        QVERIFY(dlg_->ShowChannel(Sample(*appl_, ctDAC), true));
        QCOMPARE(Page().edName1->text(), QString::fromStdString(Sample(*appl_, ctDAC)->Name1));
        QVERIFY(!TabShown(dlg_->tsFunc()));
        Page().edName1->setText(QStringLiteral("Boom"));
        // Applying writes the name although there is no function page.
        QVERIFY(dlg_->ApplyChanges());
        QCOMPARE(Sample(*appl_, ctDAC)->Name1, std::string("Boom"));
    }

    void unusedKindsCollectWithoutChange()
    {
        dlg_->show();
        // For these kinds the properties notebook is hidden and collecting finds nothing changed.
        for (uint8_t kind : {uint8_t(ctDFIN), uint8_t(ctPCNT)}) {
            QVERIFY(dlg_->ShowChannel(Sample(*appl_, kind), true));
            QVERIFY(dlg_->nbProp()->isHidden());
            QVERIFY(dlg_->CollectPage());
            QVERIFY(!dlg_->PendingChanges());
        }
    }

    void activationMakesItTheActiveToolWindow()
    {
        dlg_->show();
        dlg_->activateWindow();
        // Once the dialog is active, the host's activeToolWindow becomes 1.
        QVERIFY(QTest::qWaitForWindowActive(dlg_.get()));
        QCOMPARE(host_->activeToolWindow, 1);
    }
};

QTEST_MAIN(ChannelDlgTest)
#include "ChannelDlgTest.moc"
