// The channel editor's common Properties page and the kinds that use it alone
// (DIN, DAC, EPOS, ELD, JLIC, JDGN, MDGN). Kinds whose own pages are not built
// yet show and collect their names on the common page.

#include "desktop/FormHelpers.h"
#include "desktop/ValidatedEdits.h"
#include "editors/ChannelDlg.h"
#include "editors/ChannelNameRules.h"
#include "editors/ChannelPicker.h"
#include "editors/SlotTextEdit.h"
#include "editors/CommonPropPage.h"
#include "editors/EditorKindSets.h"
#include "editors/inputs/FINPropPage.h"
#include "editors/inputs/FPPropPage.h"
#include "editors/inputs/VINPropPage.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace vexa {

namespace {

// Converts a standard string to the QString the widgets take. Each file keeps its own copy in an
// anonymous namespace, so the copies have internal linkage and do not clash when linked.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// Upper bound passed to the SPN validator in CollectJDGNPage. 2147483647 is the largest value a
// signed 32-bit integer holds.
constexpr uint32_t LargestSpn = 2147483647u;

// Brings a kind's own Properties page to the front of the stacked widget that holds it. It shows
// that stack as well, because an earlier load may have hidden it.
void ShowPropPage(QWidget* page)
{
    auto* notebook = qobject_cast<QStackedWidget*>(page->parentWidget());
    notebook->setCurrentWidget(page);
    notebook->show();
}

} // namespace

// Chooses and fills the Properties page for a channel kind from the edit buffer. Kinds with their
// own page get it straight away. Every other kind is first offered to the regulator and message
// loaders.
void TChannelDlg::LoadKindPages(uint8_t kind)
{
    // The Function and J1939 sheets come with the pages of the kinds that have them.
    SetSheetVisible(tsFunc_, false);
    SetSheetVisible(tsCAN_, false);
    switch (kind) {
    case ctDFIN:
    case ctPCNT:
        // No module carries them: nothing to load.
        nbProp_->hide();
        break;
    case ctVIN: {
        const TApplInfo* appl = Application();
        // The VIN page is told whether the master is WYK2; with no application loaded this is
        // false.
        vinPage_->Load(*editBuffer_, appl && appl->GetMasterType() == mtWYK2);
        ShowPropPage(vinPage_);
        break;
    }
    case ctFIN:
        finPage_->Load(*editBuffer_);
        ShowPropPage(finPage_);
        break;
    case ctFP:
        fpPage_->Load(*editBuffer_);
        ShowPropPage(fpPage_);
        break;
    case ctJAIN: case ctJDIN: case ctJGAS: case ctJAOUT: case ctJDOUT:
        LoadJ1939Pages(kind);
        break;
    case ctSMSOUT: case ctSMSIN:
        LoadSMSPages(kind);
        break;
    case ctCOUT:
    case ctPWM:
        LoadCOUTPage();
        break;
    case ctIAC:
        LoadIACPage();
        break;
    default:
        // Each loader returns true when it has taken the kind. Only kinds that neither loader
        // accepts get the common page and then its kind extras, in that order, since the extras
        // build on the common page.
        if (LoadRegulatorPages(kind) || LoadMessagePages(kind))
            break;
        LoadCommonPage();
        LoadCommonKindExtras();
        break;
    }
}

// Writes the pages shown for the kind back into the edit buffer and passes on a page's false when
// a value is rejected. The grouping differs from LoadKindPages. DIN and JLIC share CollectDINPage,
// and ELD and JDGN have their own collectors. The regulator and message kinds are named here
// instead of being offered to their collectors in turn.
bool TChannelDlg::CollectKindPages(uint8_t kind)
{
    switch (kind) {
    case ctVIN:
        return vinPage_->Collect(*editBuffer_, pendingChanges_);
    case ctFIN:
        return finPage_->Collect(*editBuffer_, pendingChanges_);
    case ctFP:
        return fpPage_->Collect(*editBuffer_, pendingChanges_);
    case ctJAIN: case ctJDIN: case ctJGAS: case ctJAOUT: case ctJDOUT:
        return CollectJ1939Pages(kind);
    case ctSMSOUT: case ctSMSIN:
        return CollectSMSPages(kind);
    case ctCOUT:
    case ctPWM:
        return CollectCOUTPage();
    case ctIAC:
        return CollectIACPage();
    case ctDIN:
    case ctJLIC:
        return CollectDINPage();
    case ctELD:
        return CollectELDPage();
    case ctJDGN:
        return CollectJDGNPage();
    case ctEGAS:
    case ctPID:
    case ctILC:
        return CollectRegulatorPages(kind);
    case ctDOUT:
    case ctIMSG:
    case ctCMSG:
    case ctMEM:
        return CollectMessagePages(kind);
    default:
        return CollectCommonKindPage(kind);
    }
}

// HideExtras runs first so controls revealed for the previously loaded kind do not linger. After
// the two names are shown, the switch reveals only the controls the current kind uses.
void TChannelDlg::LoadCommonPage()
{
    TCommonPropPage& page = *common_;
    page.HideExtras();
    nbProp_->setCurrentWidget(common_);
    nbProp_->show();
    ShowSlotText(page.edName1, Text(editBuffer_->Name1));
    ShowSlotText(page.edName2, Text(editBuffer_->Name2));
    const TApplInfo* appl = Application();
    // False when no application is loaded, so the simulation controls are then offered.
    const bool wyk2 = appl && appl->GetMasterType() == mtWYK2;
    switch (editBuffer_->Kind) {
    case ctDIN:
    case ctJDIN:
    case ctJLIC:
        // Under a WYK2 master the simulation controls stay hidden; CollectSimulatedValue reads
        // that as leaving the flag untouched. Only the lowest bit of SimValue picks the item, so a
        // stored 3 selects item 1.
        if (!wyk2) {
            page.chbSimValue->show();
            page.cbSimValue->show();
            page.chbSimValue->setChecked(editBuffer_->Simulated);
            ShowSimulatedChoice(editBuffer_->Simulated, editBuffer_->SimValue & 1);
        }
        break;
    case ctMAC:
        for (QWidget* unit : std::initializer_list<QWidget*>{page.lblUnit1, page.edUnit1, page.lblUnit2, page.edUnit2})
            unit->show();
        ShowSlotText(page.edUnit1, Text(editBuffer_->Unit1));
        ShowSlotText(page.edUnit2, Text(editBuffer_->Unit2));
        break;
    case ctIDC:
        ShowTimes(QStringLiteral("Delay on [ms]"), QStringLiteral("Delay off [ms]"));
        // Hidden under a WYK2 master, the flag is still kept as loaded.
        page.cbCommon->setVisible(!wyk2);
        page.cbCommon->setText(QStringLiteral("&Toggle"));
        page.cbCommon->setChecked(editBuffer_->Toggle);
        break;
    case ctECNT:
        page.cbCommon->setText(QStringLiteral("&Store value"));
        page.cbCommon->setChecked(editBuffer_->StoreValue);
        page.cbCommon->show();
        page.cbCommon2->setText(QStringLiteral("Allow reset to &zero"));
        page.cbCommon2->setChecked(editBuffer_->Adjustable[0]);
        page.cbCommon2->show();
        break;
    case ctALRM:
        ShowTimes(QStringLiteral("Active time [ms]"), QStringLiteral("Passive time [ms]"));
        break;
    case ctHCNT:
        page.btnChangeValue->setEnabled(true);
        page.btnChangeValue->show();
        page.cbCommon->setText(QStringLiteral("Allow reset to &zero"));
        page.cbCommon->setChecked(editBuffer_->Adjustable[0]);
        page.cbCommon->show();
        break;
    case ctMSC:
        // The picker lists digital kinds after an extra "True" item at index 0.
        // CollectCommonKindPage stores no enabling channel for that item.
        ShowCommandPicker(QStringLiteral("Enabling channel"), DigitalKinds, {"True"}, editBuffer_->ChannelRef1, 0);
        break;
    case ctELOG:
        ShowCommandPicker(QStringLiteral("Input channel"), AllKinds, {}, editBuffer_->ChannelRef2, -1);
        break;
    case ctEPOS:
        page.lblValue->setText(QStringLiteral("Value [mV]"));
        page.lblValue->show();
        page.edValue->clear();
        page.edValue->show();
        break;
    case ctELD:
        // ELD reuses the on-time edit for its filter. CollectELDPage reads the same edit back,
        // with the range 0 to 100.
        page.lblTimeOn->setText(QStringLiteral("Filter [%/s]"));
        page.lblTimeOn->show();
        page.edTimeOn->setText(QString::number(editBuffer_->Filter));
        page.edTimeOn->show();
        break;
    case ctJDGN:
        page.lblTimeOn->setText(QStringLiteral("Suspect parameter number (SPN)"));
        page.lblTimeOn->show();
        // The edit is made editable explicitly, as ShowTimes does for the time edits, so an
        // earlier kind's state does not carry over.
        SetEditEditable(page.edTimeOn, true);
        page.edTimeOn->setText(QString::number(editBuffer_->Spn));
        page.edTimeOn->show();
        break;
    default:
        break;
    }
}

// When not simulated, the Base and Button colours come from the application's Button colour, the
// choice is left blank at index -1 and it is disabled. When simulated, both take the Base colour
// and the given item. The blocker keeps setCurrentIndex from reaching cbSimValueChange.
void TChannelDlg::ShowSimulatedChoice(bool simulated, int value)
{
    QComboBox* choice = common_->cbSimValue;
    const QSignalBlocker blocker(choice);
    QPalette palette = choice->palette();
    const QPalette standard = QApplication::palette(choice);
    palette.setColor(QPalette::Base, standard.color(simulated ? QPalette::Base : QPalette::Button));
    palette.setColor(QPalette::Button, standard.color(simulated ? QPalette::Base : QPalette::Button));
    choice->setPalette(palette);
    choice->setCurrentIndex(simulated ? value : -1);
    choice->setEnabled(simulated);
}

void TChannelDlg::chbSimValueClick(bool checked)
{
    ChangeHandler();
    // Ticking the box opens the choice at item 0 rather than the stored value; unticking blanks it
    // again.
    ShowSimulatedChoice(checked, 0);
}

void TChannelDlg::cbSimValueChange()
{
    // Only the user's choice counts; the loader sets the box while it is disabled or blocked.
    if (common_->cbSimValue->isEnabled())
        ChangeHandler();
}

bool TChannelDlg::CollectNames()
{
    TCommonPropPage& page = *common_;
    const std::string typed1 = page.edName1->text().toStdString();
    const std::string typed2 = page.edName2->text().toStdString();
    // The stored second name depends on both typed names, the first name already in the buffer and
    // the channel's tag, not only on what was typed.
    const std::string second = SecondNameToStore(typed1, typed2, editBuffer_->Name1, editBuffer_->GetTag());
    if (second != typed2)
        page.edName2->setText(Text(second));
    editBuffer_->Name1 = typed1;
    editBuffer_->Name2 = second;
    // Always succeeds; the callers still chain on the result.
    return true;
}

bool TChannelDlg::CollectNamesPage() { return CollectNames(); }

bool TChannelDlg::CollectSimulatedValue()
{
    // Under a WYK2 master the choice is hidden and the flag stays as it was.
    if (common_->chbSimValue->isHidden())
        return true;
    const bool simulated = common_->chbSimValue->isChecked();
    // An index of -1 keeps the old SimValue, while the flag itself is still written.
    if (simulated && common_->cbSimValue->currentIndex() >= 0)
        editBuffer_->SimValue = common_->cbSimValue->currentIndex();
    editBuffer_->Simulated = simulated;
    return true;
}

bool TChannelDlg::CollectDINPage() { return CollectNames() && CollectSimulatedValue(); }

bool TChannelDlg::CollectELDPage()
{
    if (!CollectNames())
        return false;
    // Names are collected first, so a rejected filter still leaves the new names in the buffer.
    // The label's current caption is passed to the validator with the range.
    return ValidateSmallIntEdit(common_->edTimeOn, editBuffer_->Filter, pendingChanges_, 0, 100,
                                common_->lblTimeOn->text());
}

bool TChannelDlg::CollectJDGNPage()
{
    if (!CollectNames())
        return false;
    // The SPN is accepted from 0 up to LargestSpn.
    return ValidateCardinalEdit(common_->edTimeOn, editBuffer_->Spn, pendingChanges_, 0, LargestSpn,
                                common_->lblTimeOn->text());
}

} // namespace vexa
