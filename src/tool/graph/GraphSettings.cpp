/*
 * Loads and saves the graph's look in the "Graph" section of the settings store. ReadGraphSettings
 * fills the graph's grid, colour and line-width fields from the stored keys, or from the defaults
 * when a key is missing. It returns the glitch-detect switch rather than putting it in the graph.
 * WriteGraphSettings writes the same keys back, so a read after a write gives the same values.
 */
#include "tool/graph/GraphSettings.h"

#include "model/GraphInfo.h"
#include "desktop/SettingsStore.h"

#include <algorithm>

namespace vexa {

namespace {

const QString GraphSection = QStringLiteral("Graph");

// One key per slot: slot 3 is "Color3".
QString ColorKey(int slot) { return QStringLiteral("Color") + QString::number(slot); }

// Line widths are kept within the 1 to 4 pixels the look offers.
uint8_t LineWidthOf(int value) { return static_cast<uint8_t>(std::clamp(value, 1, 4)); }

} // namespace

bool ReadGraphSettings(TGraphInfo& graph)
{
    // Glitch detection is on when the key has never been written.
    const bool glitchDetect = ReadBool(GraphSection, QStringLiteral("GlitchDetect"), true);
    graph.ShowGrid = ReadBool(GraphSection, QStringLiteral("ShowGrid"), DefaultShowGrid);
    graph.BackgroundColor = ReadInteger(GraphSection, QStringLiteral("BkgColor"), DefaultBackgroundColor);
    graph.GridColor = ReadInteger(GraphSection, QStringLiteral("GridColor"), DefaultGridColor);
    // Stored widths are clamped on reading: 7 becomes 4 and 0 becomes 1.
    graph.LineWidth = LineWidthOf(ReadInteger(GraphSection, QStringLiteral("LineWidth"), DefaultLineWidth));
    graph.ActiveLineWidth = LineWidthOf(ReadInteger(GraphSection, QStringLiteral("ActiveWidth"), DefaultActiveLineWidth));
    // Each slot falls back to its own default colour.
    for (int slot = 0; slot < GraphSlotCount; ++slot)
        graph.ChannelColors[static_cast<size_t>(slot)] = ReadInteger(GraphSection, ColorKey(slot), DefaultSlotColors[slot]);
    return glitchDetect;
}

void WriteGraphSettings(const TGraphInfo& graph, bool glitchDetect)
{
    // Values are written as the graph holds them, with no clamping here.
    WriteBool(GraphSection, QStringLiteral("GlitchDetect"), glitchDetect);
    WriteBool(GraphSection, QStringLiteral("ShowGrid"), graph.ShowGrid);
    WriteInteger(GraphSection, QStringLiteral("BkgColor"), graph.BackgroundColor);
    WriteInteger(GraphSection, QStringLiteral("GridColor"), graph.GridColor);
    WriteInteger(GraphSection, QStringLiteral("LineWidth"), graph.LineWidth);
    WriteInteger(GraphSection, QStringLiteral("ActiveWidth"), graph.ActiveLineWidth);
    for (int slot = 0; slot < GraphSlotCount; ++slot)
        WriteInteger(GraphSection, ColorKey(slot), graph.ChannelColors[static_cast<size_t>(slot)]);
}

} // namespace vexa
