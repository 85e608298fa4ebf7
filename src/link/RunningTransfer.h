#pragma once
// The transfer that runs now. A request the link has not sent yet belongs to
// it, and is sent only while the user has not aborted it: the link's wait for
// such a request (the line settling before it) looks at its abort, as the
// transfer itself does between its steps.

namespace vexa {

class TCommProgress;

// Makes progress the running transfer's for the scope's life (the one before
// it is the running one again afterwards).
class TRunningTransferScope {
public:
    explicit TRunningTransferScope(const TCommProgress& progress);
    ~TRunningTransferScope();
    TRunningTransferScope(const TRunningTransferScope&) = delete;
    TRunningTransferScope& operator=(const TRunningTransferScope&) = delete;

private:
    const TCommProgress* previous_;
};

// True while a transfer runs. One transfer at a time: its waits run the
// event loop, and a second one begun there would run inside the first.
bool TransferRuns();

// The user aborted the running transfer (false while none runs).
bool RunningTransferAborted();

} // namespace vexa
