// The kinds of the common Properties page that have a Function page of
// objects (IDC, ECNT, ALRM, TMR, HCNT, SSC, MSC, ELOG) and the Properties of
// the math channels (MAC, MDC): their extra controls, loaders and collectors.

#include "desktop/FormHelpers.h"
#include "desktop/ValidatedEdits.h"
#include "editors/ChannelDlg.h"
#include "editors/ChannelEditorHost.h"
#include "editors/ChannelNameRules.h"
#include "editors/ChannelPicker.h"
#include "editors/CommonPropPage.h"
#include "editors/FunctionPages.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

namespace vexa {

namespace {

// Local copy of the string conversion, with internal linkage.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// Largest delay CollectTimes accepts for either edit; the delays are 16-bit signed values, whose
// limit is 32767.
constexpr int16_t LongestDelay = 32000;
// Number of MSC modes, shown as the tabs "Mode 1" to "Mode 4"; currentState_ indexes them.
constexpr int MscModeCount = 4;

} // namespace

// Used by IDC and ALRM. Only the captions differ; both edits always show DelayOn and DelayOff and
// are made editable.
void TChannelDlg::ShowTimes(const QString& captionOn, const QString& captionOff)
{
    TCommonPropPage& page = *common_;
    page.lblTimeOn->setText(captionOn);
    page.lblTimeOff->setText(captionOff);
    SetEditEditable(page.edTimeOn, true);
    SetEditEditable(page.edTimeOff, true);
    page.edTimeOn->setText(QString::number(editBuffer_->DelayOn));
    page.edTimeOff->setText(QString::number(editBuffer_->DelayOff));
    for (QWidget* widget : std::initializer_list<QWidget*>{page.lblTimeOn, page.edTimeOn, page.lblTimeOff, page.edTimeOff})
        widget->show();
}

// The picker is filled only when an application is loaded, but the selection is made either way.
void TChannelDlg::ShowCommandPicker(const QString& caption, TChannelKindSet kinds, const std::vector<std::string>& extraItems,
                                    TChannelId selected, int fallback)
{
    TCommonPropPage& page = *common_;
    page.lblCmd->setText(caption);
    page.lblCmd->show();
    page.cbCmd->show();
    if (const TApplInfo* appl = Application())
        page.cbCmd->Fill(*appl, kinds, extraItems);
    page.cbCmd->SelectChannel(selected, fallback);
}

// Adds the Function page, or the math page, for kinds that have one. SSC keeps a valid current
// state and resets only a negative one. MSC also resets states from 4 upwards, because it has only
// four mode tabs. The object-list kinds reset to state 0 inside LoadObjectListPage.
void TChannelDlg::LoadCommonKindExtras()
{
    switch (editBuffer_->Kind) {
    case ctIDC:
    case ctECNT:
    case ctALRM:
    case ctTMR:
    case ctHCNT:
    case ctELOG:
        LoadObjectListPage(doutFunc_);
        break;
    case ctSSC:
        if (currentState_ < 0)
            currentState_ = 0;
        SetSheetVisible(tsFunc_, true);
        nbFunc_->setCurrentWidget(sscFunc_);
        LoadStateTabs();
        break;
    case ctMAC:
    case ctMDC:
        LoadMathPage();
        break;
    case ctMSC:
        if (currentState_ < 0 || currentState_ >= MscModeCount)
            currentState_ = 0;
        SetSheetVisible(tsFunc_, true);
        nbFunc_->setCurrentWidget(sscFunc_);
        LoadStateTabs();
        break;
    default:
        break;
    }
}

bool TChannelDlg::CollectTimes()
{
    TCommonPropPage& page = *common_;
    // The && stops at the first rejected edit, so the off-time is not validated while the on-time
    // is rejected.
    return ValidateSmallIntEdit(page.edTimeOn, editBuffer_->DelayOn, pendingChanges_, 0, LongestDelay,
                                page.lblTimeOn->text()) &&
           ValidateSmallIntEdit(page.edTimeOff, editBuffer_->DelayOff, pendingChanges_, 0, LongestDelay,
                                page.lblTimeOff->text());
}

// Names come first for every kind. MAC returns straight after its units, and kinds not listed
// return at once; both skip the combine modes. The other listed kinds, TMR included, end in
// CollectDigitalCombineModes.
bool TChannelDlg::CollectCommonKindPage(uint8_t kind)
{
    TCommonPropPage& page = *common_;
    if (!CollectNames())
        return false;
    switch (kind) {
    case ctMAC: {
        const std::string typed1 = page.edUnit1->text().toStdString();
        const std::string second =
            SecondUnitToStore(typed1, page.edUnit2->text().toStdString(), editBuffer_->Unit1);
        if (Text(second) != page.edUnit2->text())
            page.edUnit2->setText(Text(second));
        editBuffer_->Unit1 = typed1;
        editBuffer_->Unit2 = second;
        return true;
    }
    case ctIDC:
        if (!CollectTimes())
            return false;
        editBuffer_->Toggle = page.cbCommon->isChecked();
        break;
    case ctECNT:
        editBuffer_->StoreValue = page.cbCommon->isChecked();
        editBuffer_->Adjustable[0] = page.cbCommon2->isChecked();
        break;
    case ctALRM:
        if (!CollectTimes())
            return false;
        break;
    case ctHCNT:
        editBuffer_->Adjustable[0] = page.cbCommon->isChecked();
        break;
    case ctTMR:
        break;
    case ctSSC:
        // The name of the state tab currently shown is written back here, as the tab switch does
        // for the state it leaves.
        if (SheetVisible(tsFunc_) && currentState_ >= 0 && currentState_ < ChannelStateCount) {
            editBuffer_->StateNames[static_cast<size_t>(currentState_)] = sscFunc_->edStateName->text().toStdString();
            sscFunc_->tcState->setTabText(currentState_, Text(editBuffer_->GetStateText(currentState_, true)));
        }
        break;
    case ctMSC:
        // "True" (item 0), nothing or a heading: no enabling channel.
        editBuffer_->ChannelRef1 = page.cbCmd->currentIndex() > 0 ? page.cbCmd->SelectedChannel() : NoChannelId;
        break;
    case ctELOG:
        // ELOG stores whatever the picker yields, with no check that a channel is selected.
        editBuffer_->ChannelRef2 = page.cbCmd->SelectedChannel();
        break;
    default:
        return true;
    }
    CollectDigitalCombineModes();
    return true;
}

void TChannelDlg::btnChangeValueClick()
{
    // Only a channel that has an id is passed to the host.
    if (currentChannelId_ != NoChannelId)
        host_.ChangeHourCounterValue(currentChannelId_);
}

} // namespace vexa
