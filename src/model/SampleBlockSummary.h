#pragma once
// TSampleBlockSummary: the sum, minimum and maximum of every block of 16
// samples of one sample list, and of every big block of 256 samples, so that
// the sum, minimum and maximum of a long run of samples take the big blocks
// inside it, the blocks beside them and walk only the few samples at its two
// ends. The five parts are summed apart and then joined in sample order, so
// none waits for the others' additions. The summary belongs to the list it was made of as it was then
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
    static constexpr int32_t BlockSize = 16;
    static constexpr int32_t BigBlockSize = 256;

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
    std::vector<TBlock> bigBlocks_;
};

} // namespace vexa
