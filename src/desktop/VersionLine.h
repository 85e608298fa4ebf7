#pragma once
// The running program's version as its splash window and about box show it.

#include <QString>

namespace vexa {

// "version 5.00 build 1", from the program's version and build number.
QString VersionLine();

} // namespace vexa
