/*
 * Wraps a transfer in one exception boundary so that every outcome becomes a modal result, and
 * offers the standard message-box report for failures.
 */
#include "link/LongOperation.h"

#include "link/RunningTransfer.h"
#include "model/Exceptions.h"
#include "model/UserInteraction.h"

namespace vexa {

int RunTransfer(TCommProgress& progress, const TTransfer& transfer, const TFailureReport& reportFailure)
{
    TTransferFailure failure;
    try {
        // The scope marks progress as the running transfer only for the transfer's lifetime. Its
        // destructor also runs when the transfer throws.
        const TRunningTransferScope running(progress);
        transfer(progress);
        return mrOk;
    } catch (const EOperationCancelled&) {
        return mrCancel;
    } catch (const Exception& e) {
        failure = {e.Message(), e.HelpContext()};
    } catch (const std::exception& e) {
        failure = {e.what(), 0};
    } catch (...) {
        failure = {UnexpectedProblemText, 0};
    }
    // Without a reportFailure the failure text is dropped, and only mrCancel tells the caller.
    if (reportFailure)
        reportFailure(failure);
    return mrCancel;
}

void ShowTransferFailure(const TTransferFailure& failure,
                         const std::function<void(const std::string&)>& linkStatus)
{
    // OK is button index 2 of the button bits.
    CurrentUserInteraction().ShowMessageBox(failure.Text, mkError, mbOK, failure.HelpContext, 2);
    if (linkStatus)
        linkStatus(TransmissionAbortedText);
}

} // namespace vexa
