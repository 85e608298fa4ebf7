// The System menu's "Check application...": the check report of the current
// application, shown modally; a channel node makes its channel current.

#include "tool/MainWindow.h"

#include "editors/CheckAppDlg.h"
#include "model/ApplInfo.h"
#include "tool/MainWindowEditorHost.h"
#include "tool/ToolProperties.h"

#include <QAction>
#include <QMenu>

namespace vexa {

void TMainWindow::CreateCheckCommand()
{
    miCheck_ = new QAction(QStringLiteral("C&heck application..."), this);
    miCheck_->setObjectName(QStringLiteral("miCheck"));
    miCheck_->setShortcut(Qt::Key_F9);
    miCheck_->setStatusTip(QStringLiteral("Shows warnings and statistics for the current application"));
    connect(miCheck_, &QAction::triggered, this, &TMainWindow::miCheckClick);
    // After "Module properties..." when it is there, else before Send.
    const QList<QAction*> items = systemMenu_->actions();
    const qsizetype after = items.indexOf(miModProp_);
    systemMenu_->insertAction(items.value(after + 1), miCheck_);
    // Enabled while the application is not empty; it follows the document
    // with Send (UpdateSendButtons).
    miCheck_->setEnabled(applInfo_ && !applInfo_->IsEmpty());
}

void TMainWindow::miCheckClick()
{
    if (!applInfo_ || !editorHost_ || applInfo_->IsEmpty())
        return;
    TCheckAppDlg dialog(*applInfo_, *editorHost_, ToolProperties.vxHints, this);
    dialog.exec();
}

} // namespace vexa
