// The File menu's "Application &code...": sets, changes or removes the
// application code of the current application.

#include "tool/MainWindow.h"

#include "editors/AppCodeDlg.h"
#include "model/AppCodeTable.h"
#include "model/ApplInfo.h"
#include "tool/StatusPanels.h"
#include "tool/ToolProperties.h"

#include <QAction>
#include <QMenu>

namespace vexa {

void TMainWindow::CreateAppCodeCommand()
{
    miAppCode_ = new QAction(QStringLiteral("Application &code..."), this);
    miAppCode_->setObjectName(QStringLiteral("miAppCode"));
    miAppCode_->setStatusTip(QStringLiteral("Set application code"));
    connect(miAppCode_, &QAction::triggered, this, &TMainWindow::miAppCodeClick);
    // After "In&fo...", before the separator that follows them.
    const QList<QAction*> items = fileMenu_->actions();
    fileMenu_->insertAction(items.value(items.indexOf(miInfo_) + 1), miAppCode_);
}

void TMainWindow::miAppCodeClick()
{
    if (!applInfo_)
        return;
    TAppCodeDlg dialog(*applInfo_, AppCodeTable, ToolProperties.vxHints, this);
    if (dialog.exec() == QDialog::Accepted)
        UpdateSaveButton(false);
    statusPanels_->update();
}

} // namespace vexa
