// The channel editor's J1939 kinds (JAIN, JDIN, JGAS, JAOUT, JDOUT): their
// Properties pages, the "J1939" sheet, the trigger handling of the outputs and
// the range calculation.

#include "desktop/FormHelpers.h"
#include "desktop/ValidatedEdits.h"
#include "editors/ChannelDlg.h"
#include "editors/ChannelEditorHost.h"
#include "editors/ChannelPicker.h"
#include "editors/CommonPropPage.h"
#include "editors/EditorKindSets.h"
#include "editors/inputs/ScaledInputPage.h"
#include "editors/j1939/CalcJAINDlg.h"
#include "editors/j1939/J1939OutputPage.h"
#include "editors/j1939/J1939Tab.h"
#include "editors/j1939/JAINPropPage.h"
#include "editors/j1939/JAOUTPropPage.h"
#include "model/Channel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>

namespace vexa {

namespace {

// Builds, fills and reads back the Properties pages and the J1939 sheet for the kinds JAIN, JDIN,
// JGAS, JAOUT and JDOUT, all against the edit buffer. CreateJ1939Pages makes the pages once and
// wires their signals. LoadJ1939Pages copies the buffer into the page chosen by kind.
// CollectJ1939Pages writes the pages back in a fixed order and stops at the first field that
// fails. For the outputs, the trigger choice decides whether the transmit rate is shown and
// collected. LargestSpeed is the upper bound of the JGAS idle and max speed edits.
constexpr int32_t LargestSpeed = LargestFixedValue;

} // namespace

// Creates the CAN sheet page and the three Properties pages, adds each page to the Properties
// stack and forwards every Changed signal to ChangeHandler. This must run before LoadJ1939Pages or
// CollectJ1939Pages dereference the page pointers.
void TChannelDlg::CreateJ1939Pages()
{
    j1939Tab_ = new TJ1939Tab(tsCAN_, nbCAN_);
    connect(j1939Tab_, &TJ1939Tab::Changed, this, &TChannelDlg::ChangeHandler);
    jainPage_ = new TJAINPropPage(nbProp_);
    jaoutPage_ = new TJAOUTPropPage(nbProp_);
    // JDOUT has no page class of its own; a generic TJ1939OutputPage built with DigitalKinds
    // serves it.
    jdoutPage_ = new TJ1939OutputPage("JDOUTProp", "JDOUT", DigitalKinds, nbProp_);
    // Both the JAIN and the JAOUT page are TScaledInputPage objects, so one loop adds and wires
    // all three pages.
    for (TScaledInputPage* page : std::initializer_list<TScaledInputPage*>{jainPage_, jaoutPage_, jdoutPage_}) {
        nbProp_->addWidget(page);
        connect(page, &TScaledInputPage::Changed, this, &TChannelDlg::ChangeHandler);
    }
    // cbJAOUTTrigChange, cbJDOUTTrigChange: a trigger channel sends on its edge, not at a rate.
    for (TJ1939OutputPage* page : {static_cast<TJ1939OutputPage*>(jaoutPage_), jdoutPage_})
        connect(page, &TJ1939OutputPage::TriggerChanged, this,
                [this, page] { j1939Tab_->ShowTransmitRate(page->TransmitsContinuously()); });
    // Both Calc buttons share CalculateJ1939Range and pass their own page's range edits, so the
    // result appears on the page whose button was pressed.
    connect(jainPage_->btnJAINCalcMinMax, &QPushButton::clicked, this, [this] { CalculateJ1939Range(jainPage_->Range); });
    connect(jaoutPage_->btnJAOUTCalcMinMax, &QPushButton::clicked, this,
            [this] { CalculateJ1939Range(jaoutPage_->Range); });
}

// Hands the buffer's MaxBits, ScaledMin and ScaledMax to the calculator. Only on a true return are
// the range edits redrawn from the buffer.
void TChannelDlg::CalculateJ1939Range(const TJ1939RangeEdits& range)
{
    // When the key is absent, hints default to on.
    const bool hints = host_.Settings().value(QStringLiteral("Properties/VXHints"), true).toBool();
    TCalcJAINDlg dialog(this, hints);
    TChannel& buffer = *editBuffer_;
    // Cancel leaves the page as the user left it.
    if (dialog.CalculateRange(buffer.MaxBits, buffer.ScaledMin, buffer.ScaledMax))
        range.Show(buffer, true);
}

// Makes the CAN sheet visible first, even for a kind that no case matches; such a kind gets
// nothing else. JAIN and JAOUT share the sheet's JAINPage, and JDIN and JDOUT share JDINPage. JDIN
// and JGAS fill the common page instead of a page of their own.
void TChannelDlg::LoadJ1939Pages(uint8_t kind)
{
    TChannel& buffer = *editBuffer_;
    TJ1939Tab& tab = *j1939Tab_;
    const auto showProp = [this](QWidget* page) {
        nbProp_->setCurrentWidget(page);
        nbProp_->show();
    };
    SetSheetVisible(tsCAN_, true);
    switch (kind) {
    case ctJAIN:
        jainPage_->Load(buffer);
        showProp(jainPage_);
        tab.LoadIdentifier(buffer, true, true);
        tab.ShowPage(tab.JAINPage);
        tab.LoadAnalogFormat();
        break;
    case ctJDIN:
        LoadCommonPage();
        tab.LoadIdentifier(buffer, true, false);
        tab.ShowPage(tab.JDINPage);
        tab.LoadDigitalFormat();
        break;
    case ctJGAS:
        LoadCommonPage();
        LoadJGASExtras();
        tab.LoadIdentifier(buffer, false, false);
        tab.ShowPage(tab.JGASPage);
        tab.LoadSpeedControl();
        break;
    case ctJAOUT:
        jaoutPage_->Load(buffer, Application());
        showProp(jaoutPage_);
        tab.LoadIdentifier(buffer, false, false);
        // The rate row follows the trigger state that Load just restored, so this call has to come
        // after Load. From then on, TriggerChanged keeps the row in step.
        tab.ShowTransmitRate(jaoutPage_->TransmitsContinuously());
        tab.ShowPage(tab.JAINPage);
        tab.LoadAnalogFormat();
        break;
    case ctJDOUT:
        jdoutPage_->Load(buffer, Application());
        showProp(jdoutPage_);
        tab.LoadIdentifier(buffer, false, false);
        tab.ShowTransmitRate(jdoutPage_->TransmitsContinuously());
        tab.ShowPage(tab.JDINPage);
        tab.LoadDigitalFormat();
        break;
    default:
        break;
    }
}

// Turns the common page's time-on and time-off edits into JGAS idle and max speed edits, filled
// from ScaledMin and ScaledMax. The command picker offers AnalogKinds with ChannelRef2
// preselected. The value edit starts empty.
void TChannelDlg::LoadJGASExtras()
{
    TCommonPropPage& page = *common_;
    page.lblTimeOn->setText(QStringLiteral("Idle speed [RPM]"));
    page.lblTimeOff->setText(QStringLiteral("Max speed [RPM]"));
    SetEditEditable(page.edTimeOn, true);
    SetEditEditable(page.edTimeOff, true);
    page.edTimeOn->setText(FixedText(editBuffer_->ScaledMin));
    page.edTimeOff->setText(FixedText(editBuffer_->ScaledMax));
    for (QWidget* widget : std::initializer_list<QWidget*>{page.lblTimeOn, page.edTimeOn, page.lblTimeOff, page.edTimeOff})
        widget->show();
    ShowCommandPicker(QStringLiteral("Command channel"), AnalogKinds, {}, editBuffer_->ChannelRef2, -1);
    page.lblValue->setText(QStringLiteral("Value [RPM]"));
    page.lblValue->show();
    page.edValue->clear();
    page.edValue->show();
}

// Each kind's && chain short-circuits, so the steps after the first failing one are never run and
// the method returns false.
bool TChannelDlg::CollectJ1939Pages(uint8_t kind)
{
    TChannel& b = *editBuffer_;
    bool& pending = pendingChanges_;
    TJ1939Tab& tab = *j1939Tab_;
    // CollectAnalogRawRange sets this value, and the range collection that follows uses it. That
    // is why the raw range is always collected first.
    uint64_t largestRaw = 0;
    switch (kind) {
    case ctJAIN:
        return jainPage_->CollectNamesAndSimulated(b, pending) && tab.CollectAnalogRawRange(b, pending, largestRaw) &&
               jainPage_->CollectRangesAndAlarms(b, pending, largestRaw) && tab.CollectPriority(b, pending) &&
               tab.CollectPGN(b, pending) && tab.CollectSourceAddress(b, pending) &&
               tab.CollectTransmitRate(b, pending) && tab.CollectSpn(b, pending) &&
               tab.CollectAnalogFormat(b, pending);
    case ctJDIN:
        return CollectDINPage() && tab.CollectPriority(b, pending) && tab.CollectPGN(b, pending) &&
               tab.CollectSourceAddress(b, pending) && tab.CollectTransmitRate(b, pending) &&
               tab.CollectDigitalFormat(b, pending);
    case ctJGAS: {
        TCommonPropPage& page = *common_;
        // The max speed is checked with the idle speed just collected as its lower bound. With an
        // idle speed of 800, for example, a max speed of 700 is refused. So ScaledMin has to be
        // collected first.
        if (!CollectNames() ||
            !ValidateFixedEdit(page.edTimeOn, b.ScaledMin, pending, 0, LargestSpeed, page.lblTimeOn->text(), true) ||
            !ValidateFixedEdit(page.edTimeOff, b.ScaledMax, pending, b.ScaledMin, LargestSpeed,
                               page.lblTimeOff->text(), true))
            return false;
        // The command channel is taken without any check. JGAS, unlike JAIN and JDIN, collects no
        // source address and no SPN.
        b.ChannelRef2 = page.cbCmd->SelectedChannel();
        if (!tab.CollectPriority(b, pending) || !tab.CollectPGN(b, pending) || !tab.CollectTransmitRate(b, pending))
            return false;
        tab.CollectSpeedControl(b);
        return true;
    }
    case ctJAOUT:
        // The picked channels are written before any validation, so they are in the buffer even
        // when a later step fails.
        jaoutPage_->CollectChannels(b);
        return tab.CollectAnalogRawRange(b, pending, largestRaw) && jaoutPage_->Range.Collect(b, pending, largestRaw) &&
               tab.CollectPriority(b, pending) && tab.CollectPGN(b, pending) &&
               (!jaoutPage_->TransmitsContinuously() || tab.CollectTransmitRate(b, pending)) &&
               tab.CollectAnalogFormat(b, pending);
    case ctJDOUT:
        jdoutPage_->CollectChannels(b);
        return tab.CollectPriority(b, pending) && tab.CollectPGN(b, pending) &&
               (!jdoutPage_->TransmitsContinuously() || tab.CollectTransmitRate(b, pending)) &&
               tab.CollectDigitalFormat(b, pending);
    // Kinds outside J1939 have nothing to collect here and pass.
    default:
        return true;
    }
}

} // namespace vexa
