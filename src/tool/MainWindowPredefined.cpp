// The File menu's "Pre&defined...": the user's library of predefined sensors.

#include "tool/MainWindow.h"

#include "desktop/SettingsStore.h"
#include "editors/sensors/SensorDlg.h"
#include "tool/MainWindowSettings.h"
#include "tool/ToolProperties.h"

#include <QAction>
#include <QMenu>

namespace vexa {

// Adds the File menu's predefined-sensors item. If miAppCodes_ is null or not in fileMenu_,
// insertAction appends instead. The Properties item also goes before miAppCodes_, so it must be
// created first for Predefined to follow it.
void TMainWindow::CreatePredefinedCommand()
{
    const QString hint = QStringLiteral("Edit predefined sensors, engines, etc.");
    miPredefEdit_ = new QAction(QStringLiteral("Pre&defined..."), this);
    miPredefEdit_->setObjectName(QStringLiteral("miPredefEdit"));
    miPredefEdit_->setStatusTip(hint);
    miPredefEdit_->setToolTip(hint);
    connect(miPredefEdit_, &QAction::triggered, this, &TMainWindow::miPredefEditClick);
    // After "Proper&ties...", before "Application code &manager...".
    fileMenu_->insertAction(miAppCodes_, miPredefEdit_);
}

// Stops any measuring before the modal dialog opens. The exec() result is ignored, so either
// closing button ends the command the same way.
void TMainWindow::miPredefEditClick()
{
    StopMeasuring();
    TSensorDlg dialog(SettingsStore(), ToolProperties.vxHints, ToolPaths.filePath, this);
    dialog.exec();
}

} // namespace vexa
