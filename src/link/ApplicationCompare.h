#pragma once
// The check, before the tool talks to the master about values of the
// application (hour counters, measuring), that the master holds the same
// application as the tool.

namespace vexa {

class TApplInfo;
class TComInterface;
class TCommProgress;
class TIDPMsg;

// Asks the master for its application info and compares it with appl (the
// current application): a different description, or the same description
// with a different version, is asked about. Below protocol 4.04 nothing is
// compared. Returns the reply (owned by the link, valid until its next
// request). Raises ECommError on a failed request, EOperationCancelled
// "Transmission aborted" when the user does not want to go on, or, with the
// progress of a transfer, when the user aborted it (no further try of a code
// and no question after that).
const TIDPMsg& CompareApplicationWithMaster(TComInterface& link, const TApplInfo& appl,
                                            TCommProgress* progress = nullptr);

} // namespace vexa
