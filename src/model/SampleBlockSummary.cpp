#include "model/SampleBlockSummary.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vexa {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr int64_t BlocksPerBig = TSampleBlockSummary::BigBlockSize / TSampleBlockSummary::BlockSize;

// A part of a range: its sum, and its first smallest and largest value with
// NaNs passed over (the infinities when it holds none).
struct TPart {
    double Sum = 0;
    float Min = Infinity;
    float Max = -Infinity;
};

// Adds the samples first .. last - 1 to part in sample order.
void Walk(const float* data, int64_t first, int64_t last, TPart& part)
{
    for (int64_t k = first; k < last; ++k) {
        const float v = data[k];
        part.Sum += v;
        part.Min = std::min(part.Min, v);
        part.Max = std::max(part.Max, v);
    }
}

template <typename TBlock>
void AddBlocks(const std::vector<TBlock>& blocks, int64_t first, int64_t last, TPart& part)
{
    for (int64_t b = first; b < last; ++b) {
        const TBlock& block = blocks[static_cast<size_t>(b)];
        part.Sum += block.Sum;
        part.Min = std::min(part.Min, block.Min);
        part.Max = std::max(part.Max, block.Max);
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
        TPart part;
        Walk(data, b * BlockSize, (b + 1) * BlockSize, part);
        blocks_[static_cast<size_t>(b)] = TBlock{part.Sum, part.Min, part.Max};
    }
    // A big block is its blocks in order.
    bigBlocks_.resize(static_cast<size_t>(blocks / BlocksPerBig));
    for (size_t big = 0; big < bigBlocks_.size(); ++big) {
        TPart part;
        AddBlocks(blocks_, static_cast<int64_t>(big) * BlocksPerBig, static_cast<int64_t>(big + 1) * BlocksPerBig,
                  part);
        bigBlocks_[big] = TBlock{part.Sum, part.Min, part.Max};
    }
    list_ = &list;
    count_ = list.Count();
    revision_ = list.Revision();
}

TSampleRangeSummary TSampleBlockSummary::Range(int64_t first, int64_t last) const
{
    const float* data = list_->Data();
    // From the first sample on, a range's minimum and maximum are those of a
    // walk: each part keeps its first extreme and the parts join in order.
    TSampleRangeSummary range;
    range.Min = range.Max = data[first];
    const auto join = [&range](const TPart& part) {
        range.Sum += part.Sum;
        range.Min = std::min(range.Min, part.Min);
        range.Max = std::max(range.Max, part.Max);
    };
    const int64_t firstBlock = (first + BlockSize - 1) / BlockSize;
    const int64_t lastBlock = last / BlockSize;
    if (firstBlock >= lastBlock) {
        TPart part;
        Walk(data, first, last, part);
        join(part);
        return range;
    }
    // Samples, blocks, big blocks, blocks, samples.
    const int64_t firstBig = std::min((firstBlock + BlocksPerBig - 1) / BlocksPerBig, lastBlock / BlocksPerBig);
    const int64_t lastBig = std::max(firstBig, lastBlock / BlocksPerBig);
    const int64_t headBlocksEnd = firstBig < lastBig ? firstBig * BlocksPerBig : lastBlock;
    const int64_t tailBlocksStart = firstBig < lastBig ? lastBig * BlocksPerBig : lastBlock;
    std::array<TPart, 5> parts;
    Walk(data, first, firstBlock * BlockSize, parts[0]);
    AddBlocks(blocks_, firstBlock, headBlocksEnd, parts[1]);
    AddBlocks(bigBlocks_, firstBig, lastBig, parts[2]);
    AddBlocks(blocks_, tailBlocksStart, lastBlock, parts[3]);
    Walk(data, lastBlock * BlockSize, last, parts[4]);
    for (const TPart& part : parts)
        join(part);
    return range;
}

} // namespace vexa
