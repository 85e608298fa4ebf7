// The main window's side of the module pages: going to a channel, the current
// channel, and the cells following changes of the channels and their names.

#include "tool/MainWindow.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "tool/controls/ChannelCellContent.h"
#include "tool/controls/ChannelControl.h"
#include "tool/measuring/Multimeter.h"
#include "tool/graph/GraphPage.h"
#include "tool/pages/ModulePanel.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/pages/SystemOverview.h"

#include <QTabWidget>

namespace vexa {

bool TMainWindow::SelectPage(int index)
{
    if (index < 0 || index >= pageControl_->count())
        return false;
    // The page-change handling runs; it always lets the change happen.
    pageControl_->setCurrentIndex(index);
    return true;
}

void TMainWindow::WMGotoChannel(std::intptr_t channelId)
{
    if (SelectChannel(static_cast<TChannelId>(channelId)))
        ShowNavigatorChannel();
}

TChannel* TMainWindow::GetCurrentChannel() const
{
    return applInfo_ ? applInfo_->FindChannel(currentChannelId_) : nullptr;
}

void TMainWindow::MarkApplicationChanged()
{
    applInfo_->Saved = false;
    applInfo_->Sent = false;
    UpdateSaveButton(false);
}

void TMainWindow::ChannelReplaced(const TChannel* old, TChannel* replacement)
{
    // Every view that holds the channel by pointer takes its replacement: a
    // logged channel keeps its slot in the graph log.
    graphLog_->ReplaceChannel(old, replacement);
    if (measureForm_)
        measureForm_->ReplaceChannel(old, replacement);
    // The editor lets go of it; it shows the current channel again afterwards.
    if (channelDlg_ && channelDlg_->CurrentChannel() == old)
        channelDlg_->ShowChannel(nullptr, false);
}

void TMainWindow::LetGoOfChannels()
{
    // The application is about to free its channels (a Get, an open, New):
    // every view that holds one by pointer lets go now, so nothing draws,
    // scales or reads one while the transfer's dialog runs the window's
    // events or before the new document fills the views again.
    graphLog_->ForgetChannels();
    if (measureForm_)
        measureForm_->ForgetRows();
    if (channelDlg_)
        channelDlg_->ShowChannel(nullptr, false);
}

void TMainWindow::LetGoOfChannel(const TChannel* channel)
{
    // Delete and Cut free one channel: the views that hold it let go before,
    // and are filled again once it is gone (ChannelRemoved). The other slots
    // keep their channels, so the trigger and the active slot can follow them.
    graphLog_->ForgetChannel(channel);
    if (measureForm_)
        for (int row = 0; row < measureForm_->RowCount(); ++row)
            if (measureForm_->Row(row)->Channel() == channel) {
                measureForm_->ForgetRows();
                break;
            }
    if (channelDlg_ && channelDlg_->CurrentChannel() == channel)
        channelDlg_->ShowChannel(nullptr, false);
}

void TMainWindow::FollowChannelChanges()
{
    // The slots follow the measured channels; a log with data keeps each
    // channel with its samples.
    graphPage_->FillGraphChannels();
    if (measureForm_)
        measureForm_->RebuildRows();
}

void TMainWindow::ChannelAdded(TChannelControl* cell)
{
    MarkApplicationChanged();
    RefreshChannelEditor();
    FollowChannelChanges();
    if (cell)
        cell->ShowContent(ChannelCellContent(applInfo_->FindChannel(TModuleTabSheet::CellId(cell)), LocaleDecimalSeparator()));
}

void TMainWindow::ChannelRemoved(TChannelControl* cell)
{
    MarkApplicationChanged();
    applInfo_->CollectMeasuredChannels();
    RefreshChannelEditor();
    FollowChannelChanges();
    if (cell)
        cell->SetDeclared(false);
}

void TMainWindow::ShowChannelName(TChannelControl* cell, const TChannel* channel)
{
    UpdateNavigatorCaption();
    if (!cell) {
        // The current channel's cell, when the page shown holds it in its view.
        channel = GetCurrentChannel();
        TModuleTabSheet* page = modulePages_->ActivePage();
        if (channel && page && page->HasBody() && ChannelIdModuleId(currentChannelId_) == page->Tag())
            cell = page->Cell(ChannelIdKind(currentChannelId_), ChannelIdNumber(currentChannelId_));
    }
    if (!cell || !channel)
        return;
    const QString name = QString::fromStdString(channel->GetDisplayName());
    cell->SetChannelName(name);
    cell->SetHintName(name);
}

void TMainWindow::RefreshViews()
{
    RefreshChannelEditor();
    modulePages_->FillActivePage();
    graphPage_->FillGraphChannels();
    if (measureForm_)
        measureForm_->RebuildRows();
}

void TMainWindow::ChannelValueClick(TChannelControl* cell)
{
    if (TChannel* channel = applInfo_->FindChannel(TModuleTabSheet::CellId(cell)))
        ToggleChannelMeasuring(channel);
}

void TMainWindow::RefreshNames()
{
    if (applInfo_->IsEmpty())
        return;
    for (int row = 0; row < scOverview_->PanelCount(); ++row)
        scOverview_->Panel(row)->UpdateFromModule(*applInfo_);
    modulePages_->FillActivePage();
}

} // namespace vexa
