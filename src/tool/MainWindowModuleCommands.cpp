// The System menu's module commands: "&Add module..." through the add-module
// dialog (the new module's page joins the pages in module-id order, the page
// shown stays) and "&Remove module" for the module of the page shown.

#include "tool/MainWindow.h"

#include "editors/ModuleDialog.h"
#include "model/ApplInfo.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModuleRemoval.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/ToolProperties.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace vexa {

void TMainWindow::CreateModuleCommands()
{
    miAddModule_ = new QAction(QStringLiteral("&Add module..."), this);
    miAddModule_->setObjectName(QStringLiteral("miAddModule"));
    miAddModule_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    miAddModule_->setStatusTip(QStringLiteral("Add new module to current application"));
    connect(miAddModule_, &QAction::triggered, this, &TMainWindow::miAddModuleClick);
    miRemModule_ = new QAction(QStringLiteral("&Remove module"), this);
    miRemModule_->setObjectName(QStringLiteral("miRemModule"));
    miRemModule_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    miRemModule_->setStatusTip(QStringLiteral("Remove module from current appplication"));
    connect(miRemModule_, &QAction::triggered, this, &TMainWindow::miRemModuleClick);
    // First in the System menu, before "Module properties...".
    systemMenu_->insertActions(miModProp_, {miAddModule_, miRemModule_});
    // Remove is enabled while a module page is the active page.
    const auto update = [this] { miRemModule_->setEnabled(modulePages_ && modulePages_->ActivePage()); };
    connect(systemMenu_, &QMenu::aboutToShow, this, update);
    connect(pageControl_, &QTabWidget::currentChanged, this, update);
    update();
}

void TMainWindow::miAddModuleClick()
{
    StopMeasuring();
    TModuleId moduleId = 0;
    {
        TModuleDialog dialog(*applInfo_, ToolProperties.vxHints, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        moduleId = dialog.GetModuleId();
    }
    if (applInfo_->FindModule(moduleId))
        return;
    // Added in module-id order; the application is unsaved and unsent.
    applInfo_->AddModule(moduleId);
    UpdateSaveButton(false);
    modulePages_->InsertPage(moduleId);
    RebuildOverview();
    UpdateEditCommands();
}

void TMainWindow::miRemModuleClick()
{
    StopMeasuring();
    TModuleTabSheet* page = modulePages_->ActivePage();
    if (!page) {
        CurrentUserInteraction().ShowMessageBox(NoModuleSelectedText, mkInformation, mbOK, 0, 2);
        return;
    }
    RemoveModule(page->Tag());
}

} // namespace vexa
