#pragma once
// What the channel editor says when its page's collect step refuses the input.

#include "MessageBoxDriver.h"
#include "editors/ChannelDlg.h"

#include <QCoreApplication>
#include <QString>

namespace vexa::test {

// Runs the collect step, which must fail, and returns its message
// ("<accepted>" when it did not fail).
inline QString CollectRefusal(TChannelDlg& dlg)
{
    QString message;
    testing::CaptureNextMessageBox(&message);
    const bool ok = dlg.CollectPage();
    QCoreApplication::processEvents();
    if (ok)
        return QStringLiteral("<accepted>");
    return message.isEmpty() ? QStringLiteral("<failed without a message>") : message;
}

} // namespace vexa::test
