#pragma once
// A list of plain application codes: the codes the user is known to hold
// (KnownAppCodes) and the list that the code manager edits. Codes keep the order
// in which they were added; a code is held at most once, compared without regard
// to letter case.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// The longest application code in characters; longer codes have no transform.
inline constexpr size_t MaxAppCodeLength = 15;

class TAppCodeList {
public:
    // Adds the code at the end; false (and the list unchanged) when the list holds
    // it already.
    bool Add(std::string_view code);
    bool Contains(std::string_view code) const { return IndexOf(code).has_value(); }
    std::optional<size_t> IndexOf(std::string_view code) const;
    // Removes the code; false when the list does not hold it.
    bool Remove(std::string_view code);
    void Clear() { codes_.clear(); }

    size_t Count() const { return codes_.size(); }
    bool Empty() const { return codes_.empty(); }
    // The code at index (0 .. Count() - 1); raises std::out_of_range otherwise.
    const std::string& At(size_t index) const { return codes_.at(index); }
    const std::vector<std::string>& Items() const { return codes_; }

private:
    std::vector<std::string> codes_;
};

// The plain application codes the user is known to hold, loaded from
// "AppCodes.ini" at start-up and extended by every correct code typed.
extern TAppCodeList KnownAppCodes;

} // namespace vexa
