// The main window's "Chat..." on the System menu: a message to the operator at
// the master's display and the key pressed in answer.

#include "tool/MainWindow.h"

#include "tool/ChatDlg.h"
#include "tool/ToolProperties.h"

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
}

void TMainWindow::miChatClick()
{
    StopMeasuring();
    if (!link_)
        return;
    TChatDlg dialog(*link_, ToolProperties.vxHints, this);
    dialog.exec();
}

} // namespace vexa
