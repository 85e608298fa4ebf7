#pragma once
// The application of 1,000 channels with object lists that the benchmarks
// load, save and report, as a large master application holds them, and a
// temporary folder for their files.

#include "model/AnaMathObject.h"
#include "model/AnaObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/DigObject.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace vexa::bench {

inline constexpr int ChannelCount = 1000;

// Kinds with object lists in state 0 (and analog kinds with math steps).
inline constexpr uint8_t Kinds[] = {ctIDC, ctDOUT, ctCMSG, ctMAC, ctIAC, ctCOUT, ctECNT, ctTMR, ctALRM, ctVIN, ctFP, ctMDC};

inline void AddObjects(TChannel& channel, int seed)
{
    for (int type = 0; type < ObjectListTypeCount; ++type) {
        const int count = (type == oltAnaMath || type == oltDigMath) ? 4 : 3;
        for (int i = 0; i < count; ++i) {
            auto object = CreateObjectForList(static_cast<uint8_t>(type));
            if (auto* dig = dynamic_cast<TDigObject*>(object.get())) {
                dig->Operator1 = 3;
                dig->Operand3 = TOperand{TOperand::okConstant, seed * 256 + i};
            } else if (auto* ana = dynamic_cast<TAnaObject*>(object.get())) {
                ana->InputChannel = seed;
                ana->Out2 = TValueRec{TValueRec::vkConstant, 25600};
            }
            channel.ObjectLists[0][type].Objects.push_back(std::move(object));
        }
    }
}

// 44 modules (every type, module numbers 0-3) and 1,000 channels spread over
// them, each with 25 objects in its lists.
inline void BuildApplication(TApplInfo& appl)
{
    for (unsigned type = 0; type < ModuleTypeCount; ++type)
        for (unsigned number = 0; number < 4; ++number)
            appl.AddModule(MakeModuleId(type, number));
    for (int i = 0; i < ChannelCount; ++i) {
        auto channel = std::make_unique<TChannel>(Kinds[i % std::size(Kinds)]);
        channel->ModuleType = static_cast<uint8_t>(i % 11);
        channel->ModuleNumber = static_cast<uint8_t>(i / 11 % 4);
        channel->Number = static_cast<uint8_t>(i / 44);
        channel->Name1 = "Channel " + std::to_string(i);
        channel->Name2 = "Kanal " + std::to_string(i);
        AddObjects(*channel, i);
        appl.AddChannel(std::move(channel));
    }
    appl.Description = "Benchmark";
}

inline std::string BenchFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexa-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(BenchFolder(), ec);
        });
        return pattern;
    }();
    return folder;
}

} // namespace vexa::bench
