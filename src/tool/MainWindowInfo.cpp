// The File menu's "In&fo..." and its tool button: the application
// information dialog; the status bar shows the application anew afterwards.

#include "tool/MainWindow.h"

#include "editors/InfoDlg.h"
#include "model/ApplInfo.h"
#include "tool/StatusPanels.h"
#include "tool/ToolProperties.h"

#include <QAction>
#include <QMenu>
#include <QStyle>

namespace vexa {

namespace {

constexpr const char* InfoHint = "Show information about current application";

} // namespace

void TMainWindow::CreateInfoCommand()
{
    miInfo_ = new QAction(QStringLiteral("In&fo..."), this);
    miInfo_->setObjectName(QStringLiteral("miInfo"));
    miInfo_->setStatusTip(QString::fromLatin1(InfoHint));
    connect(miInfo_, &QAction::triggered, this, &TMainWindow::miInfoClick);
    // After "Save as..." and its separator, before "Print...".
    fileMenu_->insertAction(miPrint_, miInfo_);
    fileMenu_->insertSeparator(miPrint_);

    sbInfo_ = new QAction(QStringLiteral("Info"), this);
    sbInfo_->setObjectName(QStringLiteral("sbInfo"));
    sbInfo_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    sbInfo_->setToolTip(QString::fromLatin1(InfoHint));
    sbInfo_->setStatusTip(QString::fromLatin1(InfoHint));
    connect(sbInfo_, &QAction::triggered, this, &TMainWindow::miInfoClick);
    AddToolButton(sbInfo_);
}

void TMainWindow::miInfoClick()
{
    if (!applInfo_)
        return;
    TInfoDlg dialog(*applInfo_, ToolProperties.vxHints, this);
    dialog.exec();
    if (dialog.Changed())
        UpdateSaveButton(false);
    statusPanels_->update();
}

} // namespace vexa
