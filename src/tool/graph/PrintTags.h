#pragma once
// Print tags: small slot numbers placed on the curves for the printout. They
// live in the graph view, not in the log file.

#include "reports/GraphPrintView.h"
#include "tool/graph/GraphViewport.h"

#include <functional>

namespace vexa {

// Tags for the first slotCount slots, staggered along the curves: slot i at
// column W div 16 × (i + 1) with the slot's plot value there (plotValue(slot,
// column); a column without a plot point gives the tag no value).
void CreatePrintTags(TPrintTags& tags, const TGraphViewport& view, int slotCount,
                     const std::function<bool(int slot, int column, float& value)>& plotValue);
void RemovePrintTags(TPrintTags& tags);
// True when the graph has channels and slot 0 has a tag.
bool HasPrintTags(const TPrintTags& tags, int slotCount);

} // namespace vexa
