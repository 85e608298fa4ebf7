#pragma once
// Draws the graph's background, grid and curves into an image of the graph's
// size: the finished log from its plot points (one per pixel column, with the
// glitch envelope), in x/y mode one slot against the x-axis slot, and while
// measuring the samples of the live 20-second page. The cursors, the rubber
// band and the print tags are painted over this image by the graph layer.

#include "tool/graph/CurveLines.h"
#include "tool/graph/CurveScene.h"

#include <QImage>

#include <cstdint>

namespace vexa {

// Fills the image (made W x H when it is of another size) with the scene; the
// lines of each slot come from (and stay in) lines.
void PaintCurveImage(QImage& image, const TCurveScene& scene, TCurveLines& lines);
// The background and grid alone.
void PaintGrid(QImage& image, const TCurveSceneKey& key);
// One segment of a live curve, from the previous sample to the new one.
void PaintSampleSegment(QImage& image, const TCurveSceneKey& key, int slot, int64_t fromMs, int64_t toMs, float value,
                        float previous);

} // namespace vexa
