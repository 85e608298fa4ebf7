#pragma once
// A target's own check: a condition that does not hold is a finding.

#include <cstdlib>

namespace vexafuzz {

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace vexafuzz
