// Reading an error/event log of 2,000 entries on the channels of an
// application of 500 channels with object lists: every entry's texts are built
// from a copy of its channel, which this measures.

#include "model/AnaObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/DigObject.h"
#include "model/ErrorLog.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/SafeSave.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vexa;

namespace {

// Five hundred channels and four times as many entries, so each channel carries four entries.
constexpr int ChannelCount = 500;
constexpr int EntryCount = 2000;

// Builds four modules of every type and channels of five kinds in turn. Each channel gets three
// objects in every list up to oltLocking in state 0, so entry texts have objects to copy.
void BuildApplication(TApplInfo& appl)
{
    for (unsigned type = 0; type < ModuleTypeCount; ++type)
        for (unsigned number = 0; number < 4; ++number)
            appl.AddModule(MakeModuleId(type, number));
    const uint8_t kinds[] = {ctVIN, ctDIN, ctDOUT, ctCOUT, ctIAC};
    for (int i = 0; i < ChannelCount; ++i) {
        auto channel = std::make_unique<TChannel>(kinds[i % std::size(kinds)]);
        channel->ModuleType = static_cast<uint8_t>(i % 11);
        channel->ModuleNumber = static_cast<uint8_t>(i / 11 % 4);
        channel->Number = static_cast<uint8_t>(i / 44);
        channel->Name1 = "Channel " + std::to_string(i);
        for (int type = 0; type <= oltLocking; ++type)
            for (int k = 0; k < 3; ++k)
                channel->ObjectLists[0][type].Objects.push_back(CreateObjectForList(static_cast<uint8_t>(type)));
        appl.AddChannel(std::move(channel));
    }
}

// Saves the log through the normal save into a temporary folder, reads the bytes back and removes
// the folder, so the timed loads read from memory only.
std::vector<uint8_t> LogFileBytes()
{
    std::string folder = (std::filesystem::temp_directory_path() / "vexa-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        std::abort();
    const std::string path = folder + "/bench.ide";
    TApplInfo appl;
    BuildApplication(appl);
    TErrorLog log;
    for (int i = 0; i < EntryCount; ++i) {
        // Entry i belongs to channel i % 500.
        const auto& channel = appl.Channels()[static_cast<size_t>(i % ChannelCount)];
        log.Add(std::make_unique<TLogRecord>(static_cast<uint8_t>(i % 2), static_cast<uint32_t>(i % 40), i * 100, i % 2,
                                             static_cast<uint32_t>(channel->GetId()), 45000.0 + i / 1000.0, &appl));
    }
    // Saved with the application whose channels the entries name.
    log.SaveToFile(path, appl);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return bytes;
}

void BM_LoadErrorLog2000(benchmark::State& state)
{
    // The bytes are built once, before timing.
    const std::vector<uint8_t> bytes = LogFileBytes();
    // The log is read against an empty application.
    TApplInfo appl;
    for (auto _ : state) {
        // A new log each iteration, so entries do not pile up from one load to the next.
        TErrorLog log;
        log.LoadFromBytes(bytes, "bench.ide", appl, false);
        benchmark::DoNotOptimize(log.GetCount());
    }
}
BENCHMARK(BM_LoadErrorLog2000)->Unit(benchmark::kMillisecond);

void BM_SortErrorLogByTimeAndName2000(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = LogFileBytes();
    TApplInfo appl;
    TErrorLog log;
    log.LoadFromBytes(bytes, "bench.ide", appl, false);
    // If 0 is not lsbTime, the first iteration sorts by key 0 and then switches to lsbTime. After
    // that the key alternates between time and name.
    int key = 0;
    for (auto _ : state) {
        // Alternate keys so every run sorts from another order.
        log.Sort(key);
        key = key == lsbTime ? lsbName : lsbTime;
    }
}
BENCHMARK(BM_SortErrorLogByTimeAndName2000)->Unit(benchmark::kMicrosecond);

} // namespace
