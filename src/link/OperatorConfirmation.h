#pragma once
// The operator's confirmation at the machine, asked over a modem before an
// operation that must not surprise anyone standing beside it (a download, a
// restart): the master is identified once more with the protocol version of the
// application's master type, then the display message shows the question with
// the buttons F1 (approve) and F2 ("CANCEL") for twenty seconds. Only the F1 key
// of a display answer approves; a master that does not know the display message
// (error reply with code 2) leaves the decision to the user of the tool.

#include <cstdint>
#include <string>

namespace vexa {

class TComInterface;
class TCommProgress;
class TIDPMsg;

inline constexpr const char* WaitingForConfirmationText = "Waiting for confirmation...";

// The display's time-out: how long it waits for a key.
inline constexpr uint16_t ConfirmationTimeoutSeconds = 20;
// The key of the display answer that approves (F1).
inline constexpr uint16_t ApproveKey = 6;

struct TOperatorConfirmation {
    std::string Question;       // the display's second row
    std::string ApproveCaption; // the caption of F1
    std::string NotSupportedText; // asked (OK/Cancel) when the master has no display message
};

// The confirmation of an application download.
extern const TOperatorConfirmation DownloadConfirmation;
// The confirmation of a restart of the master.
extern const TOperatorConfirmation RestartConfirmation;

// The display message that asks confirmation's question.
TIDPMsg OperatorConfirmationMessage(const TOperatorConfirmation& confirmation);
// True only for a display answer whose key is F1.
bool ApprovedByDisplayAnswer(const TIDPMsg& reply);

// Asks the operator (see above); true when approved. A failure of the
// identification or of the display message raises as any transfer does.
bool ConfirmByOperator(TComInterface& link, int masterType, TCommProgress& progress,
                       const TOperatorConfirmation& confirmation);

} // namespace vexa
