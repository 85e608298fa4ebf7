// The main window's status bar, tool bar, help and program properties.

#include "tool/MainWindow.h"

#include "link/ComInterface.h"
#include "linkui/CommInfoDlg.h"
#include "model/ApplInfo.h"
#include "desktop/HelpFile.h"
#include "tool/ProgramTitle.h"
#include "tool/PropertiesDlg.h"
#include "tool/StatusPanels.h"
#include "tool/ToolBarButtons.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace vexa {

// Puts the status panels into the status bar with stretch 1, so they take all of its width. The
// panels ask this callback for the application's text. With no application, or an empty one, they
// get a default panel. Otherwise the text joins description and version with one space, for
// example "Pump" and "1.2" give "Pump 1.2".
void TMainWindow::CreateStatusBar()
{
    statusPanels_ = new TStatusPanels(this);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(statusPanels_, 1);
    statusPanels_->SetApplicationSource([this]() -> TApplicationPanel {
        if (!applInfo_ || applInfo_->IsEmpty())
            return {};
        return {false, applInfo_->HasApplicationCode(),
                QString::fromStdString(applInfo_->GetDescription()) + QLatin1Char(' ') +
                    QString::fromStdString(applInfo_->Version.GetText())};
    });
    // A right click on the link panels shows or hides the comm info panel.
    connect(statusPanels_, &TStatusPanels::LinkPanelsRightClicked, this, &TMainWindow::ToggleCommInfo);
    connect(statusPanels_, &TStatusPanels::LinkLampClicked, this, &TMainWindow::LinkLampClick);
    // SimulatorFieldClick is an optional callback; a click is ignored while it is unset.
    connect(statusPanels_, &TStatusPanels::SimulatorFieldClicked, this, [this] {
        if (SimulatorFieldClick)
            SimulatorFieldClick();
    });
}

void TMainWindow::ToggleCommInfo()
{
    if (!commInfo_)
        return;
    // Received frames reach the panel from its first showing on, until it is
    // put away here again.
    if (commInfo_->Shown()) {
        commInfo_->SlideOut();
        commInfo_->SetFramesFollowed(false);
    } else {
        // The panel slides in relative to the main window's current frame geometry.
        commInfo_->SlideIn(frameGeometry());
        commInfo_->SetFramesFollowed(true);
    }
}

// Measuring is stopped before the port is toggled, even when there is no link to toggle.
void TMainWindow::LinkLampClick()
{
    StopMeasuring();
    if (!link_)
        return;
    // The lamp follows the port through the link's open-changed notice.
    link_->SetOpen(!link_->IsOpen());
}

// Returns whatever PlaceToolButton reports for placing the action on toolBar_.
bool TMainWindow::AddToolButton(QAction* action) { return PlaceToolButton(toolBar_, action); }

// Contents goes before About with a separator between them. F1 is application-wide like Ctrl+2,
// and the Help tool button shares the same slot.
void TMainWindow::CreateHelpCommands()
{
    const QString hint = QStringLiteral("Display the help file");
    miContents_ = new QAction(QStringLiteral("&Contents"), this);
    miContents_->setObjectName(QStringLiteral("miContents"));
    miContents_->setShortcut(Qt::Key_F1);
    miContents_->setShortcutContext(Qt::ApplicationShortcut);
    miContents_->setStatusTip(hint);
    miContents_->setToolTip(hint);
    connect(miContents_, &QAction::triggered, this, &TMainWindow::miContentsClick);
    helpMenu_->insertAction(miAbout_, miContents_);
    helpMenu_->insertSeparator(miAbout_);

    sbHelp_ = new QAction(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Help"), this);
    sbHelp_->setObjectName(QStringLiteral("sbHelp"));
    sbHelp_->setStatusTip(hint);
    sbHelp_->setToolTip(hint);
    connect(sbHelp_, &QAction::triggered, this, &TMainWindow::miContentsClick);
    AddToolButton(sbHelp_);
}

// The hint is built from the program title. The item goes before miAppCodes_;
// CreatePredefinedCommand inserts before it later, which puts Predefined after Properties.
void TMainWindow::CreatePropertiesCommand()
{
    const QString hint = QStringLiteral("Change ") + QString::fromLatin1(ApplicationTitle) + QStringLiteral(" properties");
    miPrefs_ = new QAction(QStringLiteral("Proper&ties..."), this);
    miPrefs_->setObjectName(QStringLiteral("miPrefs"));
    miPrefs_->setStatusTip(hint);
    miPrefs_->setToolTip(hint);
    connect(miPrefs_, &QAction::triggered, this, &TMainWindow::miPrefsClick);
    fileMenu_->insertAction(miAppCodes_, miPrefs_);
}

void TMainWindow::miContentsClick() { OpenManual(); }

// Works on a copy of PropertiesViews with refreshNames bound to this window. After an accepted
// dialog, which gets the link, the status text is rewritten from LinkOnline; a cancelled dialog
// leaves the status as it was.
void TMainWindow::miPrefsClick()
{
    StopMeasuring();
    TPropertiesViews views = PropertiesViews;
    views.refreshNames = [this] { RefreshNames(); };
    TPropertiesDlg dialog(this, link_.get(), *applInfo_, modemDevices_, views);
    if (dialog.exec() == QDialog::Accepted)
        ShowLinkStatus(LinkOnline ? QStringLiteral("Online") : QStringLiteral("Offline"));
}

} // namespace vexa
