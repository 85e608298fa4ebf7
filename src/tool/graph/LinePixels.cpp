/*
 * Reproduces the pixels the painter would set for single straight curve segments, as column runs,
 * without painting into the target. Add takes one of three paths. A one-pixel vertical or
 * horizontal line is added directly. A line clear of the edges whose horizontal extent is at most
 * MaxShapeSteps reuses runs that Learn found once and cached by extent and pen width in rows_,
 * shapes_ and shapeRuns_. Anything else is painted into a scratch image of the target's size and
 * read back. Begin must set the target size before Add is called, and End drops the scratch
 * painter.
 */
#include "tool/graph/LinePixels.h"

#include <algorithm>
#include <cstdlib>

namespace vexa {

namespace {

// A pixel counts as inked when any of its RGB bits is set; the alpha byte is ignored.
bool Inked(QRgb pixel) { return (pixel & 0xFFFFFFu) != 0; }

} // namespace

QPen CurvePen(const QColor& colour, int width)
{
    QPen pen(colour);
    pen.setWidth(width);
    // Learn and AddNearEdge both paint with this pen, so the learned shapes match what the graph
    // draws.
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

TLinePixels::TLinePixels() = default;

TLinePixels::~TLinePixels() { End(); }

void TLinePixels::Begin(int width, int height)
{
    // The painter bound to the old scratch image is dropped first. AddNearEdge then creates a new
    // one over an image of the new size.
    End();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

void TLinePixels::End() { scratchPainter_.reset(); }

void TLinePixels::Add(const QLine& line, int penWidth, QRgb colour, TColumnRuns& runs)
{
    const int dx = line.dx();
    const int dy = line.dy();
    if (penWidth <= 1 && dx == 0) {
        // This adds one run from the smaller to the larger y, whichever way the line points.
        runs.Add(line.x1(), std::min(line.y1(), line.y2()), std::max(line.y1(), line.y2()), colour);
        return;
    }
    if (penWidth <= 1 && dy == 0) {
        const int y = line.y1();
        // A row outside the image adds nothing. Columns are clipped to 0 .. width_ - 1, so a row
        // lying wholly left or right of the image gives left > right and the loop adds nothing.
        if (y < 0 || y >= height_)
            return;
        const int left = std::max(0, std::min(line.x1(), line.x2()));
        const int right = std::min(width_ - 1, std::max(line.x1(), line.x2()));
        for (int x = left; x <= right; ++x)
            runs.Add(x, y, y, colour);
        return;
    }
    // Learned shapes hold only where the painter would not clip. The line therefore needs penWidth
    // + 2 pixels of room on every side.
    if (ClearOfEdges(line, penWidth)) {
        if (const TShape* shape = Shape(dx, dy, penWidth)) {
            const TColumnRun* run = shapeRuns_.data() + shape->First;
            for (int32_t k = 0; k < shape->Count; ++k, ++run)
                runs.Add(line.x1() + run->X, line.y1() + run->Top, line.y1() + run->Bottom, colour);
            return;
        }
    }
    AddNearEdge(line, penWidth, colour, runs);
}

bool TLinePixels::ClearOfEdges(const QLine& line, int penWidth) const
{
    const int margin = penWidth + 2;
    return std::min(line.x1(), line.x2()) - margin >= 0 && std::max(line.x1(), line.x2()) + margin < width_ &&
           std::min(line.y1(), line.y2()) - margin >= 0 && std::max(line.y1(), line.y2()) + margin < height_;
}

const TLinePixels::TShape* TLinePixels::Shape(int dx, int dy, int penWidth)
{
    // A line wider than MaxShapeSteps columns gets null, and Add falls back to AddNearEdge.
    if (std::abs(dx) > MaxShapeSteps)
        return nullptr;
    const std::pair<int, int> key(dx, penWidth);
    // The row looked up last is remembered for the next call. The pointer stays valid because
    // std::map nodes do not move when other keys are inserted.
    if (!lastRow_ || key != lastKey_) {
        lastRow_ = &rows_[key];
        lastKey_ = key;
    }
    std::vector<int32_t>& byHeight = dy >= 0 ? lastRow_->Down : lastRow_->Up;
    // Down holds dy >= 0 at index dy, and Up holds dy < 0 at index -dy - 1. So dy = -1 goes to
    // Up[0] and dy = 3 to Down[3].
    const size_t at = static_cast<size_t>(dy >= 0 ? dy : -dy - 1);
    if (at >= byHeight.size())
        byHeight.resize(at + 1, NotLearned);
    if (byHeight[at] == NotLearned)
        byHeight[at] = Learn(dx, dy, penWidth);
    // NoShape is stored too, so an extent that could not be learned is not painted again.
    return byHeight[at] >= 0 ? &shapes_[static_cast<size_t>(byHeight[at])] : nullptr;
}

int32_t TLinePixels::Learn(int dx, int dy, int penWidth)
{
    ++learned_;
    // The image has a margin of penWidth + 3 around the line's extent. For example, dx = 4, dy =
    // -2 and pen 1 give margin 4, a 13 x 11 image, and a line from (4, 6) to (8, 4).
    const int margin = penWidth + 3;
    const int w = std::abs(dx) + 2 * margin + 1;
    const int h = std::abs(dy) + 2 * margin + 1;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(0);
    const QPoint start(margin + std::max(0, -dx), margin + std::max(0, -dy));
    {
        QPainter painter(&image);
        painter.setPen(CurvePen(Qt::white, penWidth));
        const QLine line(start, start + QPoint(dx, dy));
        painter.drawLines(&line, 1);
    }
    TShape shape;
    shape.First = static_cast<int32_t>(shapeRuns_.size());
    for (int x = 0; x < w; ++x) {
        int top = -1;
        int bottom = -1;
        int count = 0;
        for (int y = 0; y < h; ++y) {
            if (!Inked(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]))
                continue;
            // Ink at the border: the margin was too small to hold the line.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                count = -1;
            if (count < 0)
                break;
            if (top < 0)
                top = y;
            bottom = y;
            ++count;
        }
        // Only a line of one run per column is kept.
        if (count < 0 || (count > 0 && count != bottom - top + 1)) {
            // Runs already pushed for this shape are dropped, so shapeRuns_ holds complete shapes
            // only.
            shapeRuns_.resize(static_cast<size_t>(shape.First));
            return NoShape;
        }
        // Empty columns add no run. Offsets are taken from start, so ink left of or above the
        // start, such as a square cap, gives negative offsets.
        if (count > 0)
            shapeRuns_.push_back({x - start.x(), top - start.y(), bottom - start.y()});
    }
    shape.Count = static_cast<int32_t>(shapeRuns_.size()) - shape.First;
    shapes_.push_back(shape);
    return static_cast<int32_t>(shapes_.size()) - 1;
}

void TLinePixels::AddNearEdge(const QLine& line, int penWidth, QRgb colour, TColumnRuns& runs)
{
    const int margin = penWidth + 3;
    // This margin is the same penWidth + 3 that Learn uses, clipped to the image.
    const int left = std::max(0, std::min(line.x1(), line.x2()) - margin);
    const int right = std::min(width_ - 1, std::max(line.x1(), line.x2()) + margin);
    const int top = std::max(0, std::min(line.y1(), line.y2()) - margin);
    const int bottom = std::min(height_ - 1, std::max(line.y1(), line.y2()) + margin);
    // The rectangle is empty when the line lies wholly outside the image.
    if (left > right || top > bottom)
        return;
    // The scratch image has the target's size, so the painter clips the line
    // at the same edges as it would there.
    QImage& scratch = scratch_.Image(width_, height_);
    if (!scratchPainter_)
        scratchPainter_ = std::make_unique<QPainter>(&scratch);
    uchar* const bits = scratch.bits();
    const qsizetype stride = scratch.bytesPerLine();
    const auto row = [bits, stride](int y) { return reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * stride); };
    // Only the rectangle around the line is cleared of earlier ink, because only that rectangle is
    // read back afterwards.
    for (int y = top; y <= bottom; ++y)
        std::fill(row(y) + left, row(y) + right + 1, QRgb{0});
    scratchPainter_->setPen(CurvePen(Qt::white, penWidth));
    scratchPainter_->drawLines(&line, 1);
    for (int x = left; x <= right; ++x) {
        int runTop = -1;
        // The loop runs one row past bottom, treated as uninked, so a run that reaches the
        // rectangle's bottom is still closed and added.
        for (int y = top; y <= bottom + 1; ++y) {
            const bool inked = y <= bottom && Inked(row(y)[x]);
            if (inked && runTop < 0)
                runTop = y;
            if (!inked && runTop >= 0) {
                runs.Add(x, runTop, y - 1, colour);
                runTop = -1;
            }
        }
    }
}

} // namespace vexa
