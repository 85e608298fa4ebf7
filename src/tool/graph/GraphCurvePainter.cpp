#include "tool/graph/GraphCurvePainter.h"

#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "reports/ColorRef.h"

#include <QPainter>
#include <QPen>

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

class TCurveDrawer {
public:
    TCurveDrawer(QPainter& painter, const TCurveScene& scene)
        : painter_(painter), scene_(scene), key_(scene.Key), graph_(*scene.Graph)
    {
    }

    void Draw()
    {
        const int slotCount = std::min(key_.ChannelCount, GraphSlotCount);
        const int points = std::min<int>(key_.View.W, PlotPointCount);
        for (int slot = 0; slot < slotCount; ++slot) {
            if (key_.HasData && key_.GlitchDetect && !key_.XYMode && key_.Checked[At(slot)])
                DrawEnvelope(slot, points);
            if (!key_.Checked[At(slot)] || scene_.LastIndex <= 1)
                continue;
            painter_.setPen(SlotPen(key_, slot, CurveWidth(key_, slot)));
            if (key_.Measuring)
                DrawLive(slot);
            else if (key_.HasData && key_.XYMode)
                DrawXY(slot, points);
            else if (key_.HasData)
                DrawTime(slot, points);
        }
    }

private:
    int Y(int slot, float value) const { return key_.View.ValueToPixel(key_.Ranges[At(slot)], value); }

    bool HasPoints(const TSingleList& list, int points) const { return points > 0 && list.Count() >= points; }

    void DrawEnvelope(int slot, int points)
    {
        const TSingleList& mins = graph_.PlotMin[At(slot)];
        const TSingleList& maxs = graph_.PlotMax[At(slot)];
        if (!HasPoints(mins, points) || !HasPoints(maxs, points))
            return;
        painter_.setPen(SlotPen(key_, slot, key_.LineWidth));
        for (int x = 1; x < points; ++x) {
            const float lo = mins.Data()[x];
            const float hi = maxs.Data()[x];
            if (lo == hi) {
                const int y = Y(slot, lo);
                painter_.drawLine(x, y, x + 1, y);
            } else {
                painter_.drawLine(x, Y(slot, lo), x, Y(slot, hi));
            }
        }
    }

    void DrawLive(int slot)
    {
        const int interval = SampleInterval;
        if (interval <= 0)
            return;
        const TSingleList& samples = graph_.Samples[At(slot)];
        const int64_t last = std::min<int64_t>(scene_.LastIndex, samples.Count() - 1);
        const int64_t first = (static_cast<int64_t>(interval) * scene_.LastIndex / GraphPageMs * GraphPageMs) / interval;
        if (first > last)
            return;
        QPoint from(static_cast<int>(key_.View.TimeToPixel(first * interval)), Y(slot, samples.Data()[first]));
        for (int64_t k = first + 1; k <= last; ++k) {
            const QPoint to(static_cast<int>(key_.View.TimeToPixel(k * interval)), Y(slot, samples.Data()[k]));
            painter_.drawLine(from, to);
            from = to;
        }
    }

    void DrawXY(int slot, int points)
    {
        const int axis = key_.XAxisSlot;
        if (slot == axis || axis < 0 || axis >= GraphSlotCount)
            return;
        const TSingleList& ys = graph_.PlotValues[At(slot)];
        const TSingleList& xs = graph_.PlotValues[At(axis)];
        if (!HasPoints(ys, points) || !HasPoints(xs, points))
            return;
        const TValueRange axisRange = key_.Ranges[At(axis)];
        const auto point = [&](int l) {
            return QPoint(key_.View.XValueToPixel(axisRange, xs.Data()[l]), Y(slot, ys.Data()[l]));
        };
        QPoint from = point(0);
        painter_.drawEllipse(QRect(from.x() - 2, from.y() - 2, 4, 4));
        for (int l = 1; l < points; ++l) {
            if (ys.Data()[l] == ys.Data()[l - 1] && xs.Data()[l] == xs.Data()[l - 1])
                continue;
            const QPoint to = point(l);
            painter_.drawLine(from, to);
            from = to;
        }
    }

    void DrawTime(int slot, int points)
    {
        const TSingleList& values = graph_.PlotValues[At(slot)];
        if (!HasPoints(values, points))
            return;
        const float* v = values.Data();
        QPoint from(0, Y(slot, v[0]));
        const bool digital = scene_.IsDigital(slot);
        for (int e = 1; e < points; ++e) {
            const int y = Y(slot, v[e]);
            if (digital && v[e] != v[e - 1]) {
                // A square step: up or down at the old column, then flat.
                const QPoint corner(e - 1, y);
                painter_.drawLine(from, corner);
                from = corner;
            }
            const QPoint to(e, y);
            painter_.drawLine(from, to);
            from = to;
        }
    }

    QPainter& painter_;
    const TCurveScene& scene_;
    const TCurveSceneKey& key_;
    const TGraphInfo& graph_;
};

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

void PaintCurveImage(QImage& image, const TCurveScene& scene)
{
    PaintGrid(image, scene.Key);
    if (!scene.Graph || scene.Key.View.W <= 0 || scene.Key.View.H <= 0 || scene.Key.WaitingForTrigger)
        return;
    QPainter painter(&image);
    TCurveDrawer(painter, scene).Draw();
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
