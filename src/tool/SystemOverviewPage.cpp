// The main window's "System overview" page: its rows follow the current
// application, a click on a row's picture or name brings its module's page,
// and the rows' popup menu removes a module.

#include "tool/MainWindow.h"

#include "tool/graph/GraphPage.h"
#include "tool/pages/ModuleTabSheet.h"

#include "model/ApplInfo.h"
#include "tool/pages/ModuleRemoval.h"
#include "tool/pages/OverviewLayout.h"
#include "tool/pages/PopupModuleId.h"
#include "tool/pages/SystemOverview.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vexa {

void TMainWindow::CreateOverview()
{
    auto* layout = new QVBoxLayout(tsOverview_);
    layout->setContentsMargins(0, 0, 0, 0);
    scOverview_ = new TSystemOverview(tsOverview_);
    layout->addWidget(scOverview_);

    pmSystemOverview_ = new QMenu(this);
    pmSystemOverview_->setObjectName(QStringLiteral("pmSystemOverview"));
    pmiRemoveMod_ = pmSystemOverview_->addAction(QStringLiteral("&Remove module"));
    pmiRemoveMod_->setObjectName(QStringLiteral("pmiRemoveMod"));
    connect(pmiRemoveMod_, &QAction::triggered, this, &TMainWindow::pmiRemoveModClick);
    scOverview_->SetPopupMenu(pmSystemOverview_);

    connect(scOverview_, &TSystemOverview::ShowModulePage, this, &TMainWindow::ShowModulePage);
    connect(pageControl_, &QTabWidget::currentChanged, this, &TMainWindow::PageChanged);
}

void TMainWindow::RebuildOverview()
{
    // The rows are as wide as the window leaves them when they are made.
    scOverview_->RebuildOverview(*applInfo_, OverviewRowWidth(width()));
}

TModulePanel* TMainWindow::FindModulePanel(TModuleId moduleId) const
{
    return scOverview_->FindModulePanel(moduleId);
}

void TMainWindow::PageChanged(int index)
{
    if (pageControl_->widget(index) == tsOverview_)
        RebuildOverview();
    else if (pageControl_->widget(index) == tsGraph_)
        GraphPageShown();
}

void TMainWindow::RebuildPages()
{
    // The overview comes to the front without the page-change handling, then
    // shows the new application's modules.
    if (isVisible()) {
        const QSignalBlocker quiet(pageControl_);
        pageControl_->setFocus();
        pageControl_->setCurrentWidget(tsOverview_);
    }
    RebuildOverview();
    // The graph lists the new application's measured channels.
    GraphView()->FillGraphChannels();
}

void TMainWindow::ShowModulePage(TModuleId moduleId)
{
    // Through the page control, so that the page-change handling runs; a
    // module without a page: nothing happens.
    if (TModuleTabSheet* page = modulePages_->PageOf(moduleId))
        SelectPage(pageControl_->indexOf(page));
}

void TMainWindow::pmiRemoveModClick()
{
    StopMeasuring();
    RemoveModule(PopupModuleId);
}

void TMainWindow::WMRemoveModule() { pmiRemoveModClick(); }

void TMainWindow::RemoveModule(TModuleId moduleId)
{
    TModule* module = AskModuleRemoval(*applInfo_, moduleId);
    if (!module)
        return;
    modulePages_->FreePage(moduleId);
    // Its cells are gone: none of them is current any more.
    if (currentChannelId_ != NoChannelId && ChannelIdModuleId(currentChannelId_) == moduleId)
        currentChannelId_ = NoChannelId;
    // Removing marks the application unsaved and unsent.
    applInfo_->RemoveModule(module);
    UpdateSaveButton(false);
    // The overview comes to the front without the page-change handling and
    // shows one row less.
    modulePages_->SelectPageQuietly(pageControl_->indexOf(tsOverview_));
    RebuildOverview();
}

} // namespace vexa
