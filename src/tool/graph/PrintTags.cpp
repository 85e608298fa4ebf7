/*
 * Places, clears and tests the print tags of the graph's slots. A tag's position comes from the
 * viewport, and its value comes from a callback the caller supplies.
 */
#include "tool/graph/PrintTags.h"

namespace vexa {

void CreatePrintTags(TPrintTags& tags, const TGraphViewport& view, int slotCount,
                     const std::function<bool(int slot, int column, float& value)>& plotValue)
{
    for (int slot = 0; slot < slotCount && slot < static_cast<int>(tags.size()); ++slot) {
        // The width is divided by 16 first. With W = 800, slot 0 lands at column 50 and slot 2 at
        // column 150.
        const int column = view.W / 16 * (slot + 1);
        TPrintTag& tag = tags[static_cast<size_t>(slot)];
        tag.Present = true;
        tag.Time = static_cast<float>(static_cast<double>(view.PixelToTime(column)) / 1000.0);
        float value = 0;
        // When the callback finds no plot point, the tag still appears, with value 0.
        tag.Value = plotValue(slot, column, value) ? value : 0.0f;
    }
}

void RemovePrintTags(TPrintTags& tags)
{
    for (TPrintTag& tag : tags)
        tag = TPrintTag{};
}

// Only slot 0 is checked, and tags is indexed only when slotCount > 0.
bool HasPrintTags(const TPrintTags& tags, int slotCount) { return slotCount > 0 && tags[0].Present; }

} // namespace vexa
