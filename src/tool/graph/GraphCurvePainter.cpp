#include "tool/graph/GraphCurvePainter.h"

#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "reports/ColorRef.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <vector>

namespace vexa {

namespace {

size_t At(int slot) { return static_cast<size_t>(slot); }

QPen SlotPen(const TCurveSceneKey& key, int slot, int width)
{
    return CurvePen(ColorRefToQColor(key.Colors[At(slot)]), width);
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

void DrawSlot(QPainter& painter, const TCurveScene& scene, TCurveLines& lines, int slot)
{
    const TCurveSceneKey& key = scene.Key;
    const TSlotLines& slotLines = lines.Slot(scene, slot);
    painter.setPen(SlotPen(key, slot, key.LineWidth));
    DrawLines(painter, slotLines.Envelope);
    painter.setPen(SlotPen(key, slot, CurveWidth(key, slot)));
    if (slotLines.Start)
        painter.drawEllipse(QRect(slotLines.Start->x() - 2, slotLines.Start->y() - 2, 4, 4));
    DrawLines(painter, slotLines.Curve);
}

// A slot's envelope and curve as runs down the columns. Both are in the
// slot's colour, so the runs of one slot may be painted in any order; the
// slots' runs follow each other as the slots are drawn.
void AddSlotRuns(TCurveDrawing& drawing, const TCurveScene& scene, int slot)
{
    const TCurveSceneKey& key = scene.Key;
    const TSlotLines& slotLines = drawing.Lines.Slot(scene, slot);
    const QRgb colour = ColorRefToQColor(key.Colors[At(slot)]).rgb();
    for (const QLine& line : slotLines.Envelope)
        drawing.Pixels.Add(line, key.LineWidth, colour, drawing.Runs);
    const int width = CurveWidth(key, slot);
    for (const QLine& line : slotLines.Curve)
        drawing.Pixels.Add(line, width, colour, drawing.Runs);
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

void PaintCurveImage(QImage& image, const TCurveScene& scene, TCurveDrawing& drawing)
{
    PaintGrid(image, scene.Key);
    if (!scene.Graph || scene.Key.View.W <= 0 || scene.Key.View.H <= 0 || scene.Key.WaitingForTrigger)
        return;
    const int slotCount = std::min(scene.Key.ChannelCount, GraphSlotCount);
    if (scene.Key.XYMode || scene.Key.Measuring) {
        // Curves across the graph in any direction, and the few lines of a
        // live page: the painter draws them.
        QPainter painter(&image);
        for (int slot = 0; slot < slotCount; ++slot)
            if (scene.Key.Checked[At(slot)])
                DrawSlot(painter, scene, drawing.Lines, slot);
        return;
    }
    drawing.Runs.Reset(image.width(), image.height());
    drawing.Pixels.Begin(image.width(), image.height());
    for (int slot = 0; slot < slotCount; ++slot)
        if (scene.Key.Checked[At(slot)])
            AddSlotRuns(drawing, scene, slot);
    drawing.Pixels.End();
    drawing.Runs.PaintInto(image);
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
