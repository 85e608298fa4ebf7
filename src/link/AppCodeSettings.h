#pragma once
// Where the known application codes are kept and the pass text that keys their
// cipher, from the tool's per-user settings:
//   "AppCodes"/"PassText"  the pass text (the built-in text when missing or empty)
// "AppCodes.ini" lives in the per-user configuration folder beside the settings
// file of QSettings("VEXA", "VEXAdevelop").

#include <string>

namespace vexa {

// The per-user configuration folder.
std::string AppCodesFolder();
// The pass text of the cipher of "AppCodes.ini".
std::string AppCodePassText();
// Start-up: KnownAppCodes gets the codes of "AppCodes.ini" in that folder (a
// missing file gives none; an entry that cannot be deciphered costs only its
// own code; an unreadable file raises EFileError). Returns what the user is to
// be told once about the file (see LoadAppCodes), empty when nothing.
std::string LoadKnownAppCodes();

} // namespace vexa
