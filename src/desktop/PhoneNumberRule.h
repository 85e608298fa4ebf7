#pragma once
// What a phone-number edit accepts: digits, "+" only as the first character
// and, where wildcards are allowed, "*" only at the end.

#include <optional>
#include <string>
#include <string_view>

namespace vexa {

// The message for the first character that breaks the rule; none when valid
// (an empty number is valid).
std::optional<std::string> PhoneNumberError(std::string_view number, bool allowWildcard);

} // namespace vexa
