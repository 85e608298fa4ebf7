#pragma once
// TSingleList: a growable array of 32-bit floats that holds the samples of the
// graph log. Capacity grows in steps of 4096 values (the last step up to the
// limit) and never passes 0x7FFFFFF values; values skipped over by Put or
// added by SetCount are 0.
//
// Every change moves the list's revision on (Put, SetCount, SetCapacity, Clear,
// Expand, Grow, and handing out the writable values through the non-const
// Data()), so a reader that keeps something made from the values (a summary of
// them) sees when it is out of date. The writable pointer is for filling the
// list right away: writing through a pointer kept from an earlier Data() after
// the values were read again is not allowed, as such a write moves no revision.

#include <cstdint>
#include <vector>

namespace vexa {

class TSingleList {
public:
    static constexpr int32_t MaxListSize = 0x7FFFFFF;
    static constexpr int32_t GrowStep = 4096;

    TSingleList();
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
    // Trades values with the other list (each keeps its values' revision).
    void Swap(TSingleList& other) noexcept;
    // One Grow when the list is full.
    void Expand();
    virtual void Grow();

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return static_cast<int32_t>(data_.size()); }
    // The stored values (Count of them) for readers that walk many at once.
    const float* Data() const { return data_.data(); }
    // Moves the revision on: the caller is about to write the values.
    float* Data();
    // Changes with every change of the list; no two lists, not even one made
    // later in the place of another, ever have the same revision.
    uint64_t Revision() const { return revision_; }

private:
    void Changed();

    std::vector<float> data_;
    int32_t count_ = 0;
    uint64_t revision_;
};

} // namespace vexa
