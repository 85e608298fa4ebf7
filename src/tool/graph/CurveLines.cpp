/*
 * Builds each slot's envelope and curve lines in graph pixels and keeps them per slot.
 * SlotLinesKey gathers from the scene everything the lines depend on. TSlotLinesMaker reads the
 * slot's plot or sample lists and adds the envelope, then one curve: the live page first, else
 * x/y, else time. TCurveLines::Slot compares a fresh key with the kept one and calls the maker
 * only when they differ or while measuring.
 */
#include "tool/graph/CurveLines.h"

#include "model/Channel.h"
#include "model/GraphInfo.h"

#include <algorithm>

namespace vexa {

namespace {

size_t At(int slot) { return static_cast<size_t>(slot); }

// A zero or negative point count counts as empty, so the makers never index into a list that has
// no points.
bool HasPoints(const TSingleList& list, int points) { return points > 0 && list.Count() >= points; }

// Lines joined end to start, as a pen drawing from point to point.
class TPenTrack {
public:
    // Keeps a reference to the vector, so it must not outlive it. The pen starts at QPoint(0, 0),
    // so MoveTo should come before the first LineTo.
    explicit TPenTrack(std::vector<QLine>& lines) : lines_(lines) {}
    void MoveTo(QPoint at) { pen_ = at; }
    void LineTo(QPoint to)
    {
        lines_.emplace_back(pen_, to);
        pen_ = to;
    }

private:
    std::vector<QLine>& lines_;
    QPoint pen_;
};

class TSlotLinesMaker {
public:
    TSlotLinesMaker(const TCurveScene& scene, int slot)
        : key_(SlotLinesKey(scene, slot)), graph_(*scene.Graph), slot_(slot)
    {
    }

    // The envelope does not depend on LastIndex, so a log with one sample still gets it. Measuring
    // is checked before x/y and time. Make moves lines_ out, so call it only once per maker.
    TSlotLines Make()
    {
        if (key_.Envelope)
            MakeEnvelope();
        if (key_.LastIndex <= 1)
            return std::move(lines_);
        if (key_.Measuring)
            MakeLive();
        else if (key_.HasData && key_.XYMode)
            MakeXY();
        else if (key_.HasData)
            MakeTime();
        return std::move(lines_);
    }

private:
    int Y(float value) const { return key_.View.ValueToPixel(key_.Range, value); }

    void MakeEnvelope()
    {
        const TSingleList& mins = graph_.PlotMin[At(slot_)];
        const TSingleList& maxs = graph_.PlotMax[At(slot_)];
        if (!HasPoints(mins, key_.Points) || !HasPoints(maxs, key_.Points))
            return;
        const float* lows = mins.Data();
        const float* highs = maxs.Data();
        lines_.Envelope.reserve(static_cast<size_t>(key_.Points));
        // Column 0 gets no envelope line. When a column's minimum equals its maximum, it gets a
        // one-pixel flat line so it still shows: lows[5] == highs[5] gives (5, y)-(6, y).
        for (int x = 1; x < key_.Points; ++x) {
            if (lows[x] == highs[x]) {
                const int y = Y(lows[x]);
                lines_.Envelope.emplace_back(x, y, x + 1, y);
            } else {
                lines_.Envelope.emplace_back(x, Y(lows[x]), x, Y(highs[x]));
            }
        }
    }

    void MakeLive()
    {
        const int interval = SampleInterval;
        if (interval <= 0)
            return;
        const TSingleList& samples = graph_.Samples[At(slot_)];
        // Clamped to the last stored sample, so a LastIndex ahead of the list never reads past it.
        const int64_t last = std::min<int64_t>(key_.LastIndex, samples.Count() - 1);
        // Rounds the time of LastIndex down to a whole page and turns it back into an index. With
        // a 10 ms interval and a 20000 ms page, LastIndex 2500 (25000 ms) gives 20000 ms, so first
        // is 2000.
        const int64_t first = (static_cast<int64_t>(interval) * key_.LastIndex / GraphPageMs * GraphPageMs) / interval;
        if (first > last)
            return;
        const auto point = [&](int64_t k) {
            return QPoint(static_cast<int>(key_.View.TimeToPixel(k * interval)), Y(samples.Data()[k]));
        };
        TPenTrack pen(lines_.Curve);
        pen.MoveTo(point(first));
        for (int64_t k = first + 1; k <= last; ++k)
            pen.LineTo(point(k));
    }

    void MakeXY()
    {
        const int axis = key_.XAxisSlot;
        // A slot is not drawn against itself. An axis slot outside 0 .. GraphSlotCount - 1 gives
        // no curve.
        if (slot_ == axis || axis < 0 || axis >= GraphSlotCount)
            return;
        const TSingleList& ys = graph_.PlotValues[At(slot_)];
        const TSingleList& xs = graph_.PlotValues[At(axis)];
        if (!HasPoints(ys, key_.Points) || !HasPoints(xs, key_.Points))
            return;
        const auto point = [&](int l) {
            return QPoint(key_.View.XValueToPixel(key_.AxisRange, xs.Data()[l]), Y(ys.Data()[l]));
        };
        lines_.Start = point(0);
        TPenTrack pen(lines_.Curve);
        pen.MoveTo(*lines_.Start);
        // A point equal to the one before is skipped, so no zero-length lines are added.
        for (int l = 1; l < key_.Points; ++l) {
            if (ys.Data()[l] == ys.Data()[l - 1] && xs.Data()[l] == xs.Data()[l - 1])
                continue;
            pen.LineTo(point(l));
        }
    }

    void MakeTime()
    {
        const TSingleList& values = graph_.PlotValues[At(slot_)];
        if (!HasPoints(values, key_.Points))
            return;
        const float* v = values.Data();
        // A digital change adds two lines per point, hence the doubled reserve.
        lines_.Curve.reserve(static_cast<size_t>(key_.Points) * (key_.Digital ? 2 : 1));
        TPenTrack pen(lines_.Curve);
        // One plot point per column, starting at column 0. With v = [0, 1] mapped to rows 100 and
        // 50, a digital slot gets (0,100)-(0,50) and then (0,50)-(1,50).
        pen.MoveTo(QPoint(0, Y(v[0])));
        for (int e = 1; e < key_.Points; ++e) {
            const int y = Y(v[e]);
            // A digital change is a square step: up or down at the old column, then flat.
            if (key_.Digital && v[e] != v[e - 1])
                pen.LineTo(QPoint(e - 1, y));
            pen.LineTo(QPoint(e, y));
        }
    }

    TSlotLinesKey key_;
    const TGraphInfo& graph_;
    int slot_;
    TSlotLines lines_;
};

} // namespace

TSlotLinesKey SlotLinesKey(const TCurveScene& scene, int slot)
{
    const TCurveSceneKey& scene_key = scene.Key;
    TSlotLinesKey key;
    key.View = scene_key.View;
    key.Range = scene_key.Ranges[At(slot)];
    // Never more points than columns, nor more than the plot lists hold.
    key.Points = std::min<int>(scene_key.View.W, PlotPointCount);
    key.LastIndex = scene.LastIndex;
    key.PlotGeneration = scene_key.PlotGeneration;
    key.HasData = scene_key.HasData;
    key.Measuring = scene_key.Measuring;
    key.Envelope = scene_key.HasData && scene_key.GlitchDetect && !scene_key.XYMode;
    key.XYMode = scene_key.XYMode;
    // Outside x/y mode the axis fields keep their defaults, so changing the axis slot does not
    // change the key and the lines are not made again.
    if (scene_key.XYMode) {
        key.XAxisSlot = scene_key.XAxisSlot;
        if (scene_key.XAxisSlot >= 0 && scene_key.XAxisSlot < GraphSlotCount)
            key.AxisRange = scene_key.Ranges[At(scene_key.XAxisSlot)];
    }
    key.Digital = scene.IsDigital(slot);
    return key;
}

TSlotLines MakeSlotLines(const TCurveScene& scene, int slot) { return TSlotLinesMaker(scene, slot).Make(); }

// slot indexes kept_, which holds 10 entries. The defaulted == compares every field, so a new
// PlotGeneration also forces a rebuild. Every rebuild, including each one while measuring, adds to
// builds_.
const TSlotLines& TCurveLines::Slot(const TCurveScene& scene, int slot)
{
    TKept& kept = kept_[At(slot)];
    const TSlotLinesKey key = SlotLinesKey(scene, slot);
    // Live curves grow with every sample and are made again each time.
    if (key.Measuring || !kept.Key || *kept.Key != key) {
        kept.Lines = MakeSlotLines(scene, slot);
        kept.Key = key;
        ++builds_;
    }
    return kept.Lines;
}

} // namespace vexa
