// The main window's "Chat..." and "Display control..." on the System menu: a
// message to the operator at the master's display and the key pressed in
// answer; the display's picture on the PC with its keys pressed remotely.

#include "tool/MainWindow.h"

#include "tool/ChatDlg.h"
#include "tool/MainWindowSettings.h"
#include "tool/ToolProperties.h"
#include "tool/display/ScreenDumpDlg.h"

#include <QAction>
#include <QMenu>

namespace vexa {

void TMainWindow::CreateChatCommands()
{
    const QString hint = QStringLiteral("Send message to the VEXA display and receive answer from user");
    auto* chat = new QAction(QStringLiteral("&Chat..."), this);
    chat->setObjectName(QStringLiteral("miChat"));
    chat->setStatusTip(hint);
    chat->setToolTip(hint);
    systemMenu_->addAction(chat);
    connect(chat, &QAction::triggered, this, &TMainWindow::miChatClick);

    const QString screenHint = QStringLiteral("Get a screen dump from the VEXA display");
    auto* screendump = new QAction(QStringLiteral("Display control..."), this);
    screendump->setObjectName(QStringLiteral("miScreendump"));
    screendump->setStatusTip(screenHint);
    screendump->setToolTip(screenHint);
    systemMenu_->addAction(screendump);
    connect(screendump, &QAction::triggered, this, &TMainWindow::miScreendumpClick);
}

void TMainWindow::miChatClick()
{
    StopMeasuring();
    if (!link_)
        return;
    TChatDlg dialog(*link_, ToolProperties.vxHints, this);
    dialog.exec();
}

void TMainWindow::miScreendumpClick()
{
    StopMeasuring();
    if (!link_)
        return;
    TScreenDumpDlg dialog(*link_, this, ToolPaths.filePath);
    dialog.exec();
}

} // namespace vexa
