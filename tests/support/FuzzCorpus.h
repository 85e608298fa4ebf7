#pragma once
// The seed corpus of a fuzz target (fuzz/corpus/<target>) for the replay tests
// of the normal test run: every seed is read and handed to the target's input
// function, so a build without the fuzzer still runs every input that once
// mattered. With VEXA_WRITE_CORPUS set in the environment the tests first write
// their seeds anew from our own writers.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace vexa::test {

inline std::filesystem::path FuzzCorpusFolder(const std::string& target)
{
    return std::filesystem::path(VEXA_FUZZ_CORPUS_DIR) / target;
}

inline bool WritingCorpusSeeds() { return std::getenv("VEXA_WRITE_CORPUS") != nullptr; }

inline void WriteCorpusSeed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path folder = FuzzCorpusFolder(target);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct TCorpusSeed {
    std::string Name;
    std::vector<uint8_t> Bytes;
};

// Every seed of the target's corpus, in name order.
inline std::vector<TCorpusSeed> CorpusSeeds(const std::string& target)
{
    std::vector<TCorpusSeed> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(FuzzCorpusFolder(target))) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.push_back({entry.path().filename().string(),
                         std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    std::sort(seeds.begin(), seeds.end(), [](const TCorpusSeed& a, const TCorpusSeed& b) { return a.Name < b.Name; });
    return seeds;
}

// The seeds to replay: written anew first when VEXA_WRITE_CORPUS is set.
template <typename WriteSeeds>
std::vector<TCorpusSeed> SeedsToReplay(const std::string& target, WriteSeeds writeSeeds)
{
    if (WritingCorpusSeeds())
        writeSeeds();
    return CorpusSeeds(target);
}

inline bool NameStartsWith(const std::string& name, const std::string& prefix) { return name.rfind(prefix, 0) == 0; }

} // namespace vexa::test
