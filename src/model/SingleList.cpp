#include "model/SingleList.h"

#include "model/Exceptions.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>

namespace vexa {

namespace {

// Revisions are drawn from one counter for all lists.
std::atomic<uint64_t> LastRevision{0};

uint64_t NextRevision() { return LastRevision.fetch_add(1, std::memory_order_relaxed) + 1; }

} // namespace

TSingleList::TSingleList() : revision_(NextRevision()) {}

void TSingleList::Changed() { revision_ = NextRevision(); }

float* TSingleList::Data()
{
    Changed();
    return data_.data();
}

float TSingleList::Get(int32_t index) const
{
    if (index < 0 || index >= count_)
        throw Exception("SListIndexError: " + std::to_string(index));
    return data_[static_cast<size_t>(index)];
}

void TSingleList::Put(int32_t index, float value)
{
    if (index < 0)
        throw Exception("SListIndexError: " + std::to_string(index));
    // The capacity check of SetCapacity stops this loop at the size limit.
    while (index >= Capacity())
        Grow();
    if (index >= count_) {
        std::fill(data_.begin() + count_, data_.begin() + index, 0.0f);
        count_ = index + 1;
    }
    data_[static_cast<size_t>(index)] = value;
    Changed();
}

void TSingleList::SetCapacity(int32_t newCapacity)
{
    if (newCapacity < count_ || newCapacity > MaxListSize)
        throw Exception("SListCapacityError: " + std::to_string(newCapacity));
    // The vector keeps its own geometric reserve, so growing step by step
    // does not copy the whole list each time; an empty list gives its memory back.
    data_.resize(static_cast<size_t>(newCapacity));
    if (newCapacity == 0)
        data_.shrink_to_fit();
    Changed();
}

void TSingleList::SetCount(int32_t newCount)
{
    if (newCount < 0 || newCount > MaxListSize)
        throw Exception("SListCountError: " + std::to_string(newCount));
    if (newCount > Capacity())
        SetCapacity(newCount);
    if (newCount > count_)
        std::fill(data_.begin() + count_, data_.begin() + newCount, 0.0f);
    count_ = newCount;
    Changed();
}

void TSingleList::Swap(TSingleList& other) noexcept
{
    data_.swap(other.data_);
    std::swap(count_, other.count_);
    std::swap(revision_, other.revision_);
}

void TSingleList::Clear()
{
    SetCount(0);
    SetCapacity(0);
}

void TSingleList::Expand()
{
    if (count_ == Capacity())
        Grow();
    Changed();
}

void TSingleList::Grow()
{
    // The last step stops at the size limit, so every index below it can be
    // reached; a full list raises the capacity error.
    const int32_t capacity = Capacity();
    SetCapacity(capacity < MaxListSize ? std::min(capacity + GrowStep, MaxListSize) : capacity + GrowStep);
}

} // namespace vexa
