#include "model/SampleBlockSummary.h"
#include "model/SingleList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace vexa;

namespace {

constexpr int32_t Block = TSampleBlockSummary::BlockSize;
constexpr int32_t Big = TSampleBlockSummary::BigBlockSize;

// What a walk over the samples first .. last - 1 gives: the sum in sample
// order, minimum and maximum starting from the first sample.
TSampleRangeSummary Walk(const TSingleList& list, int64_t first, int64_t last)
{
    const float* data = list.Data();
    TSampleRangeSummary range;
    range.Min = range.Max = data[first];
    for (int64_t k = first; k < last; ++k) {
        range.Sum += data[k];
        range.Min = std::min(range.Min, data[k]);
        range.Max = std::max(range.Max, data[k]);
    }
    return range;
}

bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || (std::signbit(a) == std::signbit(b) && a == b); }

void ExpectAsWalk(const TSingleList& list, const TSampleBlockSummary& summary, int64_t first, int64_t last)
{
    const TSampleRangeSummary expected = Walk(list, first, last);
    const TSampleRangeSummary range = summary.Range(first, last);
    EXPECT_TRUE(SameFloat(range.Min, expected.Min)) << first << ".." << last << ": " << range.Min << " " << expected.Min;
    EXPECT_TRUE(SameFloat(range.Max, expected.Max)) << first << ".." << last << ": " << range.Max << " " << expected.Max;
    if (std::isnan(expected.Sum))
        EXPECT_TRUE(std::isnan(range.Sum)) << first << ".." << last;
    else
        EXPECT_NEAR(range.Sum, expected.Sum, 1e-12 * std::max(1.0, std::abs(expected.Sum))) << first << ".." << last;
}

void Fill(TSingleList& list, int32_t count, const std::function<float(int32_t)>& value)
{
    list.SetCount(count);
    float* data = list.Data();
    for (int32_t i = 0; i < count; ++i)
        data[i] = value(i);
}

TEST(SampleBlockSummaryTest, RangesGiveWhatAWalkGives)
{
    TSingleList list;
    // Ten blocks and a part block of a wave with repeated extremes.
    Fill(list, 10 * Block + 17, [](int32_t i) { return std::round(std::sin(i * 0.05f) * 40.0f) / 8.0f; });
    TSampleBlockSummary summary;
    summary.Update(list);
    const struct {
        int64_t first, last;
    } cases[] = {
        {0, 10 * Block + 17},         // the whole list, its part block at the end
        {0, Block},                   // exactly one block
        {Block, 4 * Block},           // whole blocks only
        {5, 7},                       // inside one block
        {40, 2 * Block + 3},          // from mid-block to mid-block
        {Block - 1, Block + 1},       // across one block boundary, no whole block
        {3, 9 * Block},               // mid-block to a block boundary
        {2 * Block, 10 * Block + 5},  // a block boundary into the part block
        {10 * Block + 1, 10 * Block + 17},
    };
    for (const auto& c : cases)
        ExpectAsWalk(list, summary, c.first, c.last);
}

TEST(SampleBlockSummaryTest, RangesOverBigBlocksGiveWhatAWalkGives)
{
    TSingleList list;
    // Six big blocks and a part of one, the extremes repeated across them.
    Fill(list, 6 * Big + 3 * Block + 5, [](int32_t i) { return std::round(std::sin(i * 0.01f) * 40.0f) / 8.0f; });
    TSampleBlockSummary summary;
    summary.Update(list);
    const struct {
        int64_t first, last;
    } cases[] = {
        {0, 6 * Big + 3 * Block + 5},          // all of it: blocks and samples after the big blocks
        {Big, 3 * Big},                         // big blocks only
        {5, 4 * Big + 7},                       // samples, blocks, big blocks, samples
        {Block + 3, 5 * Big + 2 * Block + 1},   // every kind of part
        {Big - Block, 2 * Big + Block},         // a block, a big block, a block
        {Big + 1, 2 * Big - 1},                 // inside one big block: blocks only
        {2 * Big - 3, 2 * Big + 2},             // across a big block's edge, no whole block
        {3, 2 * Big},                           // to a big block's edge
    };
    for (const auto& c : cases)
        ExpectAsWalk(list, summary, c.first, c.last);
}

TEST(SampleBlockSummaryTest, SignedZerosAndNaNsComeOutAsInAWalk)
{
    TSingleList list;
    // Equal minimums: a walk keeps the first of them, so -0 before +0 gives -0.
    // A NaN first sample makes the walk's minimum and maximum NaN; later NaNs
    // (a block of nothing else, too) are passed over.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Fill(list, 6 * Block, [nan](int32_t i) {
        if (i / Block == 2)
            return nan;
        if (i == 3 * Block + 5 || i == 100)
            return nan;
        if (i % Block == 7)
            return -0.0f;
        if (i % Block == 9)
            return 0.0f;
        return 1.0f + static_cast<float>(i % 5);
    });
    TSampleBlockSummary summary;
    summary.Update(list);
    const struct {
        int64_t first, last;
    } cases[] = {
        {0, 6 * Block}, {8, 6 * Block}, {9, 5 * Block}, {2 * Block, 4 * Block}, {2 * Block + 3, 6 * Block},
        {100, 5 * Block}, {3 * Block + 5, 6 * Block}, {Block, 4 * Block},
    };
    for (const auto& c : cases)
        ExpectAsWalk(list, summary, c.first, c.last);
    EXPECT_TRUE(std::signbit(summary.Range(7, 5 * Block).Min));
    EXPECT_FALSE(std::signbit(summary.Range(9, 5 * Block).Min));
}

// After each change of the list the summary gives the new samples' range:
// these changes keep the count, so only the list's revision tells them.
TEST(SampleBlockSummaryTest, IsMadeAgainAfterTheListChanged)
{
    TSingleList list;
    TSampleBlockSummary summary;
    const int32_t count = 8 * Block;
    const struct {
        const char* name;
        std::function<void()> change;
        float max;
    } cases[] = {
        {"Put", [&] { list.Put(3 * Block + 4, 50.0f); }, 50.0f},
        {"SetCount down and up", [&] { list.SetCount(count - 1); list.SetCount(count); }, 0.0f},
        {"write through Data", [&] { list.Data()[5 * Block] = 70.0f; }, 70.0f},
    };
    for (const auto& c : cases) {
        Fill(list, count, [](int32_t i) { return -1.0f - static_cast<float>(i % 3); });
        summary.Update(list);
        ASSERT_TRUE(summary.IsCurrentFor(list));
        c.change();
        EXPECT_FALSE(summary.IsCurrentFor(list)) << c.name;
        summary.Update(list);
        EXPECT_EQ(summary.Range(1, count).Max, c.max) << c.name;
        ExpectAsWalk(list, summary, 1, count);
    }
}

TEST(SampleBlockSummaryTest, BelongsToTheListItWasMadeOf)
{
    TSingleList list;
    TSingleList twin;
    Fill(list, 4 * Block, [](int32_t i) { return static_cast<float>(i); });
    Fill(twin, 4 * Block, [](int32_t i) { return static_cast<float>(i); });
    TSampleBlockSummary summary;
    summary.Update(list);
    EXPECT_TRUE(summary.IsCurrentFor(list));
    EXPECT_FALSE(summary.IsCurrentFor(twin));
    summary.Update(twin);
    twin.Data()[Block] = -5.0f;
    summary.Update(twin);
    EXPECT_EQ(summary.Range(0, 4 * Block).Min, -5.0f);
    // Reading does not make it stale.
    (void)list.Get(3);
    EXPECT_TRUE(summary.IsCurrentFor(twin));
}

} // namespace
