#pragma once
// The pixels the painter sets for a straight line drawn alone with a solid
// pen of a given width and square ends, as runs down columns. A line is one
// run per column, and its pixels depend only on its extent (the steps from
// its start to its end) and the pen's width, not on where it lies, as long as
// it keeps clear of the image's edges: so a line's runs are learned once per
// extent and width by letting the painter draw it into a small image, and are
// then only moved into place. A one-pixel line along a row or down a column
// is every pixel from end to end. A line near an edge (the painter clips it
// there) is drawn by the painter into a scratch image of the target's size
// and its runs are read back from the few pixels around it.

#include "tool/graph/ColumnRuns.h"
#include "tool/graph/PixelBuffer.h"

#include <QLine>
#include <QPainter>
#include <QPen>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vexa {

// The pen the graph draws its curves with.
QPen CurvePen(const QColor& colour, int width);

class TLinePixels {
public:
    TLinePixels();
    ~TLinePixels();
    TLinePixels(const TLinePixels&) = delete;
    TLinePixels& operator=(const TLinePixels&) = delete;

    // Starts lines into an image of that size.
    void Begin(int width, int height);
    // Adds the runs of the line, drawn with a pen of penWidth, to runs.
    void Add(const QLine& line, int penWidth, QRgb colour, TColumnRuns& runs);
    // Ends the lines (before the image size changes).
    void End();
    // How many extents were learned from the painter.
    size_t LearnedShapes() const { return learned_; }

private:
    // A learned line: its runs, relative to the line's start.
    struct TShape {
        int32_t First = 0;
        int32_t Count = 0;
    };
    // The shapes of one horizontal extent and pen width, by vertical extent.
    struct TShapeRow {
        std::vector<int32_t> Down; // dy >= 0, at dy
        std::vector<int32_t> Up;   // dy < 0, at -dy - 1
    };
    static constexpr int32_t NotLearned = -1;
    static constexpr int32_t NoShape = -2;
    static constexpr int MaxShapeSteps = 16;

    const TShape* Shape(int dx, int dy, int penWidth);
    int32_t Learn(int dx, int dy, int penWidth);
    bool ClearOfEdges(const QLine& line, int penWidth) const;
    void AddNearEdge(const QLine& line, int penWidth, QRgb colour, TColumnRuns& runs);

    int width_ = 0;
    int height_ = 0;
    std::map<std::pair<int, int>, TShapeRow> rows_;
    std::pair<int, int> lastKey_{0, 0};
    TShapeRow* lastRow_ = nullptr;
    std::vector<TShape> shapes_;
    std::vector<TColumnRun> shapeRuns_;
    size_t learned_ = 0;
    TPixelBuffer scratch_;
    std::unique_ptr<QPainter> scratchPainter_;
};

} // namespace vexa
