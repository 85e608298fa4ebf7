#pragma once
// What the graph printout takes from the graph view besides the log: the value
// range of each slot, whether the glitch envelope is drawn, the print tags, x/y
// mode and the slot on the x axis. Print tags are small slot numbers placed on
// the curves for the printout; they live in the graph view, not in the log file.

#include <array>

namespace vexa {

struct TPrintTag {
    bool Present = false;
    float Time = 0;  // seconds
    float Value = 0; // in the slot's unit
    friend bool operator==(const TPrintTag&, const TPrintTag&) = default;
};

using TPrintTags = std::array<TPrintTag, 10>;

struct TGraphPrintView {
    std::array<float, 10> ScaleMin{};
    std::array<float, 10> ScaleMax{};
    bool ShowEnvelope = true;
    TPrintTags PrintTags{};
    bool XYMode = false;
    int AxisSlot = 0;
};

} // namespace vexa
