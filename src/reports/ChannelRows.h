#pragma once
// The printed row of one channel in the channel table: its blocks of cells by
// channel kind, its object-list cells and its closing line. The row's height is
// what the page layout places the next row by; PrintRow draws exactly that much.
// Printing never changes the channel.

namespace vexa {

class TChannel;
class TPrintCanvas;

// The height of the channel's row; selects Arial 6 regular to measure a line.
int GetPrintRowHeight(const TChannel& channel, TPrintCanvas& canvas);
// Draws the row with its top-left corner at (x, y), width wide; leaves the font
// at Arial 6 regular.
void PrintRow(const TChannel& channel, TPrintCanvas& canvas, int x, int y, int width);

} // namespace vexa
