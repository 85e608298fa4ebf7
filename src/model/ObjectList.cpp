/*
 * Maps each object list type to the object class its lists hold and to its starting combine byte,
 * and deep-copies a list by creating objects of that class and assigning each one from the source
 * object.
 */
#include "model/ObjectList.h"

#include "model/AnaMathObject.h"
#include "model/AnaObject.h"
#include "model/DigMathObject.h"
#include "model/DigObject.h"

#include <stdexcept>

namespace vexa {

uint8_t DefaultCombine(uint8_t listType)
{
    switch (listType) {
    case oltLimitingPos:
    case oltLimitingNeg:
    case oltActivating:
    case oltBlocking:
    case oltLocking:
        return 1;
    default:
        return 0;
    }
}

std::unique_ptr<TBaseObject> CreateObjectForList(uint8_t listType)
{
    // Relies on the enum order: types 0-3 hold analog objects and 4-6 digital ones; for example,
    // type 5 fails the first test and passes the second.
    if (listType <= oltLimitingNeg)
        return std::make_unique<TAnaObject>();
    if (listType <= oltLocking)
        return std::make_unique<TDigObject>();
    if (listType == oltAnaMath)
        return std::make_unique<TAnaMathObject>();
    if (listType == oltDigMath)
        return std::make_unique<TDigMathObject>();
    throw std::out_of_range("object list type above 8");
}

void CopyObjectList(TObjectListEntry& dest, const TObjectListEntry& source)
{
    dest.Combine = source.Combine;
    dest.Objects.clear();
    dest.Objects.reserve(source.Objects.size());
    for (const auto& object : source.Objects) {
        auto copy = CreateObjectForList(source.ListType);
        copy->Assign(*object);
        dest.Objects.push_back(std::move(copy));
    }
}

} // namespace vexa
