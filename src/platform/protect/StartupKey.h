#pragma once
// The identity of the user of the program, written into an application as its
// latest change and sent to the master when its log is cleared: a short id and
// a readable label. By default they come from the user's account; the program
// may set either from its own settings.

#include <cstddef>
#include <string>
#include <string_view>

namespace vexa {

// The older file generation held at most these many characters; longer texts are cut.
inline constexpr size_t StartupKeyIdMaxLength = 39;
inline constexpr size_t StartupKeyLabelMaxLength = 31;

// The set id, or the account's: the login name, "@" and the host name.
std::string StartupKeyId();
// The set label, or the account's: the user's full name from the account
// database, else the login name.
std::string StartupKeyLabel();

// Replace the account's identity; an empty text goes back to the account's.
void SetStartupKeyId(std::string_view id);
void SetStartupKeyLabel(std::string_view label);

// The first maxCharacters characters of a UTF-8 text (a character never split).
std::string CutToCharacters(std::string_view utf8, size_t maxCharacters);

} // namespace vexa
