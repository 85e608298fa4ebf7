#include "model/SampleBlockSummary.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vexa {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// Adds the samples first .. last - 1 to sum, lo and hi in sample order.
void Walk(const float* data, int64_t first, int64_t last, double& sum, float& lo, float& hi)
{
    for (int64_t k = first; k < last; ++k) {
        const float v = data[k];
        sum += v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

} // namespace

bool TSampleBlockSummary::IsCurrentFor(const TSingleList& list) const
{
    return list_ == &list && count_ == list.Count() && revision_ == list.Revision();
}

void TSampleBlockSummary::Update(const TSingleList& list)
{
    if (IsCurrentFor(list))
        return;
    const float* data = list.Data();
    const int64_t blocks = list.Count() / BlockSize;
    blocks_.resize(static_cast<size_t>(blocks));
    // Blocks are summed side by side, each in its own sample order, so the
    // additions of one block do not wait for one another. Starting from the
    // infinities a block's minimum is the first of its smallest samples, as in
    // a walk, and NaNs are passed over.
    constexpr int64_t SideBySide = 8;
    int64_t b = 0;
    for (; b + SideBySide <= blocks; b += SideBySide) {
        std::array<TBlock, SideBySide> side;
        side.fill(TBlock{0, Infinity, -Infinity});
        const float* start = data + b * BlockSize;
        for (int64_t i = 0; i < BlockSize; ++i) {
            for (int64_t j = 0; j < SideBySide; ++j) {
                const float v = start[j * BlockSize + i];
                TBlock& block = side[static_cast<size_t>(j)];
                block.Sum += v;
                block.Min = std::min(block.Min, v);
                block.Max = std::max(block.Max, v);
            }
        }
        std::copy(side.begin(), side.end(), blocks_.begin() + b);
    }
    for (; b < blocks; ++b) {
        TBlock block{0, Infinity, -Infinity};
        Walk(data, b * BlockSize, (b + 1) * BlockSize, block.Sum, block.Min, block.Max);
        blocks_[static_cast<size_t>(b)] = block;
    }
    list_ = &list;
    count_ = list.Count();
    revision_ = list.Revision();
}

TSampleRangeSummary TSampleBlockSummary::Range(int64_t first, int64_t last) const
{
    const float* data = list_->Data();
    TSampleRangeSummary range;
    range.Min = range.Max = data[first];
    // The whole blocks inside the range; the samples before and after them are walked.
    const int64_t firstBlock = (first + BlockSize - 1) / BlockSize;
    const int64_t lastBlock = last / BlockSize;
    if (firstBlock >= lastBlock) {
        Walk(data, first, last, range.Sum, range.Min, range.Max);
        return range;
    }
    Walk(data, first, firstBlock * BlockSize, range.Sum, range.Min, range.Max);
    for (int64_t b = firstBlock; b < lastBlock; ++b) {
        const TBlock& block = blocks_[static_cast<size_t>(b)];
        range.Sum += block.Sum;
        range.Min = std::min(range.Min, block.Min);
        range.Max = std::max(range.Max, block.Max);
    }
    Walk(data, lastBlock * BlockSize, last, range.Sum, range.Min, range.Max);
    return range;
}

} // namespace vexa
