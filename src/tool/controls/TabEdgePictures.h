#pragma once
// The pictures a tab set is drawn from: the 8 x 8 background pattern and the
// four slanted edge pieces. Pieces are built for a horizontal strip whose base
// line is at the top (tabs hanging down) and turned for the other placements.

#include "tool/controls/TabStripLayout.h"

#include <QColor>
#include <QImage>

namespace vexa {

// 8 x 8 pixels of the background colour; dithered, every pixel whose row and
// column are both even or both odd is white.
QImage TabBackgroundPattern(const QColor& background, bool dither);

struct TTabEdgeColors {
    QColor Selected;
    QColor Unselected;
    QColor Frame;     // window frame
    QColor Shadow;    // button shadow
    QColor Highlight; // button highlight
};

// Where the base line of the strip lies.
enum class TTabStripSide { BaseTop, BaseBottom, BaseLeft };

// One edge piece: TabEdgeWidth along the strip, `depth` across it; pixels
// outside the tab are transparent.
QImage TabEdgePicture(TTabEdgePiece piece, int depth, const TTabEdgeColors& colors, bool look3D,
                      TTabStripSide side);

} // namespace vexa
