#pragma once
// What the graph printout takes from the graph view besides the log: the
// value range of each slot, whether the glitch envelope is drawn, the print
// tags, x/y mode and the slot on the x axis.

#include "tool/graph/PrintTags.h"

#include <array>

namespace vexa {

struct TGraphPrintView {
    std::array<float, 10> ScaleMin{};
    std::array<float, 10> ScaleMax{};
    bool ShowEnvelope = true;
    TPrintTags PrintTags{};
    bool XYMode = false;
    int AxisSlot = 0;
};

} // namespace vexa
