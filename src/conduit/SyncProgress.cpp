/*
 * Returns a progress without a window unless the running application is a QApplication; otherwise
 * returns a dialog that is shown and repainted at once.
 */
#include "conduit/SyncProgress.h"

#include "linkui/CommProgressDlg.h"

#include <QApplication>

namespace vexa {

std::unique_ptr<TCommProgress> MakeSyncProgress()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::make_unique<THeadlessCommProgress>();
    auto dialog = std::make_unique<TCommProgressDlg>();
    dialog->ShowHandheld(true);
    dialog->show();
    dialog->repaint();
    return dialog;
}

} // namespace vexa
