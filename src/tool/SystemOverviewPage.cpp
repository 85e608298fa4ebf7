// The main window's "System overview" page: its rows follow the current
// application, and a click on a row's picture or name brings its module's page.

#include "tool/MainWindow.h"

#include "tool/pages/ModuleTabSheet.h"

#include "model/ApplInfo.h"
#include "tool/pages/OverviewLayout.h"
#include "tool/pages/SystemOverview.h"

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
}

void TMainWindow::ShowModulePage(TModuleId moduleId)
{
    // Through the page control, so that the page-change handling runs; a
    // module without a page: nothing happens.
    if (TModuleTabSheet* page = modulePages_->PageOf(moduleId))
        pageControl_->setCurrentWidget(page);
}

} // namespace vexa
