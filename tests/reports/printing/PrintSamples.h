#pragma once
// Applications to print: one channel of every kind, with every property away
// from its default (several states with objects, messages with dual channels).

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include "ChannelSamples.h"

#include <memory>
#include <string>

namespace printtest {

// Every channel kind.
inline constexpr std::array<uint8_t, vexa::ChannelKindCount> RowKinds = {
    vexa::ctVIN,  vexa::ctDIN,   vexa::ctJLIC,   vexa::ctFIN,   vexa::ctDAC,  vexa::ctEPOS, vexa::ctMDGN, vexa::ctMAC,
    vexa::ctMDC,  vexa::ctIAC,   vexa::ctIDC,    vexa::ctPID,   vexa::ctCOUT, vexa::ctPWM,  vexa::ctDOUT, vexa::ctEGAS,
    vexa::ctECNT, vexa::ctFP,    vexa::ctALRM,   vexa::ctTMR,   vexa::ctHCNT, vexa::ctELD,  vexa::ctILC,  vexa::ctSSC,
    vexa::ctMSC,  vexa::ctMEM,   vexa::ctELOG,   vexa::ctDFIN,  vexa::ctPCNT, vexa::ctCMSG, vexa::ctIMSG, vexa::ctJAIN,
    vexa::ctJGAS, vexa::ctJDIN,  vexa::ctJDGN,   vexa::ctJAOUT, vexa::ctJDOUT, vexa::ctSMSOUT, vexa::ctSMSIN,
};

// The name of a sample channel: "N" and the kind's short name, one word.
inline std::string SampleName(uint8_t kind) { return std::string("N") + vexa::ChannelKindAbbrevs[kind]; }

inline vexa::TChannel* AddChannel(vexa::TApplInfo& appl, uint8_t kind, uint8_t moduleType, uint8_t number,
                                  const std::string& name)
{
    auto channel = std::make_unique<vexa::TChannel>(kind);
    channel->SetId(vexa::MakeChannelId(kind, moduleType, 0, number));
    channel->Name1 = name;
    return appl.AddChannel(std::move(channel));
}

// A sample of that kind on an HVQ module, named SampleName.
inline vexa::TChannel* AddSample(vexa::TApplInfo& appl, uint8_t kind, uint8_t number = 3)
{
    auto channel = std::make_unique<vexa::TChannel>(kind);
    vexa::test::FillSampleChannel(*channel, kind, number);
    channel->Name1 = SampleName(kind);
    return appl.AddChannel(std::move(channel));
}

// The channels the samples refer to, then one sample of every row kind.
inline void FillEveryKind(vexa::TApplInfo& appl)
{
    appl.AddModule(vexa::MakeModuleId(vexa::mtHVQ, 0));
    AddChannel(appl, vexa::ctDIN, vexa::mtHVQ, 1, "Enable");
    AddChannel(appl, vexa::ctDIN, vexa::mtHVQ, 2, "Start");
    AddChannel(appl, vexa::ctVIN, vexa::mtHVQ, 1, "Speed");
    AddChannel(appl, vexa::ctVIN, vexa::mtHVQ, 2, "Feedback");
    for (uint8_t kind : RowKinds)
        AddSample(appl, kind);
}

} // namespace printtest
