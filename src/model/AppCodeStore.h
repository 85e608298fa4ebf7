#pragma once
// The file of known application codes, "AppCodes.ini" in the per-user
// configuration folder:
//
//   [Application codes]
//   Count=3
//   A=<code 0 enciphered, Base64>
//   B=<code 1 ...>
//   C=<code 2 ...>
//
// Keys: "A" to "Z" for the first 26 codes, then "AA", "AB", ... "AZ", "BA", ...
// "ZZ", "AAA", ... (letters only, each key unique without regard to case).
// Older files named the code at index i by the single character chr(65 + i), which
// equals these keys for the first 26 codes; beyond them such keys are still read.
// Entries are enciphered as AppCodeCipher.h describes. The file is written
// atomically and only its owner may read it (mode 0600); other sections of the
// file are kept.

#include "model/AppCodeCipher.h"
#include "model/AppCodeList.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vexa {

inline constexpr std::string_view AppCodesFileTitle = "AppCodes.ini";
inline constexpr std::string_view AppCodesSection = "Application codes";
inline constexpr std::string_view AppCodesCountKey = "Count";

// "AppCodes.ini" in the given folder.
std::string AppCodesFileName(const std::string& folder);
// The key of the code at index (0 -> "A", 25 -> "Z", 26 -> "AA", 701 -> "ZZ", 702 -> "AAA").
std::string AppCodeKey(size_t index);

// Adds the codes of the file in folder to list (codes it holds already are left
// out), in the order of their entries. A missing file or section gives no
// codes. Every entry of the section is read, whatever its "Count" says (the
// count only tells how many entries there should be); an entry that deciphers
// to the empty text is skipped. An entry that cannot be deciphered, or has no
// value (as a line that lost its "=" reads), is passed over (every other entry
// is still read) and named by its key; a file that cannot be read raises
// EFileError. Returns what the user is
// to be told once about the file (lines that cannot be read, entries that
// cannot be deciphered, a count that disagrees with the entries, permissions
// made private: AppCodesFileCheck.h), empty when nothing.
std::string LoadAppCodes(TAppCodeList& list, const std::string& folder,
                         std::string_view passText = DefaultAppCodePassText);

// Replaces the section of the file in folder with the non-empty codes of list, in
// order: "Count" = their number, then one key each (every earlier key of the
// section is erased). Creates the folder when it is missing. A file holding
// lines that cannot be read, entries that cannot be deciphered with passText,
// or a count that disagrees with its entries, is first kept as
// "AppCodes.ini.bad". Failures raise EFileError naming the file (the old file
// stays as it was).
void SaveAppCodes(const TAppCodeList& list, const std::string& folder,
                  std::string_view passText = DefaultAppCodePassText);

} // namespace vexa
