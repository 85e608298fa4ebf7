#include "model/CRC32.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace vexa;

// The CRC over one megabyte, byte by byte as the file readers feed it.
static void BM_Crc32OneMegabyte(benchmark::State& state)
{
    std::vector<uint8_t> data(1 << 20);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 131 + 7);
    const TCRC32Calculator& calc = StandardCrc32();
    for (auto _ : state) {
        uint32_t crc = ~calc.Update(data.data(), data.size(), 0xFFFFFFFF);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Crc32OneMegabyte);
