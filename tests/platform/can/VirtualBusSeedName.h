#pragma once
// The counts that the name of a seed of the virtual-bus fuzz targets gives:
// "frames-N-refused-M-..." says that N frames reach the node and M lines are
// refused.

#include "FuzzCorpus.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa::test {

// Where the seed's name gives counts, the replay's are the same.
inline void ExpectTheCountsOfTheName(const std::string& name, size_t frames, size_t refused)
{
    if (!NameStartsWith(name, "frames-"))
        return;
    const size_t refusedAt = name.find("-refused-");
    ASSERT_NE(refusedAt, std::string::npos) << name;
    EXPECT_EQ(frames, size_t(std::stoul(name.substr(7)))) << name;
    EXPECT_EQ(refused, size_t(std::stoul(name.substr(refusedAt + 9)))) << name;
}

} // namespace vexa::test
