// The application check of a large application: 1,000 calculation channels in
// one long chain of references that ends in an output, the case in which the
// unused-channel rule has the most to follow.

#include "model/AnaMathObject.h"
#include "model/AnaObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace vexa;

namespace {

// Adds four modules of every type, then count MAC channels chained together. Channel i is placed
// on module type i % 11, module number i / 11 % 4 and channel i / 44. For example, i = 100 gives
// type 1, module 1 (100 / 11 = 9, and 9 % 4 = 1) and channel 2.
void BuildChainApplication(TApplInfo& appl, int count)
{
    for (unsigned type = 0; type < ModuleTypeCount; ++type)
        for (unsigned number = 0; number < 4; ++number)
            appl.AddModule(MakeModuleId(type, number));
    TChannelId previous = NoChannelId;
    for (int i = 0; i < count; ++i) {
        auto channel = std::make_unique<TChannel>(ctMAC);
        channel->ModuleType = static_cast<uint8_t>(i % 11);
        channel->ModuleNumber = static_cast<uint8_t>(i / 11 % 4);
        channel->Number = static_cast<uint8_t>(i / 44);
        channel->Name1 = "Channel " + std::to_string(i);
        channel->Name2 = "Kanal " + std::to_string(i);
        for (int step = 0; step < 3; ++step) {
            auto math = std::make_unique<TAnaMathObject>();
            // Each of the three steps reads the previous channel; only the first channel reads the
            // constant 256 instead.
            math->Operand1 = previous == NoChannelId ? TOperand{TOperand::okConstant, 256}
                                                     : TOperand{TOperand::okChannel, previous};
            // Steps after the first also take the result of the step before them.
            if (step > 0)
                math->Operand2 = TOperand{TOperand::okStepResult, step - 1};
            channel->List(0, oltAnaMath).Objects.push_back(std::move(math));
        }
        for (int k = 0; k < 3; ++k)
            channel->List(0, oltControllingPos).Objects.push_back(std::make_unique<TAnaObject>());
        previous = channel->GetId();
        appl.AddChannel(std::move(channel));
    }
    auto output = std::make_unique<TChannel>(ctCOUT);
    output->ModuleType = mtHVQ;
    output->AutoMode = true;
    // The output references the last channel of the chain, so the check must follow the whole
    // chain back from it.
    output->ChannelRef1 = previous;
    appl.AddChannel(std::move(output));
}

void BM_CheckApplication(benchmark::State& state)
{
    TApplInfo appl;
    BuildChainApplication(appl, static_cast<int>(state.range(0)));
    // The application is built once, and every iteration checks the same one.
    for (auto _ : state) {
        appl.CheckApplication();
        benchmark::DoNotOptimize(appl.Warnings.size());
    }
    // Reports the number of warnings from the last check.
    state.counters["warnings"] = static_cast<double>(appl.Warnings.size());
}
BENCHMARK(BM_CheckApplication)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
