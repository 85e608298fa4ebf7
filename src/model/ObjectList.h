#pragma once
// A channel's object lists: nine per state, each with its list type, the way
// its objects combine and the objects it owns.

#include "model/BaseObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vexa {

enum TObjectListType : uint8_t {
    oltControllingPos = 0,  // analog objects, combine 0 multiply / 1 MaxOf
    oltLimitingPos = 1,     // analog objects, combine 0 multiply / 1 MinOf
    oltControllingNeg = 2,
    oltLimitingNeg = 3,
    oltActivating = 4,      // digital objects, combine 0 and / 1 or
    oltBlocking = 5,
    oltLocking = 6,
    oltAnaMath = 7,         // analog math steps
    oltDigMath = 8,         // digital math steps
};

inline constexpr int ObjectListTypeCount = 9;
inline constexpr int ChannelStateCount = 8;

struct TObjectListEntry {
    uint8_t ListType = 0;
    uint8_t Combine = 0;
    std::vector<std::unique_ptr<TBaseObject>> Objects;
};

// The combine byte a new list of that type starts with: 1 (MinOf, or) for the
// limiting and digital lists, 0 for the rest.
uint8_t DefaultCombine(uint8_t listType);

// A new object of the class that lists of that type hold (analog object for
// 0-3, digital object for 4-6, analog math step 7, digital math step 8);
// raises std::out_of_range for a type above 8.
std::unique_ptr<TBaseObject> CreateObjectForList(uint8_t listType);

// Dest takes Source's combine byte and fresh copies of its objects, made as the
// class of Source's list type and assigned from the source objects.
void CopyObjectList(TObjectListEntry& dest, const TObjectListEntry& source);

} // namespace vexa
