/*
 * Holds the shared abort check and the headless progress, which only stores what it is told.
 */
#include "link/CommProgress.h"

#include "model/Exceptions.h"

namespace vexa {

void TCommProgress::CheckAborted()
{
    // Taken first, so an abort clicked while the transfer was busy already shows in Aborted().
    TakePendingInput();
    if (Aborted())
        throw EOperationCancelled(TransmissionAbortedText);
}

void THeadlessCommProgress::SetOperation(const std::string& caption, bool sending)
{
    caption_ = caption;
    sending_ = sending;
}

void THeadlessCommProgress::SetMessage(const std::string& text)
{
    message_ = text;
    // An unset std::function is skipped, since calling it would throw.
    if (OnMessage)
        OnMessage(text);
}

} // namespace vexa
