// The main window's side of the channel editor: made with the window, reached
// by the View menu's channel-info command (Ctrl+1), its toolbar button, the
// Enter key and a double click on a cell; it settles its pending edit before
// the selection moves and before the document is saved or replaced.

#include "tool/MainWindow.h"

#include "editors/ChannelDlg.h"
#include "model/ApplInfo.h"
#include "tool/MainWindowEditorHost.h"
#include "tool/ToolProperties.h"
#include "tool/SatelliteWindows.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace vexa {

void TMainWindow::CreateChannelEditor()
{
    editorHost_ = std::make_unique<TMainWindowEditorHost>(*this);
    channelDlg_ = new TChannelDlg(*editorHost_, this, ToolProperties.alwaysOnTop);
    MarkSatelliteWindow(channelDlg_, this);
    channelDlg_->SetFirstPlace(
        [this](QSize frame, QSize least) { return SatelliteFirstPlace(TSatelliteKind::ChannelEditor, frame, least); });
    modulePages_->SetChannelDlg(channelDlg_);
    // Measuring shows live values in it.
    InstallChannelEditor(channelDlg_);
    connect(modulePages_.get(), &TModulePageSet::OpenChannelEditor, this, &TMainWindow::ShowChannelEditor);
    // Enter on the main window shows the editor (the window's key preview).
    KeyHooks.showChannelEditor = [this] { ShowChannelEditor(); };

    viewMenu_ = new QMenu(QStringLiteral("&View"), this);
    viewMenu_->setObjectName(QStringLiteral("ViewMenu"));
    menuBar()->insertMenu(helpMenu_->menuAction(), viewMenu_);
    miChanDlg_ = viewMenu_->addAction(QStringLiteral("Show &channel info"));
    miChanDlg_->setObjectName(QStringLiteral("miChanDlg"));
    miChanDlg_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    miChanDlg_->setShortcutContext(Qt::ApplicationShortcut);
    miChanDlg_->setStatusTip(QStringLiteral("Show channel info"));
    connect(miChanDlg_, &QAction::triggered, this, &TMainWindow::miChanDlgClick);
    connect(viewMenu_, &QMenu::aboutToShow, this, &TMainWindow::ViewMenuClick);

    sbChannel_ = new QAction(QStringLiteral("Channel info"), this);
    sbChannel_->setObjectName(QStringLiteral("sbChannel"));
    sbChannel_->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    SetChannelButtonHint(QStringLiteral("Show channel info"));
    connect(sbChannel_, &QAction::triggered, this, &TMainWindow::miChanDlgClick);
    AddToolButton(sbChannel_);
}

void TMainWindow::SetChannelButtonHint(const QString& hint)
{
    sbChannel_->setToolTip(hint);
    sbChannel_->setStatusTip(hint);
}

void TMainWindow::ViewMenuClick()
{
    const bool shown = channelDlg_ && channelDlg_->isVisible();
    miChanDlg_->setText(shown ? QStringLiteral("Hide &channel info") : QStringLiteral("Show &channel info"));
    miChanDlg_->setStatusTip(shown ? QStringLiteral("Hide channel info") : QStringLiteral("Show channel info"));
}

void TMainWindow::miChanDlgClick()
{
    if (!channelDlg_)
        return;
    if (channelDlg_->isVisible())
        channelDlg_->CloseEditor();
    else
        ShowChannelEditor();
    ViewMenuClick();
}

void TMainWindow::ShowChannelEditor()
{
    if (!channelDlg_)
        return;
    if (!channelDlg_->isVisible())
        channelDlg_->show();
    channelDlg_->raise();
    channelDlg_->activateWindow();
}

void TMainWindow::SettleChannelEdits()
{
    if (channelDlg_)
        channelDlg_->ShowChannel(GetCurrentChannel(), true);
}

bool TMainWindow::ChannelEditorLetsGo()
{
    return !channelDlg_ || !channelDlg_->isVisible() || channelDlg_->ShowChannel(GetCurrentChannel(), true);
}

void TMainWindow::RefreshChannelEditor()
{
    if (channelDlg_)
        channelDlg_->ShowChannel(GetCurrentChannel(), false);
    ShowNavigatorChannel();
}

} // namespace vexa
