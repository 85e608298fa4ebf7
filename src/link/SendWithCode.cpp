/*
 * Sends requests that carry an application code and retries when the master refuses it. It tries
 * the current code first, then each slot of AppCodeTable in order, then codes the user types,
 * until a reply is not a refusal. RaiseRefusal turns an unexpected reply into the matching
 * exception.
 */
#include "link/SendWithCode.h"

#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "model/AppCodeEntry.h"
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/MessageBoxTypes.h"
#include "model/ProtocolErrors.h"

namespace vexa {

namespace {

void PutCode(TIDPMsg& msg, const TAppCodeTransform& transform)
{
    // Copies the transform into the data bytes starting at 0, ahead of the request's own
    // parameters.
    for (uint16_t i = 0; i < transform.size(); ++i)
        msg.SetByte(i, transform[i]);
}

bool IsWrongCode(const TIDPMsg* reply)
{
    // A missing reply is not a refusal, so each retry loop stops when nothing answers.
    return reply && IsErrorReply(*reply, peInvalidApplicationCode);
}

} // namespace

bool IsErrorReply(const TIDPMsg& reply, uint16_t code)
{
    return reply.GetCommand() == cmdError && reply.GetDataLength() >= 2 && reply.GetWord(0) == code;
}

void RaiseRefusal(const TIDPMsg& reply)
{
    if (IsErrorReply(reply, peInvalidApplicationCode))
        throw EAppCodeError(InvalidApplicationCodeText);
    if (reply.GetCommand() == cmdError && reply.GetDataLength() >= 1)
        throw ECommError(ProtocolErrorText(reply.GetByte(0) != 0 ? int(reply.GetByte(0)) : int(peInvalidData)));
    throw ECommError(ProtocolErrorText(peInvalidData));
}

const TIDPMsg& SendWithCode(TComInterface& link, TIDPMsg& msg, uint32_t extraTimeout, bool askForCode,
                            TCommProgress* progress)
{
    auto checkAborted = [progress] {
        if (progress)
            progress->CheckAborted();
    };
    PutCode(msg, AppCodeTable.CurrentTransform());
    const TIDPMsg* reply = link.SendAndWait(msg, extraTimeout, true);

    if (IsWrongCode(reply)) {
        int slot = 0;
        // slot is incremented after each try, so it ends one past the slot that was accepted. For
        // example, if slot 0 is refused and slot 1 accepted, slot is 2 and slot 1 becomes current.
        for (; slot < AppCodeTable.AppCodeCount() && IsWrongCode(reply); ++slot) {
            checkAborted();
            PutCode(msg, AppCodeTable.Slot(slot));
            reply = link.SendAndWait(msg, extraTimeout, true);
        }
        if (reply && !IsWrongCode(reply))
            AppCodeTable.SetCurrentAppCode(slot - 1);
    }

    while (IsWrongCode(reply) && askForCode) {
        checkAborted();
        TAppCodeTransform typed{};
        // Any result other than mrOk stops asking, and the last refusal is returned.
        if (CurrentAppCodeEntry().ExecuteAndGetTransform(typed, MaxAppCodeLength) != mrOk)
            break;
        PutCode(msg, typed);
        reply = link.SendAndWait(msg, extraTimeout, true);
        // A typed code is added to the table only when the reply is not an error.
        if (reply && reply->GetCommand() != cmdError)
            AppCodeTable.AddCodeToTable(typed);
    }

    return reply ? *reply : NoResponseReply();
}

} // namespace vexa
