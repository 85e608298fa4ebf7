#pragma once
// The development tool's names.

namespace vexa {

inline constexpr const char* ApplicationName = "VEXAdev";
inline constexpr const char* ApplicationTitle = "VEXAdevelop";
// The program name of the tool's per-user settings store.
inline constexpr const char* SettingsProgramName = "VEXAdevelop";
// The about box's line on what the program is for.
inline constexpr const char* ApplicationPurpose = "The development tool of the VEXA machine-control systems.";

} // namespace vexa
