#include "tool/controls/TabEdgePictures.h"

#include <QTransform>

#include <algorithm>

namespace vexa {

QImage TabBackgroundPattern(const QColor& background, bool dither)
{
    QImage pattern(8, 8, QImage::Format_RGB32);
    pattern.fill(background);
    if (dither) {
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                if (row % 2 == column % 2)
                    pattern.setPixelColor(column, row, Qt::white);
    }
    return pattern;
}

namespace {

// The column of the slant at `row`: from `atBase` on the base line to
// `atOuter` on the tab's outer edge.
int SlantColumn(int row, int depth, int atBase, int atOuter)
{
    if (depth <= 1)
        return atBase;
    return atBase + (atOuter - atBase) * row / (depth - 1);
}

// The piece with its base line on row 0.
QImage BaseTopPiece(TTabEdgePiece piece, int depth, const TTabEdgeColors& colors, bool look3D)
{
    QImage image(TabEdgeWidth, depth, QImage::Format_ARGB32);
    if (image.isNull())
        return image; // no memory for it: the caller reports the failure
    image.fill(Qt::transparent);
    const bool leading = piece == TTabEdgePiece::SelectedLeading || piece == TTabEdgePiece::UnselectedLeading;
    const bool selected = piece == TTabEdgePiece::SelectedLeading || piece == TTabEdgePiece::SelectedTrailing;
    const QColor face = selected ? colors.Selected : colors.Unselected;
    for (int row = 0; row < depth; ++row) {
        const int slant = leading ? SlantColumn(row, depth, 3, 8) : SlantColumn(row, depth, 7, 2);
        // The face towards the tab, the slant itself in the frame colour.
        if (leading) {
            for (int column = slant + 1; column < TabEdgeWidth; ++column)
                image.setPixelColor(column, row, face);
        } else {
            for (int column = 0; column < slant; ++column)
                image.setPixelColor(column, row, face);
        }
        image.setPixelColor(slant, row, colors.Frame);
        // The selected tab's 3-D look: light along the leading side, shadow along the trailing one.
        if (selected && look3D && row < depth - 1) {
            const int inside = leading ? slant + 1 : slant - 1;
            if (inside >= 0 && inside < TabEdgeWidth)
                image.setPixelColor(inside, row, leading ? colors.Highlight : colors.Shadow);
        }
    }
    // The outer edge of the face.
    if (depth > 0) {
        const int slant = leading ? 8 : 2;
        if (leading) {
            for (int column = slant; column < TabEdgeWidth; ++column)
                image.setPixelColor(column, depth - 1, colors.Frame);
        } else {
            for (int column = 0; column <= slant; ++column)
                image.setPixelColor(column, depth - 1, colors.Frame);
        }
    }
    // Behind the selected tab: the base line runs across the piece.
    if (!selected) {
        if (look3D) {
            for (int column = 0; column < TabEdgeWidth; ++column) {
                image.setPixelColor(column, 0, colors.Shadow);
                if (depth > 1)
                    image.setPixelColor(column, 1, colors.Frame);
            }
        } else {
            for (int column = 0; column < TabEdgeWidth; ++column)
                image.setPixelColor(column, 0, colors.Frame);
        }
    }
    return image;
}

} // namespace

QImage TabEdgePicture(TTabEdgePiece piece, int depth, const TTabEdgeColors& colors, bool look3D,
                      TTabStripSide side)
{
    const QImage top = BaseTopPiece(piece, std::max(depth, 1), colors, look3D);
    switch (side) {
    case TTabStripSide::BaseTop: return top;
    case TTabStripSide::BaseBottom: return top.mirrored(false, true);
    case TTabStripSide::BaseLeft: return top.transformed(QTransform(0, 1, 1, 0, 0, 0));
    }
    return top;
}

} // namespace vexa
