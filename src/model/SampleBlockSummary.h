#pragma once
// TSampleBlockSummary: the sum, minimum and maximum of every block of 64
// samples of one sample list, so that the sum, minimum and maximum of a long
// run of samples take the blocks inside it and walk only the samples at its
// two ends. The summary belongs to the list it was made of as it was then
// (same list, same count, same revision); Update makes it again when the list
// changed since.
//
// Minimum and maximum are exactly those of a walk over the samples from the
// first one (std::min/std::max in sample order, so a NaN first sample gives NaN
// and later NaNs are passed over). The sum adds the same samples as doubles in
// another grouping, so it may differ from the walk's sum in its last bits.

#include "model/SingleList.h"

#include <cstdint>
#include <vector>

namespace vexa {

struct TSampleRangeSummary {
    double Sum = 0;
    float Min = 0;
    float Max = 0;
};

class TSampleBlockSummary {
public:
    static constexpr int32_t BlockSize = 64;

    // True when the summary was made of this list as it is now.
    bool IsCurrentFor(const TSingleList& list) const;
    // Makes the summary of the list unless it is current: one pass over the samples.
    void Update(const TSingleList& list);
    // The samples first .. last - 1 of the list the summary is current for
    // (0 <= first < last <= its count).
    TSampleRangeSummary Range(int64_t first, int64_t last) const;

private:
    struct TBlock {
        double Sum;
        float Min; // +infinity when the block holds NaNs only
        float Max; // -infinity when the block holds NaNs only
    };

    const TSingleList* list_ = nullptr;
    int32_t count_ = 0;
    uint64_t revision_ = 0;
    std::vector<TBlock> blocks_;
};

} // namespace vexa
