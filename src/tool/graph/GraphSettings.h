#pragma once
// The section "Graph" of the settings store: the glitch-detect switch and the
// graph's look (grid, colours, line widths). Colours are stored as the
// platform's 0x00BBGGRR values.

namespace vexa {

class TGraphInfo;

// The slot colours of a first start: white, aqua, fuchsia, blue, yellow,
// lime, red, silver, grey, teal.
inline constexpr int DefaultSlotColors[10] = {0xFFFFFF, 0xFFFF00, 0xFF00FF, 0xFF0000, 0x00FFFF,
                                              0x00FF00, 0x0000FF, 0xC0C0C0, 0x808080, 0x808000};

// The rest of a first start's look: the grid shown in green on black, lines
// one pixel wide and the active channel's two.
inline constexpr bool DefaultShowGrid = true;
inline constexpr int DefaultBackgroundColor = 0x000000;
inline constexpr int DefaultGridColor = 0x008000;
inline constexpr int DefaultLineWidth = 1;
inline constexpr int DefaultActiveLineWidth = 2;

// Reads the look into the graph log; returns "GlitchDetect".
bool ReadGraphSettings(TGraphInfo& graph);
void WriteGraphSettings(const TGraphInfo& graph, bool glitchDetect);

} // namespace vexa
