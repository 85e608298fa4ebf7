#pragma once
// The failure of an application block that does not hold together: a bad
// checksum, a count or value no writer could have stored. It travels as the
// stream-read error outside the program's family, and its text is shown to the
// user as it stands.

#include "model/Exceptions.h"

#include <string>

namespace vexa {

inline EStreamReadError CorruptFileError(const std::string& fileName)
{
    return EStreamReadError("This file is corrupt. File name: \"" + fileName + "\"");
}

} // namespace vexa
