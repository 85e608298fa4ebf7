#pragma once
// An application for the pages of the regulating, digital output, message and
// memorizing kinds: an HVQ master with a GJA expansion module, the channels
// their pickers offer (DIN, VIN with the unit "bar", FIN, FP, SSC) and one
// channel of each of those kinds with its defaults and a name.

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"

#include <memory>
#include <string>

namespace vexa::test {

inline TChannel* AddKindChannel(TApplInfo& appl, uint8_t kind, uint8_t moduleType, uint8_t number,
                                const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->SetId(MakeChannelId(kind, moduleType, 0, number));
    channel->Name1 = name;
    channel->Name2 = name;
    return appl.AddChannel(std::move(channel));
}

inline TChannel* OutputSample(TApplInfo& appl, uint8_t kind, uint8_t moduleType = mtHVQ)
{
    return appl.FindChannel(MakeChannelId(kind, moduleType, 0, 1));
}

inline void FillOutputKinds(TApplInfo& appl)
{
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    appl.AddModule(MakeModuleId(mtGJA, 0));
    AddKindChannel(appl, ctDIN, mtHVQ, 1, "Door");
    TChannel* vin = AddKindChannel(appl, ctVIN, mtHVQ, 1, "Pressure");
    vin->Unit1 = vin->Unit2 = "bar";
    AddKindChannel(appl, ctFIN, mtHVQ, 1, "Engine");
    AddKindChannel(appl, ctFP, mtHVQ, 1, "Gain");
    AddKindChannel(appl, ctSSC, mtHVQ, 1, "Gear");
    for (uint8_t kind : {ctEGAS, ctPID, ctILC, ctDOUT, ctIMSG, ctCMSG, ctMEM})
        AddKindChannel(appl, kind, mtHVQ, 1, std::string(ChannelKindAbbrevs[kind]) + " one");
    AddKindChannel(appl, ctDOUT, mtGJA, 1, "Valve");
    appl.Saved = true;
}

} // namespace vexa::test
