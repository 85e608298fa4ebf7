#pragma once
// TSingleList: a growable array of 32-bit floats that holds the samples of the
// graph log. Capacity grows in steps of 4096 values (the last step up to the
// limit) and never passes 0x7FFFFFF values; values skipped over by Put or
// added by SetCount are 0.

#include <cstdint>
#include <vector>

namespace vexa {

class TSingleList {
public:
    static constexpr int32_t MaxListSize = 0x7FFFFFF;
    static constexpr int32_t GrowStep = 4096;

    TSingleList() = default;
    virtual ~TSingleList() = default;
    TSingleList(const TSingleList&) = delete;
    TSingleList& operator=(const TSingleList&) = delete;

    // Raises Exception "SListIndexError: <index>" outside 0 .. Count - 1.
    float Get(int32_t index) const;
    // Grows the capacity until index fits; a negative index raises
    // "SListIndexError: <index>". Writing at or beyond Count extends it.
    void Put(int32_t index, float value);
    // Below Count or above MaxListSize raises "SListCapacityError: <n>".
    void SetCapacity(int32_t newCapacity);
    // Below 0 or above MaxListSize raises "SListCountError: <n>".
    void SetCount(int32_t newCount);
    void Clear();
    // One Grow when the list is full.
    void Expand();
    virtual void Grow();

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return static_cast<int32_t>(data_.size()); }
    // The stored values (Count of them) for readers that walk many at once.
    const float* Data() const { return data_.data(); }
    float* Data() { return data_.data(); }

private:
    std::vector<float> data_;
    int32_t count_ = 0;
};

} // namespace vexa
