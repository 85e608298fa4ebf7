// The channel editor's proportional outputs: current and PWM outputs (page
// "COUTProp") and internal analog channels (page "IACProp"), both with the
// object lists of "COUTFunc".

#include "editors/ChannelDlg.h"
#include "editors/ChannelEditorHost.h"
#include "editors/FunctionPages.h"
#include "editors/outputs/COUTPropPage.h"
#include "editors/outputs/IACPropPage.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <QSettings>
#include <QStackedWidget>

namespace vexa {

void TChannelDlg::CreateOutputPages()
{
    coutPage_ = new TCOUTPropPage(
        [this] { return host_.Settings().value(QStringLiteral("Properties/VXHints"), true).toBool(); }, nbProp_);
    iacPage_ = new TIACPropPage(nbProp_);
    for (TKindPage* page : std::initializer_list<TKindPage*>{coutPage_, iacPage_}) {
        nbProp_->addWidget(page);
        connect(page, &TKindPage::Changed, this, &TChannelDlg::ChangeHandler);
    }
    connect(coutPage_, &TCOUTPropPage::LimitsChanged, this, &TChannelDlg::MarkChanged);
}

void TChannelDlg::LoadCOUTPage()
{
    TApplInfo* appl = Application();
    if (!appl)
        return;
    // The odd output of a pair takes its partner's dither, in the
    // application as well: a change there is a change of the application.
    if (currentChannel_ && currentChannel_->GetPairedDither() != currentChannel_->Dither) {
        currentChannel_->SyncPairedDither();
        MarkApplicationModified();
    }
    editBuffer_->SyncPairedDither();
    coutPage_->Load(*editBuffer_, *appl);
    nbProp_->setCurrentWidget(coutPage_);
    nbProp_->show();
    // A multi-function output keeps the state shown before.
    if (!editBuffer_->MultiState)
        currentState_ = 0;
    SetSheetVisible(tsFunc_, true);
    nbFunc_->setCurrentWidget(coutFunc_);
    UpdateStateControls();
    RefreshFunctionPage();
}

void TChannelDlg::LoadIACPage()
{
    TApplInfo* appl = Application();
    if (!appl)
        return;
    iacPage_->Load(*editBuffer_, *appl);
    nbProp_->setCurrentWidget(iacPage_);
    nbProp_->show();
    if (!editBuffer_->MultiState)
        currentState_ = 0;
    SetSheetVisible(tsFunc_, true);
    nbFunc_->setCurrentWidget(coutFunc_);
    UpdateStateControls();
    RefreshFunctionPage();
}

bool TChannelDlg::CollectCOUTPage()
{
    if (!coutPage_->Collect(*editBuffer_, pendingChanges_) || !CollectMultiFunction())
        return false;
    CollectAnalogCombineModes(false);
    return true;
}

bool TChannelDlg::CollectIACPage()
{
    if (!iacPage_->Collect(*editBuffer_, pendingChanges_) || !CollectMultiFunction())
        return false;
    CollectAnalogCombineModes(false);
    return true;
}

} // namespace vexa
