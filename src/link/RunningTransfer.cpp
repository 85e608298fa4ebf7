/*
 * Tracks the running transfer's progress in one file-wide pointer. Each scope saves the previous
 * pointer and restores it in its destructor, so scopes must end in reverse order.
 */
#include "link/RunningTransfer.h"

#include "link/CommProgress.h"

namespace vexa {

namespace {

const TCommProgress* running = nullptr;

} // namespace

TRunningTransferScope::TRunningTransferScope(const TCommProgress& progress) : previous_(running)
{
    running = &progress;
}

TRunningTransferScope::~TRunningTransferScope()
{
    running = previous_;
}

bool TransferRuns()
{
    return running != nullptr;
}

bool RunningTransferAborted()
{
    return running && running->Aborted();
}

} // namespace vexa
