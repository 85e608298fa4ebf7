/*
 * Reads the program properties from section "Properties"; each missing value falls back to the
 * default given here.
 */
#include "tool/ToolProperties.h"

#include "desktop/SettingsStore.h"

namespace vexa {

TToolProperties ToolProperties;

TToolProperties ReadToolProperties()
{
    const QString section = QStringLiteral("Properties");
    TToolProperties properties;
    properties.sendWarnings = ReadBool(section, QStringLiteral("SendWarnings"), true);
    properties.vxHints = ReadBool(section, QStringLiteral("VXHints"), true);
    properties.alwaysOnTop = ReadBool(section, QStringLiteral("AlwaysOnTop"), true);
    // Stored in a byte: only the low eight bits count.
    properties.textMode = ReadInteger(section, QStringLiteral("TextMode"), 0) & 0xFF;
    return properties;
}

} // namespace vexa
