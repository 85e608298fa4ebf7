#pragma once
// The colours of a channel cell's parts for its state. Fixed colours are named
// as such; the rest are the system colours of the user's colour scheme.

#include "tool/controls/ChannelStatus.h"

namespace vexa {

enum class TCellColour {
    Black, White, Teal, Gray, Lime, Yellow, Red,
    Highlight, HighlightText, Window, WindowText, ButtonFace,
};

struct TCellBoxColours {
    TCellColour Brush = TCellColour::Window;
    TCellColour Text = TCellColour::WindowText;
    friend bool operator==(const TCellBoxColours&, const TCellBoxColours&) = default;
};

// A focused cell is one with the keyboard focus or the active control of its form.
TCellBoxColours IndexBoxColours(bool internal, bool focused);
// A highlighted cell (a dragged cell is over it) shows a gray name box, focused or not.
TCellBoxColours NameBoxColours(bool focused, bool highLighted);
TCellBoxColours ValueBoxColours();
TCellColour StatusColour(TChannelStatus status);

inline constexpr TCellColour CellBorderColour = TCellColour::Black;
inline constexpr TCellColour HiddenValueAreaColour = TCellColour::ButtonFace;
inline constexpr TCellColour DragMarkColour = TCellColour::Gray;

} // namespace vexa
