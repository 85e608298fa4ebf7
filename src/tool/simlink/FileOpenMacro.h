#pragma once
// The one macro that other programs may ask the tool to execute:
// [FileOpen("path")]. The text must begin with the opening part
// [FileOpen(" and contain the closing part ")]; the path is what lies between
// the opening part and the first closing part.

#include <QString>

#include <optional>

namespace vexa {

inline constexpr const char* FileOpenMacroOpening = "[FileOpen(\"";
inline constexpr const char* FileOpenMacroClosing = "\")]";

// The path the macro names; none for any other text.
std::optional<QString> FileOpenMacroPath(const QString& text);

} // namespace vexa
