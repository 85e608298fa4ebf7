// The channel editor's pages of the digital output, the interactive and the
// conditional message and the memorizing channel: loading, the collect order
// and ranges, the timing fields by module, the message layouts, the bar
// graphs and applying through the file.

#include "EditorTestHost.h"
#include "MessageBoxDriver.h"
#include "OutputKindSamples.h"

#include "desktop/FileTextFilter.h"
#include "desktop/QtUserInteraction.h"
#include "editors/ChannelDlg.h"
#include "editors/ChannelPicker.h"
#include "editors/FunctionPages.h"
#include "editors/messages/CMSGPropPage.h"
#include "editors/messages/DOUTPropPage.h"
#include "editors/messages/IMSGPropPage.h"
#include "editors/messages/MEMPropPage.h"
#include "model/AnaObject.h"
#include "model/ChannelMsgLayouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::testing;

namespace {

namespace cti = CurrentTableIndex;

// Selects the channel's entry in the picker, then passes the same index to UserChanged, so the
// page runs the step it takes on a user's pick as well as changing the index.
void Choose(TChannelPicker* picker, TChannelId id)
{
    const int index = PickerIndexOf(picker->Items(), id);
    picker->setCurrentIndex(index);
    picker->UserChanged(index);
}

// An HZ2 master alone with a digital output and a state selection.
void FillHz2(TApplInfo& appl)
{
    // The HZ2 module goes in first, then the state selection and the digital output that the HZ2
    // tests show and edit.
    appl.AddModule(MakeModuleId(mtHZ2, 0));
    AddKindChannel(appl, ctSSC, mtHZ2, 1, "Gear");
    TChannel* dout = AddKindChannel(appl, ctDOUT, mtHZ2, 1, "Pump");
    // The table holds soft start 120, peak time 80 and hold value 60, with peak and hold on and
    // soft start off. doutOnHz2ShowsThemBehindTheirBoxes relies on this: the soft start edit stays
    // empty and read-only until its box is clicked, and then shows 120.
    dout->CurrentTable[cti::DoutSoftStart] = 120;
    dout->CurrentTable[cti::DoutPeakTime] = 80;
    dout->CurrentTable[cti::DoutHoldValue] = 60;
    dout->PeakTimeOn = true;
    appl.Saved = true;
}

// Puts one object into the lists of every state.
void AddObjectsInEveryState(TChannel& channel, std::initializer_list<uint8_t> types, TChannelId input)
{
    // For each state from 0 to ChannelStateCount − 1, one object of each given type is added to
    // that state's list. With three types, every state gets one locking object, and
    // appliedSavedAndReopened counts exactly one after the reload.
    for (int state = 0; state < ChannelStateCount; ++state)
        for (uint8_t type : types) {
            auto object = CreateObjectForList(type);
            // Only objects that turn out to be TAnaObject get the input channel; any other type
            // goes into its list as created.
            if (auto* ana = dynamic_cast<TAnaObject*>(object.get()))
                ana->InputChannel = input;
            channel.List(state, type).Objects.push_back(std::move(object));
        }
}

// Reads the edit's own font, which the bold boxes of the message pages set on their row edits.
bool IsBold(const QLineEdit* edit) { return edit->font().bold(); }

// Runs a channel's message layout and notes the slot each text travels in,
// by the text's address in the channel.
struct SlotRecorder {
    // Keyed by the address of each text inside the channel, not by its content, so two texts that
    // hold the same string still get separate entries.
    std::map<const std::string*, int> slotSizes;

    // Below and Reading answer false to every call. Every layout call except Text is accepted and
    // ignored, so running a layout through this recorder keeps only the texts' slots.
    bool Below(uint16_t) const { return false; }
    bool Reading() const { return false; }
    // If the layout passes the same text twice, the later slot overwrites the earlier one.
    void Text(uint16_t, uint16_t slot, const std::string& text) { slotSizes[&text] = slot; }
    template <class T> void U16(uint16_t, const T&) {}
    template <class T> void I16(uint16_t, const T&) {}
    template <class T> void I32(uint16_t, const T&) {}
    void Flag(uint16_t, bool) {}
    void Value(uint16_t, const TValueRec&, bool = false) {}
    void Channel(uint16_t, TChannelId) {}
    void J1939Pair(uint16_t, uint32_t, bool) {}
    void J1939OutputId(uint16_t, uint32_t) {}
    void Lists(uint16_t, std::initializer_list<uint8_t>) {}
    void RequireConstant(const TValueRec&, const char*) {}
    void Clear(const bool&) {}
};

// The slot of the channel's message that carries text (0: none).
int SlotOf(const TChannel& channel, const std::string& text)
{
    // Runs the header and the kind's fields through the recorder, then looks the text up by its
    // address. A text must therefore be a reference into this very channel; a copy is never found
    // and gives 0. For example, a slot of 16 would mean an edit that takes 15 characters, one
    // fewer, as textEditsStopAtTheirSlots expects.
    SlotRecorder recorder;
    channel_layouts::Header(recorder, channel);
    channel_layouts::KindFields(recorder, channel);
    const auto found = recorder.slotSizes.find(&text);
    return found == recorder.slotSizes.end() ? 0 : found->second;
}

} // namespace

// init gives each test a new application filled with the output kinds, a host and a channel
// dialog. Tests show a sample channel, change the page's controls, collect the page into the
// dialog's edit buffer, and then compare the buffer, the controls or the message the collect
// raised. cleanup takes the channel out of the dialog before the dialog, the application and the
// host are destroyed, in that order.
class MessagePagesTest : public QObject {
    Q_OBJECT

private:
    // The current application for most tests. Some tests make a local one current for a while and
    // switch back to this one before the local one goes out of scope.
    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<TestEditorHost> host_;
    std::unique_ptr<TChannelDlg> dlg_;
    // Holds the files that the apply, save and reload tests write and then load again.
    QTemporaryDir dir_;

    // These accessors dereference the dialog's pages without a check, so they are only usable
    // after init has made dlg_.
    TDOUTPropPage& Dout() { return *dlg_->DOUTPage(); }
    TIMSGPropPage& Imsg() { return *dlg_->IMSGPage(); }
    TCMSGPropPage& Cmsg() { return *dlg_->CMSGPage(); }
    TMEMPropPage& Mem() { return *dlg_->MEMPage(); }
    // The dialog's edit buffer, which CollectPage fills. The application's channel changes only on
    // ApplyChanges, as cmsgBarGraphFlagChangesAtOnce checks.
    TChannel& Buffer() { return dlg_->EditBuffer(); }
    // Always looks the id up in appl_, so it still names appl_'s channels while another
    // application is current. The reload tests depend on the saved file keeping those ids.
    TChannelId Id(uint8_t kind) { return OutputSample(*appl_, kind)->GetId(); }

    // Sets the host's current channel before the dialog shows it, and shows the dialog only if it
    // is not visible yet. A failing QVERIFY here records the failure and leaves this helper.
    void ShowChannel(TChannel* channel)
    {
        host_->currentChannel = channel;
        if (!dlg_->isVisible())
            dlg_->show();
        QVERIFY(dlg_->ShowChannel(channel, false));
    }
    // Defaults to the sample channel on the HVQ module, the module added by the test application.
    void Show(uint8_t kind, uint8_t moduleType = mtHVQ) { ShowChannel(OutputSample(*appl_, kind, moduleType)); }

    // The capture is armed before CollectPage, so any box the collect raises ends up in message;
    // processEvents then runs what the collect posted. A failed collect with no box returns a
    // placeholder text, so it never compares equal to the empty string that stands for acceptance.
    QString Collect()
    {
        QString message;
        CaptureNextMessageBox(&message);
        const bool ok = dlg_->CollectPage();
        QCoreApplication::processEvents();
        if (ok)
            return {};
        return message.isEmpty() ? QStringLiteral("<failed without a message>") : message;
    }

    // One row of a collect table: the name shown on failure, the edit made on the freshly shown
    // page, and the message expected from Collect.
    struct Case {
        const char* what;
        std::function<void()> edit;
        QString message; // empty: accepted
    };
    // For each case, calls show, then the case's edit, then Collect, and fails with the case's
    // name and the message it actually got.
    void RunCases(const std::function<void()>& show, const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            show();
            c.edit();
            const QString message = Collect();
            QVERIFY2(message == c.message, qPrintable(QString::fromLatin1(c.what) + QStringLiteral(": ") + message));
        }
    }

    // Shows the HZ2 application's digital output; the test application comes back at cleanup.
    TChannel* ShowHz2Dout(TApplInfo& hz2)
    {
        // Fills the caller's application and makes it current, so OutputSample and the dialog work
        // on it; the caller's object must stay alive while the dialog shows its channel.
        FillHz2(hz2);
        SetCurrentApplInfo(&hz2);
        TChannel* dout = OutputSample(hz2, ctDOUT, mtHZ2);
        ShowChannel(dout);
        return dout;
    }

    // Sets up the application's conditional message with text and channel, a right part, both bar
    // graphs, VIN on the left and FIN on the right. Bar limits count 256 per shown unit: 256 shows
    // as "1.00", 2560 as "10.00", 512 as "2.00" and −512 as "−2.00".
    void MakeCmsgWithChannels()
    {
        TChannel* cmsg = OutputSample(*appl_, ctCMSG);
        cmsg->TextOnly = false;
        cmsg->RightPart = true;
        cmsg->BarGraph = true;
        cmsg->RightBarGraph = true;
        cmsg->ChannelRef1 = Id(ctVIN);
        cmsg->ChannelRef2 = Id(ctFIN);
        cmsg->LeftBarMin = 256;
        cmsg->LeftBarMax = 2560;
        cmsg->RightBarMin = -512;
        cmsg->RightBarMax = 512;
        // Each text holds its own index, so a test can tell which slot an edit shows:
        // edCMSGText2Lang2 shows "Row 7".
        for (size_t i = 0; i < cmsg->Texts.size(); ++i)
            cmsg->Texts[i] = "Row " + std::to_string(i);
    }

private slots:
    // Installed once, before any dialog is made.
    void initTestCase() { InstallQtUserInteraction(); }
    void init()
    {
        // The application is filled and made current before the host and the dialog are created.
        appl_ = std::make_unique<TApplInfo>();
        FillOutputKinds(*appl_);
        SetCurrentApplInfo(appl_.get());
        host_ = std::make_unique<TestEditorHost>();
        dlg_ = std::make_unique<TChannelDlg>(*host_, nullptr, false);
    }
    void cleanup()
    {
        // The dialog lets go of its channel before anything is destroyed, and the current
        // application is cleared before appl_ goes away.
        if (dlg_)
            dlg_->ShowChannel(nullptr, false);
        dlg_.reset();
        SetCurrentApplInfo(nullptr);
        appl_.reset();
        host_.reset();
    }

    // On a GJA module, soft start, peak and hold, their edits and a unit label are hidden while
    // delay on stays visible. An untouched page collects without a message and leaves no pending
    // change.
    void doutOnGjaHidesSoftStartAndPeakAndHold()
    {
        Show(ctDOUT, mtGJA);
        // The property and function notebooks are checked by object name to be showing the digital
        // output's pages.
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("DOUTProp"));
        QCOMPARE(dlg_->nbFunc()->currentWidget()->objectName(), QStringLiteral("DOUTFunc"));
        for (QWidget* control : std::initializer_list<QWidget*>{Dout().cbDOUTSoftStart, Dout().edDOUTSoftStart,
                                                               Dout().cbDOUTPeakAndHold, Dout().edDOUTPeakTime,
                                                               Dout().edDOUTHoldValue, Dout().lblDOUTUnit5})
            QVERIFY2(control->isHidden(), qPrintable(control->objectName()));
        QVERIFY(!Dout().edDOUTDelayOn->isHidden());
        QCOMPARE(Collect(), QString());
        QVERIFY(!dlg_->PendingChanges());
    }

    // On the HZ2, each field sits behind its box. A box that is off leaves its edit empty and
    // read-only; clicking it turns on Apply and fills the edit with the stored value, here soft
    // start 120. Unchecking peak and hold empties its edit and disables the unit label.
    void doutOnHz2ShowsThemBehindTheirBoxes()
    {
        TApplInfo hz2;
        ShowHz2Dout(hz2);
        QVERIFY(!Dout().cbDOUTSoftStart->isHidden());
        QVERIFY(!Dout().edDOUTHoldValue->isHidden());
        QVERIFY(!Dout().cbDOUTSoftStart->isChecked());
        QVERIFY(Dout().edDOUTSoftStart->isReadOnly());
        QCOMPARE(Dout().edDOUTSoftStart->text(), QString());
        QVERIFY(Dout().cbDOUTPeakAndHold->isChecked());
        QCOMPARE(Dout().edDOUTPeakTime->text(), QStringLiteral("80"));
        QCOMPARE(Dout().edDOUTHoldValue->text(), QStringLiteral("60"));
        Dout().cbDOUTSoftStart->click();
        QVERIFY(dlg_->btnApply()->isEnabled());
        QCOMPARE(Dout().edDOUTSoftStart->text(), QStringLiteral("120"));
        QVERIFY(!Dout().edDOUTSoftStart->isReadOnly());
        Dout().cbDOUTPeakAndHold->click();
        QCOMPARE(Dout().edDOUTPeakTime->text(), QString());
        QVERIFY(!Dout().lblDOUTUnit5->isEnabled());
        QCOMPARE(Collect(), QString());
        // After the collect, the buffer's flags follow the boxes.
        QVERIFY(Buffer().SoftStartOn);
        QVERIFY(!Buffer().PeakTimeOn);
        // Switched off, the values stay.
        QCOMPARE(Buffer().CurrentTable[cti::DoutHoldValue], int16_t(60));
    }

    // Each message names the field's label as the page shows it, punctuation and ampersand
    // included. The hold value ranges over 0 to 100 and the timings over 0 to 32000; the last case
    // shows that 100, the top of its range, is accepted.
    void doutCollectTable()
    {
        TApplInfo hz2;
        RunCases([&] { ShowHz2Dout(hz2); },
                 {
                     {"hold too big", [this] { Dout().edDOUTHoldValue->setText("101"); },
                      QStringLiteral("Hold value is out of range. Must be within the range 0 - 100.")},
                     {"delay off", [this] { Dout().edDOUTDelayOff->setText("x"); },
                      QStringLiteral("Delay. off is not valid.")},
                     {"delay on", [this] { Dout().edDOUTDelayOn->setText("32001"); },
                      QStringLiteral("Delay, on is out of range. Must be within the range 0 - 32000.")},
                     {"soft start", [this] { Dout().cbDOUTSoftStart->click(), Dout().edDOUTSoftStart->setText("-1"); },
                      QStringLiteral("&Soft start is out of range. Must be within the range 0 - 32000.")},
                     {"peak time", [this] { Dout().edDOUTPeakTime->setText("32001"); },
                      QStringLiteral("Peak time is out of range. Must be within the range 0 - 32000.")},
                     {"hold at the top", [this] { Dout().edDOUTHoldValue->setText("100"); }, {}},
                 });
    }

    // A module without soft start and peak and hold keeps them as stored: a
    // field the user cannot see does not hold up the collect.
    void doutHiddenTimingsAreKeptUnchecked()
    {
        // A hold value of 150 lies outside the 0 to 100 that the HZ2 table rejects above, yet on
        // GJA the field is hidden, so the collect passes and keeps 150 along with the peak flag.
        TChannel* dout = OutputSample(*appl_, ctDOUT, mtGJA);
        dout->PeakTimeOn = true;
        dout->CurrentTable[cti::DoutHoldValue] = 150;
        Show(ctDOUT, mtGJA);
        Dout().edDOUTDelayOn->setText("40");
        QCOMPARE(Collect(), QString());
        QVERIFY(Buffer().PeakTimeOn);
        QCOMPARE(Buffer().CurrentTable[cti::DoutHoldValue], int16_t(150));
        // The visible delay on is still read from its edit.
        QCOMPARE(Buffer().DelayOn, int16_t(40));
    }

    // With "Line i" in each slot, the edits map to the text indexes: Text11 shows 1, Text22 shows
    // 5, 2F3 shows 13.
    void imsgTextAndChannelWithNothingChosen()
    {
        TChannel* imsg = OutputSample(*appl_, ctIMSG);
        for (size_t i = 0; i < imsg->Texts.size(); ++i)
            imsg->Texts[i] = "Line " + std::to_string(i);
        Show(ctIMSG);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("IMSGProp"));
        QVERIFY(Imsg().rbIMSGTextOnly->isChecked());
        QCOMPARE(Imsg().edIMSGText11->text(), QStringLiteral("Line 1"));
        QCOMPARE(Imsg().edIMSGText22->text(), QStringLiteral("Line 5"));
        QCOMPARE(Imsg().edIMSG2F3->text(), QStringLiteral("Line 13"));
        QVERIFY(!Imsg().cbIMSGChannel->isEnabled());
        Imsg().edIMSGText11->setText("Typed");
        // Switching to text and channel empties and locks the rows 11, 12, 21 and 22 but leaves
        // row 10 open, and enables the channel picker with nothing chosen (index −1).
        Imsg().rbIMSGTextAndChannel->click();
        for (QLineEdit* row : {Imsg().edIMSGText11, Imsg().edIMSGText12, Imsg().edIMSGText21, Imsg().edIMSGText22}) {
            QVERIFY(row->isReadOnly());
            QCOMPARE(row->text(), QString());
        }
        QVERIFY(!Imsg().edIMSGText10->isReadOnly());
        QVERIFY(Imsg().cbIMSGChannel->isEnabled());
        QCOMPARE(Imsg().cbIMSGChannel->currentIndex(), -1);
        Imsg().edIMSG1F1->setText("Yes");
        // A collect with no channel chosen is accepted and stores NoChannelId. The locked rows
        // keep their stored texts, so the "Typed" put into row 11 before the switch does not reach
        // Texts[1].
        QCOMPARE(Collect(), QString());
        QVERIFY(!Buffer().TextOnly);
        QCOMPARE(Buffer().ChannelRef1, NoChannelId);
        QCOMPARE(Buffer().Texts[1], std::string("Line 1"));
        QCOMPARE(Buffer().Texts[5], std::string("Line 5"));
        // edIMSG1F1 stores into Texts[8].
        QCOMPARE(Buffer().Texts[8], std::string("Yes"));
        // Back to text only: the stored rows come back.
        Imsg().rbIMSGTextOnly->click();
        QCOMPARE(Imsg().edIMSGText11->text(), QStringLiteral("Line 1"));
        QVERIFY(!Imsg().cbIMSGChannel->isEnabled());
    }

    // The picker's tooltip follows its current text. Index 0 is a heading, which the collect
    // rejects with "Channel does not exist."; after a real channel is chosen, the collect stores
    // it.
    void imsgChannelAndHeading()
    {
        TChannel* imsg = OutputSample(*appl_, ctIMSG);
        imsg->TextOnly = false;
        imsg->ChannelRef1 = Id(ctVIN);
        Show(ctIMSG);
        QCOMPARE(Imsg().cbIMSGChannel->SelectedChannel(), Id(ctVIN));
        QCOMPARE(Imsg().cbIMSGChannel->toolTip(), Imsg().cbIMSGChannel->currentText());
        Imsg().cbIMSGChannel->SelectIndex(0);
        QCOMPARE(Collect(), QStringLiteral("Channel does not exist."));
        Choose(Imsg().cbIMSGChannel, Id(ctMEM));
        QCOMPARE(Collect(), QString());
        QCOMPARE(Buffer().ChannelRef1, Id(ctMEM));
    }

    // Bold text changes the font only: the rows keep what was typed.
    void imsgBoldKeepsWhatIsTyped()
    {
        // The bold box makes every edit in RowEdits bold but not the F key edit, keeps the typed
        // text, and turns on Apply before any collect.
        Show(ctIMSG);
        QVERIFY(!IsBold(Imsg().edIMSGText10));
        Imsg().edIMSGText12->setText("Typed");
        Imsg().cbIMSGBold->click();
        QVERIFY(dlg_->btnApply()->isEnabled());
        for (QLineEdit* row : Imsg().RowEdits())
            QVERIFY(IsBold(row));
        QVERIFY(!IsBold(Imsg().edIMSG1F1));
        QCOMPARE(Imsg().edIMSGText12->text(), QStringLiteral("Typed"));
        QCOMPARE(Collect(), QString());
        QVERIFY(Buffer().BoldText);
        QCOMPARE(Buffer().Texts[2], std::string("Typed"));
    }

    // Loading shows the buffer unchanged: the layout's radio button, the channels, the dual box,
    // texts by index and bar limits divided by 256. Row 11 is read-only in this layout. Collecting
    // without an edit leaves no pending change.
    void cmsgPageShowsTheBuffer()
    {
        MakeCmsgWithChannels();
        Show(ctCMSG);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("CMSGProp"));
        QVERIFY(Cmsg().rbCMSGTextAndChannel->isChecked());
        QVERIFY(Cmsg().cbCMSGShowAlways->isChecked());
        QCOMPARE(Cmsg().cbCMSGLChannel->SelectedChannel(), Id(ctVIN));
        QCOMPARE(Cmsg().cbCMSGRChannel->SelectedChannel(), Id(ctFIN));
        QVERIFY(Cmsg().cbCMSGDual->isChecked());
        QCOMPARE(Cmsg().edCMSGText2Lang2->text(), QStringLiteral("Row 7"));
        QCOMPARE(Cmsg().edCMSGMinL->text(), QStringLiteral("1.00"));
        QCOMPARE(Cmsg().edCMSGMaxR->text(), QStringLiteral("2.00"));
        QVERIFY(Cmsg().edCMSGText11->isReadOnly());
        QCOMPARE(Collect(), QString());
        QVERIFY(!dlg_->PendingChanges());
    }

    // Text only disables and clears the bar graph and dual boxes, empties and locks the bar limits
    // and the right texts, and clears both pickers, while the rows stay open. The collect keeps
    // ChannelRef1. Switching back refills the page from the buffer: VIN, the left bar graph
    // checked, and 2560 shown as "10.00".
    void cmsgSwitchedToTextOnlyLocksBarGraphsAndTheRightPart()
    {
        MakeCmsgWithChannels();
        Show(ctCMSG);
        Cmsg().rbCMSGTextOnly->click();
        for (QCheckBox* box : {Cmsg().cbCMSGBarGraphL, Cmsg().cbCMSGBarGraphR, Cmsg().cbCMSGDual}) {
            QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        }
        for (QLineEdit* edit : {Cmsg().edCMSGMinL, Cmsg().edCMSGMaxL, Cmsg().edCMSGMinR, Cmsg().edCMSGMaxR,
                                Cmsg().edCMSGText2Lang1, Cmsg().edCMSGText2Lang2}) {
            QVERIFY2(edit->isReadOnly(), qPrintable(edit->objectName()));
            QCOMPARE(edit->text(), QString());
        }
        for (TChannelPicker* picker : {Cmsg().cbCMSGLChannel, Cmsg().cbCMSGRChannel}) {
            QVERIFY(!picker->isEnabled());
            QCOMPARE(picker->currentIndex(), -1);
        }
        QCOMPARE(Cmsg().edCMSGText12->text(), QStringLiteral("Row 2"));
        QVERIFY(!Cmsg().edCMSGText12->isReadOnly());
        QCOMPARE(Collect(), QString());
        QVERIFY(Buffer().TextOnly);
        QVERIFY(!Buffer().RightPart);
        // The channels stay in the buffer for the day the layout comes back.
        QCOMPARE(Buffer().ChannelRef1, Id(ctVIN));
        Cmsg().rbCMSGTextAndChannel->click();
        QCOMPARE(Cmsg().cbCMSGLChannel->SelectedChannel(), Id(ctVIN));
        QVERIFY(Cmsg().cbCMSGBarGraphL->isChecked());
        QCOMPARE(Cmsg().edCMSGMaxL->text(), QStringLiteral("10.00"));
    }

    // With dual off, the right picker and the right bar graph are disabled and the right text is
    // empty. The collect ignores what is put there, even an invalid "x", so Texts[6], ChannelRef2
    // and RightBarMin keep their stored values.
    void cmsgDualOffIgnoresTheRightPart()
    {
        MakeCmsgWithChannels();
        OutputSample(*appl_, ctCMSG)->RightPart = false;
        Show(ctCMSG);
        QVERIFY(!Cmsg().cbCMSGDual->isChecked());
        QVERIFY(Cmsg().cbCMSGDual->isEnabled());
        QVERIFY(!Cmsg().cbCMSGRChannel->isEnabled());
        QVERIFY(!Cmsg().cbCMSGBarGraphR->isEnabled());
        QCOMPARE(Cmsg().edCMSGText2Lang1->text(), QString());
        // Whatever the right part holds is not read.
        Cmsg().edCMSGText2Lang1->setText("Ignored");
        Cmsg().cbCMSGRChannel->SelectIndex(0);
        Cmsg().edCMSGMinR->setText("x");
        QCOMPARE(Collect(), QString());
        QCOMPARE(Buffer().Texts[6], std::string("Row 6"));
        QCOMPARE(Buffer().ChannelRef2, Id(ctFIN));
        QCOMPARE(Buffer().RightBarMin, -512);
    }

    // Dual off and on again refills the right part from the stored values, not from what was
    // typed: "Row 6", FIN, the right bar graph checked, and −512 shown as "−2.00".
    void cmsgDualOffAndOnShowsTheStoredRightTexts()
    {
        MakeCmsgWithChannels();
        Show(ctCMSG);
        Cmsg().edCMSGText2Lang1->setText("Typed");
        Cmsg().cbCMSGDual->click();
        QCOMPARE(Cmsg().edCMSGText2Lang1->text(), QString());
        QVERIFY(Cmsg().edCMSGText2Lang1->isReadOnly());
        QVERIFY(!Cmsg().cbCMSGBarGraphR->isChecked());
        Cmsg().cbCMSGDual->click();
        QCOMPARE(Cmsg().edCMSGText2Lang1->text(), QStringLiteral("Row 6"));
        QVERIFY(!Cmsg().edCMSGText2Lang1->isReadOnly());
        QCOMPARE(Cmsg().cbCMSGRChannel->SelectedChannel(), Id(ctFIN));
        QVERIFY(Cmsg().cbCMSGBarGraphR->isChecked());
        QCOMPARE(Cmsg().edCMSGMinR->text(), QStringLiteral("-2.00"));
    }

    // A bar graph box writes its flag into the buffer at once, with no collect, and turns on
    // Apply; turning it back on refills the limit from the buffer. The bold box also makes the
    // right texts bold.
    void cmsgBarGraphFlagChangesAtOnce()
    {
        MakeCmsgWithChannels();
        Show(ctCMSG);
        Cmsg().cbCMSGBarGraphL->click();
        QVERIFY(!Buffer().BarGraph);
        QVERIFY(dlg_->btnApply()->isEnabled());
        QVERIFY(Cmsg().edCMSGMinL->isReadOnly());
        QCOMPARE(Cmsg().edCMSGMinL->text(), QString());
        Cmsg().cbCMSGBarGraphR->click();
        QVERIFY(!Buffer().RightBarGraph);
        Cmsg().cbCMSGBarGraphL->click();
        QVERIFY(Buffer().BarGraph);
        QCOMPARE(Cmsg().edCMSGMinL->text(), QStringLiteral("1.00"));
        // The application's channel is untouched until Apply.
        QVERIFY(OutputSample(*appl_, ctCMSG)->RightBarGraph);
        Cmsg().cbCMSGBold->click();
        QVERIFY(IsBold(Cmsg().edCMSGText2Lang2));
        QVERIFY(IsBold(Cmsg().edCMSGText21));
    }

    // Headings on either side are rejected. A left minimum of −32000.01 falls below the −32000.00
    // to 32000.00 range. A minimum above its maximum and an empty picker are both accepted.
    void cmsgCollectTable()
    {
        MakeCmsgWithChannels();
        RunCases([this] { Show(ctCMSG); },
                 {
                     {"left heading", [this] { Cmsg().cbCMSGLChannel->SelectIndex(0); },
                      QStringLiteral("Channel does not exist.")},
                     {"right heading", [this] { Cmsg().cbCMSGRChannel->SelectIndex(0); },
                      QStringLiteral("Channel does not exist.")},
                     {"left min too low", [this] { Cmsg().edCMSGMinL->setText("-32000.01"); },
                      QStringLiteral(
                          "Graph min, left is out of range. Must be within the range -32000.00 - 32000.00.")},
                     {"right max not a number", [this] { Cmsg().edCMSGMaxR->setText("high"); },
                      QStringLiteral("Graph max, right is not valid.")},
                     {"delay off", [this] { Cmsg().edCMSGDelayOff->setText("32001"); },
                      QStringLiteral("Delay. off is out of range. Must be within the range 0 - 32000.")},
                     {"min above max", [this] { Cmsg().edCMSGMinL->setText("50"), Cmsg().edCMSGMaxL->setText("-50"); },
                      {}},
                     {"nothing chosen", [this] { Cmsg().cbCMSGLChannel->SelectIndex(-1); }, {}},
                 });
        // The buffer now holds the last case's collect, where the cleared left picker stored
        // NoChannelId.
        QCOMPARE(Buffer().ChannelRef1, NoChannelId);
    }

    // Every text edit of the message and state-selection pages stops typing
    // at what the channel message's slot for its text carries, less the
    // terminating zero.
    void textEditsStopAtTheirSlots()
    {
        // One edit to check: the kind shown, the layout, how to reach the edit, and how to reach
        // the channel text it stores into. That text comes back by reference, so SlotOf can find
        // it by address.
        struct Row {
            const char* what;
            uint8_t kind;
            bool textOnly;
            std::function<QLineEdit*()> edit;
            std::function<const std::string&(const TChannel&)> text;
        };
        // Builds an accessor for Texts[i]. In the rows below, indexes 0 to 5 are the message rows,
        // 6 and 7 the right texts, and 8 to 13 the F key texts.
        const auto texts = [](size_t i) { return [i](const TChannel& c) -> const std::string& { return c.Texts[i]; }; };
        const std::vector<Row> rows = {
            {"IMSG name 1", ctIMSG, true, [this] { return Imsg().edName1; }, [](const TChannel& c) -> const std::string& { return c.Name1; }},
            {"IMSG row 1, language 1", ctIMSG, true, [this] { return Imsg().edIMSGText10; }, texts(0)},
            {"IMSG row 2, language 1", ctIMSG, true, [this] { return Imsg().edIMSGText11; }, texts(1)},
            {"IMSG row 3, language 1", ctIMSG, true, [this] { return Imsg().edIMSGText12; }, texts(2)},
            {"IMSG row 1, language 2", ctIMSG, true, [this] { return Imsg().edIMSGText20; }, texts(3)},
            {"IMSG row 2, language 2", ctIMSG, true, [this] { return Imsg().edIMSGText21; }, texts(4)},
            {"IMSG row 3, language 2", ctIMSG, true, [this] { return Imsg().edIMSGText22; }, texts(5)},
            {"IMSG F1, language 1", ctIMSG, true, [this] { return Imsg().edIMSG1F1; }, texts(8)},
            {"IMSG F2, language 1", ctIMSG, true, [this] { return Imsg().edIMSG1F2; }, texts(9)},
            {"IMSG F3, language 1", ctIMSG, true, [this] { return Imsg().edIMSG1F3; }, texts(10)},
            {"IMSG F1, language 2", ctIMSG, true, [this] { return Imsg().edIMSG2F1; }, texts(11)},
            {"IMSG F2, language 2", ctIMSG, true, [this] { return Imsg().edIMSG2F2; }, texts(12)},
            {"IMSG F3, language 2", ctIMSG, true, [this] { return Imsg().edIMSG2F3; }, texts(13)},
            {"CMSG row 1, language 1", ctCMSG, true, [this] { return Cmsg().edCMSGText10; }, texts(0)},
            {"CMSG row 2, language 1", ctCMSG, true, [this] { return Cmsg().edCMSGText11; }, texts(1)},
            {"CMSG row 3, language 1", ctCMSG, true, [this] { return Cmsg().edCMSGText12; }, texts(2)},
            {"CMSG row 1, language 2", ctCMSG, true, [this] { return Cmsg().edCMSGText20; }, texts(3)},
            {"CMSG row 2, language 2", ctCMSG, true, [this] { return Cmsg().edCMSGText21; }, texts(4)},
            {"CMSG row 3, language 2", ctCMSG, true, [this] { return Cmsg().edCMSGText22; }, texts(5)},
            {"CMSG right text, language 1", ctCMSG, false, [this] { return Cmsg().edCMSGText2Lang1; }, texts(6)},
            {"CMSG right text, language 2", ctCMSG, false, [this] { return Cmsg().edCMSGText2Lang2; }, texts(7)},
            {"SSC state name", ctSSC, true, [this] { return dlg_->SSCFuncPage()->edStateName; },
             [](const TChannel& c) -> const std::string& { return c.StateNames[0]; }},
        };
        for (const Row& row : rows) {
            // The layout is set on the application's channel before SlotOf, so the slot lookup and
            // the page shown next both use that layout.
            TChannel* channel = OutputSample(*appl_, row.kind);
            channel->TextOnly = row.textOnly;
            channel->RightPart = !row.textOnly;
            // The slot comes from the application's channel; the buffer is later compared with
            // slot − 1 characters.
            const int slot = SlotOf(*channel, row.text(*channel));
            QVERIFY2(slot > 0, row.what);
            ShowChannel(channel);
            // The right part's texts are open with "Dual channels" on.
            if (row.kind == ctCMSG && !row.textOnly)
                QVERIFY(Cmsg().cbCMSGDual->isChecked());
            // The state name edit lives on the function tab, which is brought forward before the
            // edit is used.
            if (row.kind == ctSSC)
                dlg_->PageControl()->setCurrentWidget(dlg_->tsFunc());
            QLineEdit* edit = row.edit();
            QVERIFY2(!edit->isReadOnly(), row.what);
            // Clears the edit and types 40 characters. Only slot − 1 of them stay, for example 15
            // for a slot of 16, and no tooltip appears because the text fits.
            edit->clear();
            QTest::keyClicks(edit, QString(40, QLatin1Char('t')));
            QVERIFY2(edit->text() == QString(slot - 1, QLatin1Char('t')), row.what);
            QVERIFY2(edit->toolTip().isEmpty(), row.what);
            // The collect stores exactly what stayed in the edit.
            QVERIFY(dlg_->CollectPage());
            QVERIFY2(row.text(Buffer()) == std::string(static_cast<size_t>(slot - 1), 't'), row.what);
        }
    }

    // A text longer than its slot, stored in a file, is shown whole and is no
    // change; the edit tells what reaches the master, and typing adds nothing.
    void aStoredLongerTextIsShownWholeWithoutAChange()
    {
        // "Transport position" has 18 characters and the state name takes 15. The tooltip quotes
        // the first 15, "Transport posit", as what reaches the master. Showing and collecting
        // leave no pending change, and typing in the middle adds nothing.
        TChannel* ssc = OutputSample(*appl_, ctSSC);
        ssc->StateNames[0] = "Transport position";
        TChannel* imsg = OutputSample(*appl_, ctIMSG);
        imsg->Texts[9] = "Hydraulics";
        imsg->Texts[0] = "Oil temperature above the limit!";

        ShowChannel(ssc);
        QLineEdit* state = dlg_->SSCFuncPage()->edStateName;
        QCOMPARE(state->text(), QString("Transport position"));
        QVERIFY(state->toolTip().contains(QStringLiteral("\"Transport posit\"")));
        QVERIFY(dlg_->CollectPage());
        QVERIFY(!dlg_->PendingChanges());
        state->setCursorPosition(9);
        QTest::keyClicks(state, QStringLiteral("x"));
        QCOMPARE(state->text(), QString("Transport position"));
        // Shortened to what fits, the text loses its remark.
        state->setText(QStringLiteral("Transport"));
        QVERIFY(state->toolTip().isEmpty());
        QCOMPARE(FileTextMaxLength(state), 15);
        QVERIFY(dlg_->CollectPage());
        QVERIFY(dlg_->PendingChanges());

        ShowChannel(imsg);
        QCOMPARE(Imsg().edIMSG1F2->text(), QString("Hydraulics"));
        // "Hydraulics" has 10 characters and the tooltip quotes 9, "Hydraulic", the part its slot
        // carries.
        QVERIFY(Imsg().edIMSG1F2->toolTip().contains(QStringLiteral("\"Hydraulic\"")));
        QCOMPARE(Imsg().edIMSGText10->text(), QString("Oil temperature above the limit!"));
        QVERIFY(dlg_->CollectPage());
        QVERIFY(!dlg_->PendingChanges());
        // Deleting from it lowers the limit with it.
        Imsg().edIMSGText10->end(false);
        QTest::keyClick(Imsg().edIMSGText10, Qt::Key_Backspace);
        QTest::keyClick(Imsg().edIMSGText10, Qt::Key_Backspace);
        QTest::keyClicks(Imsg().edIMSGText10, QStringLiteral("?!"));
        QCOMPARE(Imsg().edIMSGText10->text(), QString("Oil temperature above the limi?"));
    }

    // The input picker shows the stored ChannelRef2, and replace is the action on load. A heading
    // stores NoChannelId. The add button, the store box and the reset box set ActionAdd,
    // StoreValue and Adjustable[0].
    void memPage()
    {
        OutputSample(*appl_, ctMEM)->ChannelRef2 = Id(ctVIN);
        Show(ctMEM);
        QCOMPARE(dlg_->nbProp()->currentWidget()->objectName(), QStringLiteral("MEMProp"));
        QCOMPARE(Mem().cbMEMInput->SelectedChannel(), Id(ctVIN));
        QVERIFY(Mem().rbMEMReplace->isChecked());
        QCOMPARE(Collect(), QString());
        QVERIFY(!dlg_->PendingChanges());
        // A kind heading stores no channel.
        Mem().cbMEMInput->SelectIndex(0);
        Mem().rbMEMAdd->click();
        Mem().cbMEMStore->click();
        Mem().cbMEMReset->click();
        QVERIFY(dlg_->btnApply()->isEnabled());
        QCOMPARE(Collect(), QString());
        QCOMPARE(Buffer().ChannelRef2, NoChannelId);
        QVERIFY(Buffer().ActionAdd);
        QVERIFY(Buffer().StoreValue);
        QVERIFY(Buffer().Adjustable[0]);
    }

    // The kinds applied, saved and reopened; the digital output and the
    // E-Gas output with objects in several states.
    void appliedSavedAndReopened()
    {
        // The digital output's objects get no input channel, while the E-Gas output's objects that
        // take one get VIN. Both use the state selection as the channel of their states.
        MakeCmsgWithChannels();
        TChannel* dout = OutputSample(*appl_, ctDOUT);
        dout->MultiState = true;
        dout->ChannelRef2 = Id(ctSSC);
        AddObjectsInEveryState(*dout, {oltActivating, oltBlocking, oltLocking}, NoChannelId);
        TChannel* egas = OutputSample(*appl_, ctEGAS);
        egas->MultiState = true;
        egas->ChannelRef2 = Id(ctSSC);
        AddObjectsInEveryState(*egas, {oltControllingPos, oltLimitingPos, oltLocking}, Id(ctVIN));

        // Each page is edited and applied in turn; ApplyChanges writes into appl_'s channel.
        Show(ctCMSG);
        Cmsg().edCMSGText2Lang1->setText("Speed");
        Choose(Cmsg().cbCMSGRChannel, Id(ctMEM));
        // Stored as 300 × 256 = 76800, as checked after the reload.
        Cmsg().edCMSGMaxR->setText("300");
        Cmsg().cbCMSGShowAlways->click();
        QVERIFY(dlg_->ApplyChanges());
        Show(ctIMSG);
        Imsg().rbIMSGTextAndChannel->click();
        Choose(Imsg().cbIMSGChannel, Id(ctVIN));
        Imsg().edIMSG2F2->setText("Nein");
        QVERIFY(dlg_->ApplyChanges());
        Show(ctMEM);
        Choose(Mem().cbMEMInput, Id(ctFIN));
        Mem().rbMEMAdd->click();
        QVERIFY(dlg_->ApplyChanges());
        // State 2 is picked through the function combo, and activated is emitted as a user's
        // choice would emit it. The lock group's other radio button is then clicked, so state 2's
        // locking list combines differently from state 1's, as checked after the reload.
        for (uint8_t kind : {ctDOUT, ctEGAS}) {
            Show(kind);
            TStateControls& state = kind == ctDOUT ? dlg_->DOUTFuncPage()->State : dlg_->COUTFuncPage()->State;
            state.cbFunc->setCurrentIndex(2);
            emit state.cbFunc->activated(2);
            QCOMPARE(dlg_->CurrentState(), 2);
            const TObjectListGroup& group = kind == ctDOUT ? dlg_->DOUTFuncPage()->Lock : dlg_->COUTFuncPage()->LockP;
            (group.rb1->isChecked() ? group.rb0 : group.rb1)->click();
            // Applied together with the state change, so the delay's 900 is read back from the
            // application.
            if (kind == ctDOUT)
                Dout().edDOUTDelayOff->setText("900");
            QVERIFY(dlg_->ApplyChanges());
        }
        // Applying clears the application's saved flag.
        QVERIFY(!appl_->Saved);
        QCOMPARE(OutputSample(*appl_, ctDOUT)->DelayOff, int16_t(900));

        // The file is written and loaded into a fresh application. Each reloaded channel is passed
        // to Verify together with the channel that was applied.
        const QString path = dir_.filePath(QStringLiteral("messages.idt"));
        appl_->SaveToFile(path.toStdString());
        TApplInfo reloaded;
        reloaded.LoadFromFile(path.toStdString(), false);
        for (uint8_t kind : {ctCMSG, ctIMSG, ctMEM, ctDOUT, ctEGAS})
            reloaded.FindChannel(Id(kind))->Verify(*OutputSample(*appl_, kind), true);
        const TChannel* cmsg = reloaded.FindChannel(Id(ctCMSG));
        QCOMPARE(cmsg->Texts[6], std::string("Speed"));
        QCOMPARE(cmsg->ChannelRef2, Id(ctMEM));
        // The 300 typed into the page comes back as 300 × 256.
        QCOMPARE(cmsg->RightBarMax, 300 * 256);
        QVERIFY(!cmsg->ShowAlways);
        const TChannel* imsg = reloaded.FindChannel(Id(ctIMSG));
        QVERIFY(!imsg->TextOnly);
        QCOMPARE(imsg->ChannelRef1, Id(ctVIN));
        QCOMPARE(imsg->Texts[12], std::string("Nein"));
        QVERIFY(reloaded.FindChannel(Id(ctMEM))->ActionAdd);
        for (uint8_t kind : {ctDOUT, ctEGAS}) {
            const TChannel* back = reloaded.FindChannel(Id(kind));
            QVERIFY(back->MultiState);
            for (int s = 0; s < ChannelStateCount; ++s)
                QCOMPARE(back->List(s, oltLocking).Objects.size(), size_t(1));
            // The radio button clicked in state 2 survives the file as a different Combine from
            // state 1's.
            QVERIFY(back->List(2, oltLocking).Combine != back->List(1, oltLocking).Combine);
        }

        // The reloaded application is made current so the page reads it and shows "300.00". The
        // dialog lets go of the channel, and appl_ is made current again, before reloaded goes out
        // of scope.
        SetCurrentApplInfo(&reloaded);
        ShowChannel(reloaded.FindChannel(Id(ctCMSG)));
        QCOMPARE(Cmsg().edCMSGMaxR->text(), QStringLiteral("300.00"));
        QCOMPARE(Collect(), QString());
        QVERIFY(!dlg_->PendingChanges());
        dlg_->ShowChannel(nullptr, false);
        SetCurrentApplInfo(appl_.get());
    }

    // Peak time 250 and hold 35 are applied into the HZ2 channel's current table, then saved and
    // reloaded. Peak and hold stays on, the values come back, and the page shows the reloaded hold
    // value.
    void doutPeakAndHoldAppliedSavedAndReopened()
    {
        TApplInfo hz2;
        TChannel* dout = ShowHz2Dout(hz2);
        Dout().edDOUTPeakTime->setText("250");
        Dout().edDOUTHoldValue->setText("35");
        QVERIFY(dlg_->ApplyChanges());
        QCOMPARE(dout->CurrentTable[cti::DoutHoldValue], int16_t(35));
        const QString path = dir_.filePath(QStringLiteral("hz2.idt"));
        hz2.SaveToFile(path.toStdString());
        TApplInfo reloaded;
        reloaded.LoadFromFile(path.toStdString(), false);
        const TChannel* back = reloaded.FindChannel(dout->GetId());
        back->Verify(*dout, true);
        QVERIFY(back->PeakTimeOn);
        QCOMPARE(back->CurrentTable[cti::DoutPeakTime], int16_t(250));
        SetCurrentApplInfo(&reloaded);
        ShowChannel(reloaded.FindChannel(dout->GetId()));
        QCOMPARE(Dout().edDOUTHoldValue->text(), QStringLiteral("35"));
        // The dialog lets go of the reloaded channel before reloaded and hz2 go out of scope at
        // the end of the function.
        dlg_->ShowChannel(nullptr, false);
        SetCurrentApplInfo(appl_.get());
    }
};

QTEST_MAIN(MessagePagesTest)
#include "MessagePagesTest.moc"
