// The channel editor's pages of the regulating kinds: the E-Gas output's
// Properties page with the analog Function page of objects, and the Function
// pages of the PID controller and the integrating limiting channel, whose
// Properties are the names of the common page.

#include "editors/ChannelDlg.h"
#include "editors/FunctionPages.h"
#include "editors/regulators/EGASPropPage.h"
#include "editors/regulators/ILCFuncPage.h"
#include "editors/regulators/PIDFuncPage.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <QStackedWidget>

namespace vexa {

void TChannelDlg::CreateRegulatorPages()
{
    egasPage_ = new TEGASPropPage(nbProp_);
    nbProp_->addWidget(egasPage_);
    pidPage_ = new TPIDFuncPage(nbFunc_);
    nbFunc_->addWidget(pidPage_);
    ilcPage_ = new TILCFuncPage(nbFunc_);
    nbFunc_->addWidget(ilcPage_);
    for (TKindPage* page : std::initializer_list<TKindPage*>{egasPage_, pidPage_, ilcPage_})
        connect(page, &TKindPage::Changed, this, &TChannelDlg::ChangeHandler);
}

bool TChannelDlg::LoadRegulatorPages(uint8_t kind)
{
    const TApplInfo* appl = Application();
    switch (kind) {
    case ctEGAS:
        egasPage_->Load(*editBuffer_, appl);
        nbProp_->setCurrentWidget(egasPage_);
        nbProp_->show();
        // The state shown stays while the output has several states.
        if (!editBuffer_->MultiState)
            currentState_ = 0;
        SetSheetVisible(tsFunc_, true);
        nbFunc_->setCurrentWidget(coutFunc_);
        UpdateStateControls();
        RefreshFunctionPage();
        return true;
    case ctPID:
    case ctILC:
        LoadCommonPage();
        currentState_ = 0;
        SetSheetVisible(tsFunc_, true);
        if (appl) {
            if (kind == ctPID)
                pidPage_->Load(*editBuffer_, *appl);
            else
                ilcPage_->Load(*editBuffer_, *appl);
        }
        nbFunc_->setCurrentWidget(kind == ctPID ? static_cast<QWidget*>(pidPage_) : ilcPage_);
        return true;
    default:
        return false;
    }
}

bool TChannelDlg::CollectRegulatorPages(uint8_t kind)
{
    switch (kind) {
    case ctEGAS:
        if (!egasPage_->Collect(*editBuffer_, pendingChanges_))
            return false;
        if (SheetVisible(tsFunc_) && currentState_ != -1) {
            if (!CollectMultiFunction())
                return false;
            CollectAnalogCombineModes(true);
        }
        return true;
    case ctPID:
        if (!CollectNames())
            return false;
        // The page's fields count whichever state the page was left at.
        return !SheetVisible(tsFunc_) || pidPage_->Collect(*editBuffer_, pendingChanges_);
    case ctILC:
        if (!CollectNames())
            return false;
        return !SheetVisible(tsFunc_) || ilcPage_->Collect(*editBuffer_, pendingChanges_);
    default:
        return true;
    }
}

} // namespace vexa
