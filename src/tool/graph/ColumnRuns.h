#pragma once
// Pixels to paint, as runs down one column (rows Top to Bottom of column X),
// each in its colour, in the order they are painted: a later run covers an
// earlier one where they meet. The graph's curves are mostly tall and narrow
// (a glitch envelope is a run per column, a curve one or two per column) and
// cover each other many times over, so each column's runs are taken from the
// last back, every pixel is written once, by the last run over it, and the
// pixels are written a band of rows at a time.

#include <QImage>
#include <QRgb>

#include <utility>
#include <vector>

namespace vexa {

struct TColumnRun {
    int X = 0;
    int Top = 0;
    int Bottom = 0;
};

class TColumnRuns {
public:
    // Forgets the runs; new ones are clipped to an image of that size.
    void Reset(int width, int height);
    // Adds a run (clipped to the image; nothing when it lies outside).
    void Add(int x, int top, int bottom, QRgb colour);
    // Paints the runs into the image (of the size given to Reset) in order.
    void PaintInto(QImage& image);

private:
    void SortByColumn();
    void FindVisiblePieces();
    void WritePieces(QImage& image);

    struct TRun {
        int X;
        int Top;
        int Bottom;
        QRgb Colour;
    };
    int width_ = 0;
    int height_ = 0;
    std::vector<TRun> runs_;
    std::vector<int> columnStart_;
    std::vector<int> next_;
    std::vector<TRun> byColumn_;
    std::vector<int> pieceStart_;
    std::vector<TRun> pieces_;
    // The rows of the column painted so far, sorted and apart.
    std::vector<std::pair<int, int>> covered_;
};

} // namespace vexa
