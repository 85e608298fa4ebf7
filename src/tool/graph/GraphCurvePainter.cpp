#include "tool/graph/GraphCurvePainter.h"

#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "reports/ColorRef.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace vexa {

namespace {

size_t At(int slot) { return static_cast<size_t>(slot); }

QPen SlotPen(const TCurveSceneKey& key, int slot, int width)
{
    QPen pen(ColorRefToQColor(key.Colors[At(slot)]));
    pen.setWidth(width);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

int CurveWidth(const TCurveSceneKey& key, int slot)
{
    return slot == key.ActiveSlot ? key.ActiveLineWidth : key.LineWidth;
}

// Draws the lines in one call. A one-pixel pen draws each line as it would
// alone; a wider pen strokes them as one path of separate lines, each with
// its square ends, so the ink is the union of the lines drawn one by one.
void DrawLines(QPainter& painter, const std::vector<QLine>& lines)
{
    if (lines.empty())
        return;
    if (painter.pen().width() <= 1) {
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        return;
    }
    QPainterPath path;
    path.reserve(static_cast<int>(lines.size()) * 2);
    for (const QLine& line : lines) {
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// The pixels of an image of 32-bit pixels, written directly.
class TPixelRows {
public:
    explicit TPixelRows(QImage& image)
        : bits_(image.format() == QImage::Format_RGB32 ? image.bits() : nullptr), stride_(image.bytesPerLine()),
          width_(image.width()), height_(image.height())
    {
    }

    bool Usable() const { return bits_ != nullptr; }

    // A one-pixel line across a row or down a column: every pixel from one
    // end to the other, both ends included, as a one-pixel pen with square
    // ends draws it. False for a slanted line (nothing is drawn).
    bool SetLine(const QLine& line, QRgb colour)
    {
        if (line.x1() == line.x2()) {
            const int x = line.x1();
            if (x < 0 || x >= width_)
                return true;
            const int top = std::max(0, std::min(line.y1(), line.y2()));
            const int bottom = std::min(height_ - 1, std::max(line.y1(), line.y2()));
            for (int y = top; y <= bottom; ++y)
                Row(y)[x] = colour;
            return true;
        }
        if (line.y1() == line.y2()) {
            const int y = line.y1();
            if (y < 0 || y >= height_)
                return true;
            const int left = std::max(0, std::min(line.x1(), line.x2()));
            const int right = std::min(width_ - 1, std::max(line.x1(), line.x2()));
            std::fill(Row(y) + left, Row(y) + right + 1, colour);
            return true;
        }
        return false;
    }

    // Lines across a row or down a column, set as SetLine sets them one by
    // one. Tall columns are filled a block of lines at a time, row by row
    // through the block, so each row's pixels are written together instead
    // of walking down the image column after column. A slanted line is
    // handed to drawOther.
    template <typename DrawOther>
    void SetColumns(const std::vector<QLine>& lines, QRgb colour, DrawOther drawOther)
    {
        constexpr size_t Block = 16;
        struct TSpan {
            int X, Top, Bottom;
        };
        std::array<TSpan, Block> spans{};
        for (size_t first = 0; first < lines.size(); first += Block) {
            const size_t end = std::min(lines.size(), first + Block);
            size_t count = 0;
            int top = height_;
            int bottom = -1;
            for (size_t i = first; i < end; ++i) {
                const QLine& line = lines[i];
                const int x = line.x1();
                if (line.x2() != x || line.y1() == line.y2() || x < 0 || x >= width_) {
                    if (!SetLine(line, colour))
                        drawOther(line);
                    continue;
                }
                const TSpan span{x, std::max(0, std::min(line.y1(), line.y2())),
                                 std::min(height_ - 1, std::max(line.y1(), line.y2()))};
                if (span.Top > span.Bottom)
                    continue;
                spans[count++] = span;
                top = std::min(top, span.Top);
                bottom = std::max(bottom, span.Bottom);
            }
            for (int y = top; y <= bottom; ++y) {
                QRgb* row = Row(y);
                for (size_t i = 0; i < count; ++i)
                    if (spans[i].Top <= y && y <= spans[i].Bottom)
                        row[spans[i].X] = colour;
            }
        }
    }

    // A one-pixel line from x to x + 1, both ends inside the image, drawn
    // as the painter draws it. False when that is not known (nothing drawn).
    template <typename Steps>
    bool SetColumnStep(const QLine& line, QRgb colour, Steps& steps)
    {
        const int x = line.x1();
        if (line.x2() != x + 1 || x < 0 || x + 1 >= width_ || !Inside(line.y1()) || !Inside(line.y2()))
            return false;
        const int dy = line.y2() - line.y1();
        const int turn = steps.TurnRow(dy);
        if (turn < 0)
            return false;
        const int step = dy < 0 ? -1 : 1;
        const int rows = std::abs(dy) + 1;
        int y = line.y1();
        for (int k = 0; k < rows; ++k, y += step)
            Row(y)[k < turn ? x : x + 1] = colour;
        return true;
    }

private:
    bool Inside(int y) const { return y >= 0 && y < height_; }
    QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_); }

    uchar* bits_;
    qsizetype stride_;
    int width_;
    int height_;
};

// How a one-pixel pen draws a line one column wide (from x to x + 1) and dy
// rows tall: one pixel a row, in the first column up to a row where it turns
// to the second. The turn depends only on dy, so it is learned once per
// height by drawing the line with a painter, and the lines of a curve are
// then set straight into the image. A height whose pixels do not take that
// form is left to the painter.
class TStepColumns {
public:
    // The first row (counted from the line's start) drawn in the second
    // column, or -1 when the painter draws the line some other way.
    int TurnRow(int dy)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const size_t at = static_cast<size_t>(std::abs(dy)) * 2 + (dy < 0 ? 1 : 0);
        if (at >= turns_.size())
            turns_.resize(at + 1, Unknown);
        if (turns_[at] == Unknown)
            turns_[at] = Learn(dy);
        return turns_[at];
    }

private:
    static constexpr int Unknown = -2;

    static int Learn(int dy)
    {
        const int rows = std::abs(dy) + 1;
        QImage image(2, rows, QImage::Format_RGB32);
        image.fill(Qt::black);
        const int top = dy < 0 ? rows - 1 : 0;
        {
            QPainter painter(&image);
            QPen pen(Qt::white);
            pen.setWidth(1);
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            const QLine line(0, top, 1, top + dy);
            painter.drawLines(&line, 1);
        }
        int turn = rows;
        for (int k = 0; k < rows; ++k) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(dy < 0 ? top - k : top + k));
            const bool first = (row[0] & 0xffffff) != 0;
            const bool second = (row[1] & 0xffffff) != 0;
            if (first == second)
                return -1;
            if (second && turn == rows)
                turn = k;
            if (first && turn != rows)
                return -1;
        }
        return turn;
    }

    std::mutex mutex_;
    std::vector<int> turns_;
};

TStepColumns& StepColumns()
{
    static TStepColumns columns;
    return columns;
}

// The curve: with a one-pixel pen, lines across a row or down a column and
// lines one column wide inside the image are set straight into the image as
// the pen draws them; any other line is drawn by the painter.
void DrawCurve(QPainter& painter, TPixelRows& pixels, const std::vector<QLine>& lines)
{
    if (painter.pen().width() > 1 || !pixels.Usable()) {
        DrawLines(painter, lines);
        return;
    }
    const QRgb colour = painter.pen().color().rgb();
    for (const QLine& line : lines)
        if (!pixels.SetLine(line, colour) && !pixels.SetColumnStep(line, colour, StepColumns()))
            painter.drawLine(line);
}

// The glitch envelope: with a one-pixel pen its lines (columns and one-pixel
// steps) are set straight into the image, which is what the pen would draw
// at a fraction of the cost of drawing tall lines pixel by pixel.
void DrawEnvelope(QPainter& painter, TPixelRows& pixels, const std::vector<QLine>& lines)
{
    if (painter.pen().width() > 1 || !pixels.Usable()) {
        DrawLines(painter, lines);
        return;
    }
    pixels.SetColumns(lines, painter.pen().color().rgb(), [&painter](const QLine& line) { painter.drawLine(line); });
}

void DrawSlot(QPainter& painter, TPixelRows& pixels, const TCurveScene& scene, TCurveLines& lines, int slot)
{
    const TCurveSceneKey& key = scene.Key;
    const TSlotLines& slotLines = lines.Slot(scene, slot);
    painter.setPen(SlotPen(key, slot, key.LineWidth));
    DrawEnvelope(painter, pixels, slotLines.Envelope);
    painter.setPen(SlotPen(key, slot, CurveWidth(key, slot)));
    if (slotLines.Start)
        painter.drawEllipse(QRect(slotLines.Start->x() - 2, slotLines.Start->y() - 2, 4, 4));
    DrawCurve(painter, pixels, slotLines.Curve);
}

} // namespace

bool TCurveScene::IsDigital(int slot) const
{
    const TChannel* channel = Graph ? Graph->Channels[At(slot)] : nullptr;
    return channel && channel->IsDigital();
}

void PaintGrid(QImage& image, const TCurveSceneKey& key)
{
    const int w = std::max(key.View.W, 1);
    const int h = std::max(key.View.H, 1);
    if (image.width() != w || image.height() != h)
        image = QImage(w, h, QImage::Format_RGB32);
    image.fill(ColorRefToQColor(key.BackgroundColor));
    if (!key.ShowGrid || key.View.W <= 0 || key.View.H <= 0)
        return;
    QPainter painter(&image);
    QPen pen(ColorRefToQColor(key.GridColor));
    pen.setWidth(1);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    const int W = key.View.W;
    const int H = key.View.H;
    for (int i = 1; i <= 7; ++i)
        painter.drawLine(i * W / 8, 0, i * W / 8, H);
    for (int i = 1; i <= 5; ++i)
        painter.drawLine(0, i * H / 6, W, i * H / 6);
}

void PaintCurveImage(QImage& image, const TCurveScene& scene, TCurveLines& lines)
{
    PaintGrid(image, scene.Key);
    if (!scene.Graph || scene.Key.View.W <= 0 || scene.Key.View.H <= 0 || scene.Key.WaitingForTrigger)
        return;
    // The pixels are taken before the painter starts, so the image is not copied under it.
    TPixelRows pixels(image);
    QPainter painter(&image);
    const int slotCount = std::min(scene.Key.ChannelCount, GraphSlotCount);
    for (int slot = 0; slot < slotCount; ++slot)
        if (scene.Key.Checked[At(slot)])
            DrawSlot(painter, pixels, scene, lines, slot);
}

void PaintSampleSegment(QImage& image, const TCurveSceneKey& key, int slot, int64_t fromMs, int64_t toMs, float value,
                        float previous)
{
    if (slot < 0 || slot >= GraphSlotCount || !key.Checked[At(slot)] || image.isNull())
        return;
    QPainter painter(&image);
    painter.setPen(SlotPen(key, slot, CurveWidth(key, slot)));
    const TValueRange range = key.Ranges[At(slot)];
    painter.drawLine(static_cast<int>(key.View.TimeToPixel(fromMs)), key.View.ValueToPixel(range, previous),
                     static_cast<int>(key.View.TimeToPixel(toMs)), key.View.ValueToPixel(range, value));
}

} // namespace vexa
