#include "link/LongOperation.h"

#include "model/Exceptions.h"
#include "model/UserInteraction.h"

namespace vexa {

namespace {

int runningTransfers = 0;

class TRunningTransfer {
public:
    TRunningTransfer() { ++runningTransfers; }
    ~TRunningTransfer() { --runningTransfers; }
    TRunningTransfer(const TRunningTransfer&) = delete;
    TRunningTransfer& operator=(const TRunningTransfer&) = delete;
};

} // namespace

bool TransferRuns() { return runningTransfers > 0; }

int RunTransfer(TCommProgress& progress, const TTransfer& transfer, const TFailureReport& reportFailure)
{
    TTransferFailure failure;
    const TRunningTransfer running;
    try {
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
