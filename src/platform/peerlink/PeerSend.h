#pragma once
// Sends one frame to the peer listening on a socket and waits for its
// "handled" frame with the event loop running (user input excepted), so that
// the peer's own sends to this side are handled meanwhile. A peer that does
// not answer costs at most the time-out.

#include "platform/peerlink/PeerFrame.h"

#include <QString>

#include <functional>

class QObject;

namespace vexa {

enum class TPeerSendResult {
    Handled,   // the peer answered "handled"
    NoPeer,    // nobody listens on the socket
    TimedOut,  // no answer within the time-out
    Failed,    // the connection closed, the answer was malformed, or the frame too long
};

inline constexpr int PeerReplyTimeoutMs = 1000;

TPeerSendResult SendPeerFrame(const QString& socketPath, const TPeerFrame& frame,
                              int timeoutMs = PeerReplyTimeoutMs);

// A SendPeerFrame of this thread waits for its answer: what another peer
// asks meanwhile may not take the state from under the code that waits.
bool PeerSendWaiting();
// Then runs from this thread's event loop (a queued call to Context, none
// once Context has gone) when no SendPeerFrame of this thread waits any more:
// at once when none does.
void AfterPeerSends(QObject* context, std::function<void()> then);

} // namespace vexa
