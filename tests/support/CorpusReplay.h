#pragma once
// The GoogleTest replay of a fuzz target's seed corpus (FuzzCorpus.h) whose
// input function says whether it took an input whole.

#include "FuzzCorpus.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace vexa::test {

// Replays the target's seeds (written anew first with VEXA_WRITE_CORPUS): there
// are at least `least` of them, and input(data, size) takes exactly those
// whose names start with "good-".
template <typename WriteSeeds, typename Input>
void ExpectGoodSeedsTaken(const std::string& target, WriteSeeds writeSeeds, size_t least, Input input)
{
    const auto seeds = SeedsToReplay(target, writeSeeds);
    ASSERT_GE(seeds.size(), least);
    for (const auto& seed : seeds)
        EXPECT_EQ(input(seed.Bytes.data(), seed.Bytes.size()), NameStartsWith(seed.Name, "good-")) << seed.Name;
}

} // namespace vexa::test
