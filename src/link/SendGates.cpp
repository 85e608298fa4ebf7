/*
 * Checks an application against the system software version of an HVQ or WYK8 master before it is
 * sent. SystemSoftwareGateText tests the gates in a fixed order and returns the first failing
 * gate's upgrade text, or an empty one. CheckSystemSoftwareGates throws that text as ESendError.
 * Other master types pass every gate.
 */
#include "link/SendGates.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Exceptions.h"
#include "model/IDPMsg.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <initializer_list>

namespace vexa {

namespace {

bool HasAnyOf(const TApplInfo& appl, std::initializer_list<uint8_t> kinds)
{
    for (uint8_t kind : kinds)
        if (appl.CountChannelsOfKind(kind) > 0)
            return true;
    return false;
}

bool HasNonStandardJ1939Format(const TApplInfo& appl)
{
    // The first non-standard JAIN or JAOUT channel ends the search.
    for (const auto& channel : appl.Channels())
        if ((channel->Kind == ctJAIN || channel->Kind == ctJAOUT) && !channel->J1939StdFormat)
            return true;
    return false;
}

} // namespace

int SystemSoftwareNumber(const TIDPMsg& identifyReply)
{
    // Bytes 4 and 5 form major * 100 + minor: 3 and 64 give 364, the form the thresholds below
    // use.
    return identifyReply.GetByte(4) * 100 + identifyReply.GetByte(5);
}

std::string SystemSoftwareGateText(const TApplInfo& appl, uint8_t masterType, int softwareNumber)
{
    const bool hvq = masterType == mtHVQ;
    const bool wyk8 = masterType == mtWYK8;
    if (!hvq && !wyk8)
        return {};
    // Only the first failing gate is reported, so several failures reach the user one at a time.
    if (hvq && softwareNumber < 359 &&
        (appl.HasChannelsAbove(ctPID, mtHVQ, 3, 0) || appl.HasChannelsAbove(ctILC, mtHVQ, 3, 0)))
        return "Please upgrade your version of omKT-HVQ. It has to be version 3.59 or higher.";
    if (hvq && softwareNumber < 364 && appl.HasChannelsAbove(ctMDGN, mtHVQ, 8, 0))
        return "Please upgrade your version of omKT-HVQ. It has to be version 3.64 or higher. Or, you can remove "
               "channel MDGN-F and/or higher.";
    if (wyk8 && softwareNumber < 356 && appl.HasChannelsAbove(ctMDGN, mtWYK8, 8, 0))
        return "Please upgrade your version of omKT-WYK8. It has to be version 3.56 or higher. Or, you can remove "
               "channel MDGN-H and/or higher.";
    // Without a master module the answer gate is skipped.
    const TModule* master = appl.GetMasterModule();
    if (hvq && softwareNumber < 364 && master && master->AllowAnswer)
        return "Please upgrade your version of omKT-HVQ. It has to be version 3.64 or higher. Or, you can uncheck "
               "\"Allow answer without user confirmation\" in HVQ properties.";
    // Any one of the seven J1939 kinds in the application triggers this gate.
    if (wyk8 && softwareNumber < 362 && HasAnyOf(appl, {ctJAIN, ctJGAS, ctJDIN, ctJLIC, ctJDGN, ctJAOUT, ctJDOUT}))
        return "Please upgrade your version of omKT-WYK8. It has to be version 3.62 or higher. Or, you can remove "
               "all J1939 channels.";
    // Only JAIN and JAOUT channels without the standard J1939 format count here.
    if (hvq && softwareNumber < 366 && HasNonStandardJ1939Format(appl))
        return "Please upgrade your version of omKT-HVQ. It has to be version 3.66 or higher. Or, use only J1939 "
               "standard formatting on your JAIN/JAOUT channels.";
    return {};
}

void CheckSystemSoftwareGates(const TApplInfo& appl, uint8_t masterType, int softwareNumber)
{
    const std::string text = SystemSoftwareGateText(appl, masterType, softwareNumber);
    if (!text.empty())
        throw ESendError(text);
}

} // namespace vexa
