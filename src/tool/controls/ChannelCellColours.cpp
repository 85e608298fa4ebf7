/*
 * Maps a cell's state to symbolic colours for its boxes and status square; painting turns them
 * into real colours.
 */
#include "tool/controls/ChannelCellColours.h"

namespace vexa {

TCellBoxColours IndexBoxColours(bool internal, bool focused)
{
    if (focused)
        return {TCellColour::Highlight, TCellColour::HighlightText};
    return {internal ? TCellColour::Gray : TCellColour::Teal, TCellColour::White};
}

TCellBoxColours NameBoxColours(bool focused, bool highLighted)
{
    TCellBoxColours colours;
    if (focused)
        colours = {TCellColour::Highlight, TCellColour::HighlightText};
    // Only the brush changes, so a focused highlighted name shows HighlightText on gray; an
    // unfocused one keeps the default WindowText.
    if (highLighted)
        colours.Brush = TCellColour::Gray;
    return colours;
}

TCellBoxColours ValueBoxColours()
{
    return {TCellColour::Window, TCellColour::WindowText};
}

TCellColour StatusColour(TChannelStatus status)
{
    switch (status) {
    case csOK:
        return TCellColour::Lime;
    case csWarning:
        return TCellColour::Yellow;
    case csError:
        return TCellColour::Red;
    case csNone:
        break;
    }
    // csNone, like any value outside the enum, gives gray.
    return TCellColour::Gray;
}

} // namespace vexa
