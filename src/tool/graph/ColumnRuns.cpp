/*
 * Paints vertical runs of colour into an image, where a later run covers an earlier one where they
 * overlap. Reset sets the size and drops the runs, and Add clips and collects them. PaintInto
 * sorts the runs by column, finds which pieces of each run still show, and writes only those
 * pieces. The buffers are reused between these steps, and the runs stay until the next Reset.
 */
#include "tool/graph/ColumnRuns.h"

#include <algorithm>

namespace vexa {

void TColumnRuns::Reset(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    runs_.clear();
}

void TColumnRuns::Add(int x, int top, int bottom, QRgb colour)
{
    if (x < 0 || x >= width_)
        return;
    top = std::max(top, 0);
    // With height 100, a run 90..120 keeps 90..99. A run wholly outside the rows, or any run at
    // height 0, ends with top above bottom and is dropped.
    bottom = std::min(bottom, height_ - 1);
    if (top > bottom)
        return;
    runs_.push_back({x, top, bottom, colour});
}

void TColumnRuns::PaintInto(QImage& image)
{
    // Pixels are written as one QRgb each, so the image must match the size and be 32-bit RGB.
    // Otherwise nothing is painted.
    if (runs_.empty() || image.width() != width_ || image.height() != height_ ||
        image.format() != QImage::Format_RGB32)
        return;
    SortByColumn();
    FindVisiblePieces();
    WritePieces(image);
}

void TColumnRuns::SortByColumn()
{
    // Counted by column, then placed: each column's runs stay in their order.
    columnStart_.assign(static_cast<size_t>(width_) + 1, 0);
    // This is a counting sort. Columns 2, 0, 2 at width 3 count [0,1,0,2], summed to [0,1,1,3]:
    // column 0 takes slot 0 and column 2 slots 1 and 2. Keeping each column's order keeps which
    // run is later.
    for (const TRun& run : runs_)
        ++columnStart_[static_cast<size_t>(run.X) + 1];
    for (int x = 0; x < width_; ++x)
        columnStart_[static_cast<size_t>(x) + 1] += columnStart_[static_cast<size_t>(x)];
    byColumn_.resize(runs_.size());
    next_.assign(columnStart_.begin(), columnStart_.end() - 1);
    for (const TRun& run : runs_)
        byColumn_[static_cast<size_t>(next_[static_cast<size_t>(run.X)]++)] = run;
}

void TColumnRuns::FindVisiblePieces()
{
    // Each column's runs from the last back: each pixel takes the colour of
    // the last run over it. What shows of a column is kept as pieces sorted
    // from the top.
    pieces_.clear();
    pieceStart_.assign(static_cast<size_t>(width_) + 1, 0);
    for (int x = 0; x < width_; ++x) {
        const int first = columnStart_[static_cast<size_t>(x)];
        const int last = columnStart_[static_cast<size_t>(x) + 1];
        const size_t columnPieces = pieces_.size();
        covered_.clear();
        for (int i = last - 1; i >= first; --i) {
            const TRun& run = byColumn_[static_cast<size_t>(i)];
            // covered_ holds the sorted, disjoint row spans already claimed by later runs. The
            // gaps this run leaves between the spans it meets become its pieces, and those spans
            // are replaced by their union with the run.
            int from = run.Top;
            auto at = covered_.begin();
            while (at != covered_.end() && at->second < run.Top)
                ++at;
            const auto merged = at;
            int top = run.Top;
            int bottom = run.Bottom;
            for (; at != covered_.end() && at->first <= run.Bottom; ++at) {
                if (at->first > from)
                    pieces_.push_back({x, from, at->first - 1, run.Colour});
                from = std::max(from, at->second + 1);
                top = std::min(top, at->first);
                bottom = std::max(bottom, at->second);
            }
            if (from <= run.Bottom)
                pieces_.push_back({x, from, run.Bottom, run.Colour});
            const auto kept = covered_.erase(merged, at);
            covered_.insert(kept, {top, bottom});
            // Once the column is covered from top to bottom, no earlier run can show.
            if (covered_.size() == 1 && covered_.front().first == 0 && covered_.front().second == height_ - 1)
                break;
        }
        // At height 10, red 0..9 added before blue 3..5 yields blue 3..5, then red 0..2 and 6..9.
        // The sort puts these pieces in row order.
        std::sort(pieces_.begin() + static_cast<std::ptrdiff_t>(columnPieces), pieces_.end(),
                  [](const TRun& a, const TRun& b) { return a.Top < b.Top; });
        pieceStart_[static_cast<size_t>(x) + 1] = static_cast<int>(pieces_.size());
    }
}

void TColumnRuns::WritePieces(QImage& image)
{
    // The pieces are written a band of rows at a time, across all columns, so
    // that the rows being written stay in the cache.
    constexpr int BandHeight = 32;
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // next_ now holds each column's current piece, kept from one band to the next.
    next_.assign(pieceStart_.begin(), pieceStart_.end() - 1);
    for (int bandTop = 0; bandTop < height_; bandTop += BandHeight) {
        const int bandBottom = std::min(height_, bandTop + BandHeight) - 1;
        for (int x = 0; x < width_; ++x) {
            int& at = next_[static_cast<size_t>(x)];
            const int end = pieceStart_[static_cast<size_t>(x) + 1];
            for (; at < end; ++at) {
                const TRun& piece = pieces_[static_cast<size_t>(at)];
                if (piece.Top > bandBottom)
                    break;
                const int bottom = std::min(piece.Bottom, bandBottom);
                uchar* pixel = bits + static_cast<qsizetype>(std::max(piece.Top, bandTop)) * stride +
                               static_cast<qsizetype>(x) * static_cast<qsizetype>(sizeof(QRgb));
                for (int y = std::max(piece.Top, bandTop); y <= bottom; ++y, pixel += stride)
                    *reinterpret_cast<QRgb*>(pixel) = piece.Colour;
                // A piece crossing the band's bottom stays current, so the next band goes on with
                // it: a piece 20..40 is written as 20..31 and then 32..40.
                if (piece.Bottom > bandBottom)
                    break;
            }
        }
    }
}

} // namespace vexa
