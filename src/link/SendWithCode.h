#pragma once
// The send of a request that carries an application code: the 16-byte code
// transform fills data bytes 0-15, the request's parameters follow from byte 16.
// From protocol 6.00 the master judges the code and answers a wrong one with an
// error reply "Invalid application code" (13).

#include "model/IDPMsg.h"

#include <cstdint>

namespace vexa {

class TComInterface;
class TCommProgress;

// The failure of a request whose application code the master refused.
inline constexpr const char* InvalidApplicationCodeText = "Invalid application code.";

// Sends msg with the current code of AppCodeTable. When the master refuses the
// code, the slots of the table are tried in order (the first accepted one becomes
// the current code); when none is accepted and askForCode is set, the user is
// asked for a code until the master takes it (it is then entered into the table)
// or the user cancels. The user is asked again only after another refusal of the
// code: any other failure ends the send.
//
// With the progress of a transfer, the user's abort is looked at before each
// further try and before the question: an abort taken during a try ends the
// send there (EOperationCancelled "Transmission aborted").
//
// Returns the last reply: an error reply when the master refused, or
// NoResponseReply() when the last send got no reply at all; it raises nothing
// else by itself. The reply belongs to the link and is valid until its next
// request.
const TIDPMsg& SendWithCode(TComInterface& link, TIDPMsg& msg, uint32_t extraTimeout, bool askForCode,
                            TCommProgress* progress = nullptr);

// True for an error reply with the protocol error code.
bool IsErrorReply(const TIDPMsg& reply, uint16_t code);

// Raises the failure that a reply other than the one expected stands for:
// EAppCodeError "Invalid application code." for a refused code, ECommError
// with the protocol error text of any other error reply (NoResponseReply()
// gives "No response from VEXA system"), ECommError "Invalid data" for any
// other command.
[[noreturn]] void RaiseRefusal(const TIDPMsg& reply);

} // namespace vexa
