#include "linkui/LongOperationDlg.h"

#include "linkui/CommProgressDlg.h"
#include "model/MessageBoxTypes.h"

#include <QMetaObject>

namespace vexa {

int RunLongOperation(TCommProgressDlg& dialog, const TLongOperation& operation)
{
    dialog.SetOperation(operation.Caption, operation.Sending);
    dialog.SetMessage(operation.Message);
    dialog.ResetProgress();
    if (operation.ProgressMax >= 0)
        dialog.SetProgressMax(operation.ProgressMax);

    // Queued, so the transfer starts only once the modal loop runs: every wait for
    // the master then keeps the dialog (and its abort button) alive.
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog, &operation] {
            const int result = RunTransfer(dialog, operation.Transfer, [&dialog](const TTransferFailure& failure) {
                if (!dialog.isVisible())
                    return;
                ShowTransferFailure(failure, [&dialog](const std::string& status) {
                    dialog.ShowLinkStatus(QString::fromStdString(status));
                });
            });
            if (dialog.isVisible())
                dialog.done(result);
        },
        Qt::QueuedConnection);
    return dialog.exec();
}

} // namespace vexa
