#include "linkui/LongOperationDlg.h"

#include "linkui/CommProgressDlg.h"
#include "model/Exceptions.h"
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
            bool failed = false;
            const int result =
                RunTransfer(dialog, operation.Transfer, [&dialog, &failed](const TTransferFailure& failure) {
                    failed = true;
                    if (!dialog.isVisible())
                        return;
                    ShowTransferFailure(failure, [&dialog](const std::string& status) {
                        dialog.ShowLinkStatus(QString::fromStdString(status));
                    });
                });
            // A cancelled transfer shows no box, but its last step's text must
            // not stay in the status bar as if it were still going on.
            if (result != mrOk && !failed)
                dialog.ShowLinkStatus(QString::fromLatin1(TransmissionAbortedText));
            if (dialog.isVisible())
                dialog.done(result);
        },
        Qt::QueuedConnection);
    return dialog.exec();
}

} // namespace vexa
