// The channel editor's pages of the digital output, the interactive and the
// conditional message and the memorizing channel: each a Properties page of
// its own and the digital Function page of objects.

#include "editors/ChannelDlg.h"
#include "editors/FunctionPages.h"
#include "editors/messages/CMSGPropPage.h"
#include "editors/messages/DOUTPropPage.h"
#include "editors/messages/IMSGPropPage.h"
#include "editors/messages/MEMPropPage.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <QStackedWidget>

namespace vexa {

// Builds, loads and collects the Properties pages of the kinds DOUT, IMSG, CMSG and MEM.
// CreateMessagePages adds the four pages to the Properties stack and forwards their Changed
// signals. LoadMessagePages copies the edit buffer into the page for the kind and shows it. It
// also always shows the digital Function page doutFunc_ and updates the state controls. For any
// other kind it returns false and touches nothing. CollectMessagePages reads the page back. For
// DOUT, the multi-state function is also read, while the Function sheet is visible and a state is
// selected. The digital combine modes follow for all four kinds. Any other kind returns true
// untouched.
void TChannelDlg::CreateMessagePages()
{
    doutPage_ = new TDOUTPropPage(nbProp_);
    imsgPage_ = new TIMSGPropPage(nbProp_);
    cmsgPage_ = new TCMSGPropPage(nbProp_);
    memPage_ = new TMEMPropPage(nbProp_);
    for (TKindPage* page : std::initializer_list<TKindPage*>{doutPage_, imsgPage_, cmsgPage_, memPage_}) {
        nbProp_->addWidget(page);
        connect(page, &TKindPage::Changed, this, &TChannelDlg::ChangeHandler);
    }
}

bool TChannelDlg::LoadMessagePages(uint8_t kind)
{
    const TApplInfo* appl = Application();
    QWidget* page = nullptr;
    switch (kind) {
    case ctDOUT:
        doutPage_->Load(*editBuffer_);
        page = doutPage_;
        break;
    case ctIMSG:
        imsgPage_->Load(*editBuffer_, appl);
        page = imsgPage_;
        break;
    case ctCMSG:
        cmsgPage_->Load(*editBuffer_, appl);
        page = cmsgPage_;
        break;
    case ctMEM:
        memPage_->Load(*editBuffer_, appl);
        page = memPage_;
        break;
    default:
        return false;
    }
    nbProp_->setCurrentWidget(page);
    nbProp_->show();
    // Only a digital output keeps the state shown, while it has several states.
    if (kind != ctDOUT || !editBuffer_->MultiState)
        currentState_ = 0;
    SetSheetVisible(tsFunc_, true);
    nbFunc_->setCurrentWidget(doutFunc_);
    UpdateStateControls();
    RefreshFunctionPage();
    return true;
}

bool TChannelDlg::CollectMessagePages(uint8_t kind)
{
    bool collected = true;
    switch (kind) {
    case ctDOUT:
        collected = doutPage_->Collect(*editBuffer_, pendingChanges_);
        break;
    case ctIMSG:
        collected = imsgPage_->Collect(*editBuffer_);
        break;
    case ctCMSG:
        collected = cmsgPage_->Collect(*editBuffer_, pendingChanges_);
        break;
    case ctMEM:
        memPage_->Collect(*editBuffer_);
        break;
    default:
        return true;
    }
    if (!collected)
        return false;
    if (kind == ctDOUT && SheetVisible(tsFunc_) && currentState_ != -1 && !CollectMultiFunction())
        return false;
    CollectDigitalCombineModes();
    return true;
}

} // namespace vexa
