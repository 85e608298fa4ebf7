#pragma once
// Whether the user may open an application that carries an application code.
// Current files keep the code's 16-byte transform; files older than format 2.07
// keep the plain code scrambled in the same 16-byte field.

#include "model/AppCodeTable.h"
#include "model/Version.h"

#include <string>

namespace vexa {

// Accepts when the transform is in the link's code table (slot 0 is "no code",
// so an application without a code always passes); otherwise asks the user for
// the code. Anything but OK raises EIdError
// "You do not have permission to open file "<name>". Wrong application code.".
void CheckApplicationCode(const TAppCodeTransform& codeField, const std::string& fileName);

// The plain code held in the code field of a file older than format 2.07, read
// with the old-code unscrambler: from format 1.18 on 15 scrambled bytes, up to
// 1.17 a length byte and that many scrambled bytes. The code ends at its first
// NUL. A length byte above 15 is a corrupt file (EStreamReadError).
std::string OldCodeFromField(const TAppCodeTransform& codeField, const TVersion& format, const std::string& fileName);

// Accepts an empty code and any code in KnownAppCodes (letter case ignored);
// otherwise asks the user, with the same failure as CheckApplicationCode.
void CheckOldApplicationCode(const std::string& code, const std::string& fileName);

} // namespace vexa
