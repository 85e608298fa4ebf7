#pragma once
// Where the parts of a channel cell lie. A cell is a row of boxes: the index
// box, which always faces the block picture, then the name box, the value box
// and the status square. A cell right of the picture has its index box at its
// left end; a cell left of the picture is the mirror image.

namespace vexa {

enum TLeftRight { taLeftJustify, taRightJustify };

// Left and top included, right and bottom excluded.
struct TCellRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TCellRect&, const TCellRect&) = default;
};

// The three zones the mouse can be in.
enum class TCellZone { Index, Name, Value };

inline constexpr int CellIndexBoxWidth = 40;
inline constexpr int CellStatusSquareWidth = 15;

// The name box width for a screen of that many pixels per inch (130 at 96).
int CellNameWidth(int pixelsPerInch);
// The value box width for a screen of that many pixels per inch (50 at 96).
int CellValueWidth(int pixelsPerInch);
// The cell height for a font of that height in pixels (either sign).
int CellHeight(int fontHeight);
// Where the base line of a box's text lies in a cell of that height, for a font
// whose letters reach ascent pixels above the base line (accents of capitals
// included) and descent pixels below it: the text stands centred between the
// box's top and bottom border lines, and when it is taller than the room
// between them its top stays inside.
int CellTextBaseline(int height, int ascent, int descent);

struct TChannelCellLayout {
    int NameWidth = 130;
    int ValueWidth = 50;
    int Height = 18;
    TLeftRight Side = taRightJustify;

    int Width() const { return NameWidth + ValueWidth + 52; }

    TCellRect IndexBox() const;
    int IndexTextCentre() const;
    TCellRect NameBox() const;
    int NameTextCentre() const;
    // The value box; its text ends 3 pixels before its right edge and is
    // clipped to the inside of the box.
    TCellRect ValueBox() const;
    int ValueTextRight() const;
    TCellRect ValueTextClip() const;
    // The status square beside the value box, or beside the name box when the
    // value box is hidden.
    TCellRect StatusSquare(bool valueShown) const;
    // The filled mark an empty cell shows while a dragged cell is over it.
    TCellRect DragMark() const;
    // Everything a hidden value box leaves to the background, status square included.
    TCellRect ValueArea() const;

    TCellZone ZoneAt(int x) const;
};

} // namespace vexa
