#pragma once
// Colours as the stored settings and files keep them: 0x00BBGGRR (red in the
// low byte). The graph view and the graph printout turn them into QColor here.

#include <QColor>

#include <cstdint>

namespace vexa {

inline QColor ColorRefToQColor(int32_t colorRef)
{
    const auto value = static_cast<uint32_t>(colorRef);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                  static_cast<int>(value >> 16 & 0xFF));
}

inline int32_t QColorToColorRef(const QColor& color)
{
    return static_cast<int32_t>(static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
                                static_cast<uint32_t>(color.blue()) << 16);
}

} // namespace vexa
