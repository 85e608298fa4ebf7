#pragma once
// The development tool's names and the text of its version.

#include <QString>

namespace vexa {

inline constexpr const char* ApplicationName = "VEXAdev";
inline constexpr const char* ApplicationTitle = "VEXAdevelop";
// The program name of the tool's per-user settings store.
inline constexpr const char* SettingsProgramName = "VEXAdevelop";

// "version 5.00 build 1": the splash window's version line.
QString VersionLine();
// "VEXAdevelop version 5.00 build 1": the about box's product line.
QString ProductLine();

} // namespace vexa
