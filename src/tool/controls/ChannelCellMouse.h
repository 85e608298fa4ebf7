#pragma once
// What a mouse press, release or move at a point of a channel cell means. An
// empty cell answers only in its index box; a declared cell without value box
// ignores the part beyond its status square.

#include "tool/controls/ChannelCellLayout.h"

namespace vexa {

struct TCellMouseDown {
    bool TakeFocus = false;
    // The press is in the index or name zone: the page may start a drag.
    bool NameMouseDown = false;
    friend bool operator==(const TCellMouseDown&, const TCellMouseDown&) = default;
};

enum class TCellClick { None, Name, Value };

// Which of the cell's hint texts belongs at a point.
enum class TCellHint { None, Index, Name, Value };

TCellMouseDown CellMouseDown(const TChannelCellLayout& layout, bool declared, bool showValue, int x);
TCellClick CellMouseUp(const TChannelCellLayout& layout, bool declared, bool showValue, bool leftButton, int x);
TCellHint CellHintAt(const TChannelCellLayout& layout, bool declared, bool showValue, int x);

// A drag waiting for the mouse to move starts once it has moved threshold
// pixels or more along either axis.
inline constexpr int DefaultDragThreshold = 5;
bool DragThresholdReached(int dx, int dy, int threshold);

} // namespace vexa
