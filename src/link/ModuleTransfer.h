#pragma once
// Moving one module's properties between the tool and the master module. The
// application send and receive call these once per module. Every request goes
// with retries and the current extra reply time (ReplyTimeout); the user's
// abort is looked at before each request.

namespace vexa {

class TComInterface;
class TCommProgress;
class TModule;

// Fills module (its id set) from the master of protocol ConnectedIdpVersion:
// serial number and versions, names, the fields of its type and, for a GJF2 on
// a master from protocol 6.00, both languages of FMI texts. The status line
// shows the module's full caption once its names are in. Raises ECommError
// (the link's text) on a failed plain request, EGetError "An error occured
// when receiving module." / "... FMI texts." when a code-carrying request is
// refused or unanswered, EOperationCancelled on abort. What was read before a
// failure stays in the module.
void ReceiveModuleFromMaster(TComInterface& link, TModule& module, TCommProgress& progress);

// Raises ESendError when a property of module cannot travel as it is: a WYK2
// module's VinDiff (while VinDiffEnabled) must fit the signed 24 bits the
// master keeps ("The VIN diff of module <caption> is out of range: it must lie
// between -8388608 and 8388607."). Sends nothing.
void CheckModuleSendable(const TModule& module);

// Sends module (cmdModule, and for GJF2 and HZ2 the FMI texts of both
// languages), each acknowledged, after CheckModuleSendable. Raises
// ESendError, ECommError or EOperationCancelled.
void SendModuleToMaster(TComInterface& link, const TModule& module, TCommProgress& progress);

} // namespace vexa
