/*
 * Keeps the codes in a vector in the order they were added. IndexOf is a linear scan that compares
 * without regard to case, and Add and Remove both build on it, so a code differing from a held one
 * only in case is refused by Add and found by Remove.
 */
#include "model/AppCodeList.h"

#include "model/Utf8Text.h"

#include <algorithm>

namespace vexa {

TAppCodeList KnownAppCodes;

std::optional<size_t> TAppCodeList::IndexOf(std::string_view code) const
{
    const auto found = std::find_if(codes_.begin(), codes_.end(),
                                    [code](const std::string& held) { return SameTextIgnoringCase(held, code); });
    if (found == codes_.end())
        return std::nullopt;
    return static_cast<size_t>(found - codes_.begin());
}

bool TAppCodeList::Add(std::string_view code)
{
    if (Contains(code))
        return false;
    codes_.emplace_back(code);
    return true;
}

bool TAppCodeList::Remove(std::string_view code)
{
    const std::optional<size_t> index = IndexOf(code);
    if (!index)
        return false;
    // Erasing shifts every later code down by one, so an index taken before a Remove no longer
    // points at the same code.
    codes_.erase(codes_.begin() + static_cast<std::ptrdiff_t>(*index));
    return true;
}

} // namespace vexa
