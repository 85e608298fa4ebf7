#pragma once
// What the user is told about "AppCodes.ini" when it is read, and what is kept
// of it before it is written again. A file holding lines that cannot be read
// (as the settings files' check finds them: SettingsFileCheck.h), entries
// that cannot be deciphered, or a count of codes that disagrees with its
// entries is named with those lines, the entries' keys and the count; it
// stays as it is until codes are saved, and then its content is first kept
// beside it as "AppCodes.ini.bad" (only the user may read it). A file that
// others may read is made private (0600).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vexa {

inline constexpr const char* DamagedAppCodesFileSuffix = ".bad";

// What the check of a file finds before its codes are read.
struct TAppCodesFileCheck {
    // About the file's permissions (empty when nothing is to be said).
    std::string PermissionNotice;
    // The 1-based numbers of the lines that cannot be read.
    std::vector<int> UnreadableLines;
};

// Checks the file before its codes are read: makes it private when others may
// read it. A missing file gives nothing to tell.
TAppCodesFileCheck CheckAppCodesFile(const std::string& fileName);

// A "Count" of codes that is not the number of entries the file holds: every
// entry is read all the same, but codes may have been lost with the count.
struct TAppCodesCountMismatch {
    size_t Entries = 0;
    // The count as the file gives it; none when the file gives no count.
    std::optional<std::string> Count;
};

// What the user is told once about a file holding lines that cannot be read,
// entries (named by their keys) that cannot be deciphered, or a count that
// disagrees with its entries; empty when it holds none of them.
std::string DamagedAppCodesFileNotice(const std::string& fileName, const std::vector<int>& unreadableLines,
                                      const std::vector<std::string>& undecipherableKeys,
                                      const std::optional<TAppCodesCountMismatch>& countMismatch = std::nullopt);

// Before the file is written again: when it holds lines that cannot be read, or
// damaged entries (damagedEntries, found by the caller, who knows the cipher:
// entries that cannot all be deciphered, or a count that disagrees with
// them), its content is kept as fileName + ".bad" (replacing an older copy).
// Raises EFileError when the copy cannot be made, so the file is not
// rewritten.
void KeepDamagedAppCodesFile(const std::string& fileName, bool damagedEntries);

} // namespace vexa
