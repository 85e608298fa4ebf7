#include "linkui/LongOperationDlg.h"

#include "linkui/CommProgressDlg.h"
#include "model/Exceptions.h"
#include "model/MessageBoxTypes.h"

#include <QMetaObject>

#include <memory>

namespace vexa {

int RunLongOperation(TCommProgressDlg& dialog, const TLongOperation& operation)
{
    // One transfer at a time: nothing of this one may be posted where the
    // running one's waits would take it.
    if (dialog.Busy())
        return mrCancel;
    dialog.SetOperation(operation.Caption, operation.Sending);
    dialog.SetMessage(operation.Message);
    dialog.ResetProgress();
    if (operation.ProgressMax >= 0)
        dialog.SetProgressMax(operation.ProgressMax);

    // Queued, so the transfer starts only once the modal loop runs: every wait for
    // the master then keeps the dialog (and its abort button) alive. Only within
    // this run: once it has ended, operation is gone.
    const auto pending = std::make_shared<bool>(true);
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog, &operation, pending] {
            if (!*pending)
                return;
            *pending = false;
            bool reported = false;
            const int result =
                RunTransfer(dialog, operation.Transfer, [&dialog, &reported](const TTransferFailure& failure) {
                    if (!dialog.isVisible())
                        return;
                    reported = true;
                    ShowTransferFailure(failure, [&dialog](const std::string& status) {
                        dialog.ShowLinkStatus(QString::fromStdString(status));
                    });
                });
            // A cancelled transfer, and one that failed after the user's abort,
            // show no box, but the last step's text must not stay in the status
            // bar as if the transfer were still going on.
            if (result != mrOk && !reported)
                dialog.ShowLinkStatus(QString::fromLatin1(TransmissionAbortedText));
            if (dialog.isVisible())
                dialog.done(result);
        },
        Qt::QueuedConnection);
    const int result = dialog.exec();
    *pending = false;
    return result;
}

} // namespace vexa
