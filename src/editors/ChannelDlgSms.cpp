// The channel editor's SMS kinds: the SMS output (with the digital Function
// page) and the SMS input.

#include "editors/ChannelDlg.h"
#include "editors/FunctionPages.h"
#include "editors/sms/SMSINPropPage.h"
#include "editors/sms/SMSOUTPropPage.h"
#include "model/Channel.h"

#include <QStackedWidget>

namespace vexa {

// Both SMS pages go into the Properties stack, and the Changed signal of either one reaches
// ChangeHandler.
void TChannelDlg::CreateSMSPages()
{
    smsOutPage_ = new TSMSOUTPropPage(nbProp_);
    smsInPage_ = new TSMSINPropPage(nbProp_);
    for (TScaledInputPage* page : std::initializer_list<TScaledInputPage*>{smsOutPage_, smsInPage_}) {
        nbProp_->addWidget(page);
        connect(page, &TScaledInputPage::Changed, this, &TChannelDlg::ChangeHandler);
    }
}

// Any kind other than ctSMSOUT loads the input page. Only the output page is given the
// application, and only the output shows the digital object list page.
void TChannelDlg::LoadSMSPages(uint8_t kind)
{
    QWidget* page = nullptr;
    if (kind == ctSMSOUT) {
        smsOutPage_->Load(*editBuffer_, Application());
        page = smsOutPage_;
    } else {
        smsInPage_->Load(*editBuffer_);
        page = smsInPage_;
    }
    nbProp_->setCurrentWidget(page);
    nbProp_->show();
    if (kind == ctSMSOUT)
        LoadObjectListPage(doutFunc_);
}

// Any kind other than ctSMSIN is taken as the output, which also collects the digital combine
// modes once its page collected without failure.
bool TChannelDlg::CollectSMSPages(uint8_t kind)
{
    if (kind == ctSMSIN)
        return smsInPage_->Collect(*editBuffer_, pendingChanges_);
    if (!smsOutPage_->Collect(*editBuffer_, pendingChanges_))
        return false;
    CollectDigitalCombineModes();
    return true;
}

} // namespace vexa
