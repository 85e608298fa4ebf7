// The main window's "System overview" page: its rows follow the current
// application, a click on a row's picture or name brings its module's page,
// and the rows' popup menu opens a module's properties or removes it.

#include "tool/MainWindow.h"

#include "tool/graph/GraphPage.h"
#include "tool/pages/ModuleTabSheet.h"

#include "model/ApplInfo.h"
#include "tool/modprops/ModulePropertiesCommand.h"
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
    pmiProperties_ = pmSystemOverview_->addAction(QStringLiteral("&Properties..."));
    pmiProperties_->setObjectName(QStringLiteral("pmiProperties"));
    pmiProperties_->setStatusTip(QStringLiteral("Module properties: name, etc"));
    connect(pmiProperties_, &QAction::triggered, this, &TMainWindow::pmiPropertiesClick);
    pmiRemoveMod_ = pmSystemOverview_->addAction(QStringLiteral("&Remove module"));
    pmiRemoveMod_->setObjectName(QStringLiteral("pmiRemoveMod"));
    connect(pmiRemoveMod_, &QAction::triggered, this, &TMainWindow::pmiRemoveModClick);
    scOverview_->SetPopupMenu(pmSystemOverview_);

    connect(scOverview_, &TSystemOverview::ShowModulePage, this, &TMainWindow::ShowModulePage);
}

void TMainWindow::RebuildOverview()
{
    // The rows are as wide as the window leaves them when they are made.
    scOverview_->RebuildOverview(*applInfo_, OverviewRowWidth(width()));
    // Every change of the modules ends here, and so does every rebuild of the
    // pages, which brings a page to the front without the page-change
    // handling. Whether a start is possible depends on both (the overview
    // measures an application that has modules), so the measuring controls
    // are made ready again for the page shown now.
    if (!measuring_)
        SetMeasureControls(1);
}

TModulePanel* TMainWindow::FindModulePanel(TModuleId moduleId) const
{
    return scOverview_->FindModulePanel(moduleId);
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

void TMainWindow::pmiPropertiesClick()
{
    StopMeasuring();
    const TModulePropertiesOutcome outcome = RunModuleProperties(this, *applInfo_, PopupModuleId);
    if (!outcome.ok)
        return;
    if (outcome.changed)
        UpdateSaveButton(false);
    // The current cell's slot may now belong to another module.
    if (outcome.moved)
        currentChannelId_ = NoChannelId;
    RebuildPages();
    modulePages_->RebuildPages();
}

void TMainWindow::WMModuleProperties() { pmiPropertiesClick(); }

void TMainWindow::CreateModulePropertiesCommand()
{
    miModProp_ = new QAction(QStringLiteral("Module properties..."), this);
    miModProp_->setObjectName(QStringLiteral("miModProp"));
    miModProp_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return));
    miModProp_->setStatusTip(QStringLiteral("Show module properties"));
    connect(miModProp_, &QAction::triggered, this, &TMainWindow::miModPropClick);
    systemMenu_->insertAction(systemMenu_->actions().value(0), miModProp_);
    systemMenu_->insertSeparator(systemMenu_->actions().value(1));
    // Enabled while a module page is the active page.
    const auto update = [this] { miModProp_->setEnabled(modulePages_ && modulePages_->ActivePage()); };
    connect(systemMenu_, &QMenu::aboutToShow, this, update);
    connect(pageControl_, &QTabWidget::currentChanged, this, update);
    update();
}

void TMainWindow::miModPropClick()
{
    TModuleTabSheet* page = modulePages_ ? modulePages_->ActivePage() : nullptr;
    if (!page)
        return;
    PopupModuleId = page->Tag();
    pmiPropertiesClick();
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
