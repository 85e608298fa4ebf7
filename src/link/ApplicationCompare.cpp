/*
 * Before values of the application are exchanged, requests the master's application info and asks
 * the user when it differs. From protocol 6.00 the request carries 16 data bytes and goes through
 * SendWithCode, and either the full or the short reply is accepted. Below 6.00 the link itself
 * insists on the full reply. From 4.04 the held description and version are read and compared.
 */
#include "link/ApplicationCompare.h"

#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/HeldApplication.h"
#include "link/SendWithCode.h"

#include "model/ApplInfo.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/Version.h"

namespace vexa {

const TIDPMsg& CompareApplicationWithMaster(TComInterface& link, const TApplInfo& appl, TCommProgress* progress)
{
    const TIDPMsg* reply = nullptr;
    // Below 6.00 the request carries no data.
    if (ConnectedIdpVersion < TVersion(6, 0)) {
        reply = &link.SendAndWaitOrRaise(TIDPMsg(cmdGetApplInfo), cmdApplInfo, ReplyTimeout, true);
    } else {
        TIDPMsg msg(cmdGetApplInfo);
        msg.SetDataLength(16);
        reply = &SendWithCode(link, msg, ReplyTimeout, true, progress);
        // A refused code (or none given) is no application info to compare.
        if (reply->GetCommand() != cmdApplInfo && reply->GetCommand() != cmdApplInfoShort)
            RaiseRefusal(*reply);
    }
    // An abort taken during the request asks nothing more.
    if (progress)
        progress->CheckAborted();
    // Older masters are not compared; their reply is returned as it came.
    if (ConnectedIdpVersion < TVersion(4, 4))
        return *reply;
    // Everything compared must be there.
    reply->GetByte(37);
    const std::string heldDescription = HeldDescription(*reply);
    const TVersion heldVersion = HeldVersion(*reply);
    // The description is compared in the form the master holds it. The version is asked about only
    // when the descriptions match, so the user sees at most one question.
    if (heldDescription != HeldFormOfDescription(appl.Description))
        ConfirmOrCancel(appl, DifferentDescriptionQuestion(appl.Description, heldDescription));
    else if (heldVersion != appl.Version)
        ConfirmOrCancel(appl, DifferentVersionQuestion(appl.Version, heldVersion));
    return *reply;
}

} // namespace vexa
