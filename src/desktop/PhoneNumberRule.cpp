/*
 * Scans the number once from left to right and returns the message for the first character that
 * breaks the rule, so a fault further on is not reported while an earlier one stands.
 */
#include "desktop/PhoneNumberRule.h"

namespace vexa {

std::optional<std::string> PhoneNumberError(std::string_view number, bool allowWildcard)
{
    const char* const onlyDigits = "Phone number contains invalid characters. Only + and 0-9 is allowed.";
    bool wildcardSeen = false;
    for (size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '*') {
            if (!allowWildcard)
                return onlyDigits;
            // Once a star is seen, any later digit is refused but further stars still pass, so
            // "12**" is valid and "1*2" is not.
            wildcardSeen = true;
        } else if (c == '+') {
            if (i != 0)
                return "Phone number is invalid. + is only allowed as the first character.";
        } else if (c >= '0' && c <= '9') {
            if (wildcardSeen)
                return "Phone number is invalid. Wildcards are only allowed at the end of the phone number.";
        } else {
            return allowWildcard ? "Phone number contains invalid characters. Only +, 0-9 and * is allowed."
                                 : onlyDigits;
        }
    }
    return std::nullopt;
}

} // namespace vexa
