#pragma once
// Replays the seed corpus of a fuzz target, so a build without the fuzzer
// still runs every input that once mattered. With VEXA_WRITE_CORPUS set in the
// environment the seeds are first written anew from our own writers.

#include "ApplTestData.h"
#include "ScriptedUserInteraction.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace appltest {

inline std::filesystem::path CorpusFolder(const std::string& target)
{
    return std::filesystem::path(VEXA_SOURCE_DIR) / "fuzz" / "corpus" / target;
}

// Hands every seed of the folder to `replay`; returns how many there were.
// Message boxes are answered with their defaults.
inline size_t ReplayCorpus(const std::filesystem::path& folder, const std::function<void()>& writeSeeds,
                           const std::function<void(const std::filesystem::path&, const std::vector<uint8_t>&)>& replay)
{
    ScriptedUserInteraction user;
    if (std::getenv("VEXA_WRITE_CORPUS")) {
        std::filesystem::create_directories(folder);
        writeSeeds();
    }
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        replay(entry.path(), ReadAllBytes(entry.path().string()));
        ++inputs;
    }
    return inputs;
}

// Old seeds leave out kinds the old reader turns into others (a pulse counter
// becomes the frequency input of the same place, a duplicate).
inline void RemoveChannelsOfKind(TApplInfo& appl, uint8_t kind)
{
    for (size_t i = appl.GetChannelCount(); i-- > 0;)
        if (appl.GetChannel(static_cast<uint16_t>(i))->Kind == kind)
            appl.RemoveChannel(appl.GetChannel(static_cast<uint16_t>(i)));
}

} // namespace appltest
