#pragma once
// Draws the graph's background, grid and curves into an image of the graph's
// size: the finished log from its plot points (one per pixel column, with the
// glitch envelope), in x/y mode one slot against the x-axis slot, and while
// measuring the samples of the live 20-second page. The cursors, the rubber
// band and the print tags are painted over this image by the graph layer.

#include "tool/graph/ColumnRuns.h"
#include "tool/graph/CurveLines.h"
#include "tool/graph/CurveScene.h"
#include "tool/graph/LinePixels.h"

#include <QImage>

#include <cstdint>

namespace vexa {

// What drawing the curve image keeps from one image to the next: the slots'
// lines, the pixels of lines learned from the painter, and the runs.
struct TCurveDrawing {
    TCurveLines Lines;
    TLinePixels Pixels;
    TColumnRuns Runs;
};

// Fills the image (made W x H when it is of another size) with the scene. A
// graph over time is painted as runs down the columns, each line's pixels as
// the painter sets them (drawing lines one by one gives the same image); x/y
// curves and the live page are drawn by the painter.
void PaintCurveImage(QImage& image, const TCurveScene& scene, TCurveDrawing& drawing);
// The background and grid alone.
void PaintGrid(QImage& image, const TCurveSceneKey& key);
// One segment of a live curve, from the previous sample to the new one.
void PaintSampleSegment(QImage& image, const TCurveSceneKey& key, int slot, int64_t fromMs, int64_t toMs, float value,
                        float previous);

} // namespace vexa
