// The graph page's mouse and scroll bars: cursor drags, the rubber band, picking a curve, scrolling.

#include "tool/graph/GraphPage.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/SecondsToText.h"
#include "desktop/TextShortening.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/Numbers.h"
#include "reports/ColorRef.h"
#include "reports/ReportLocale.h"
#include "tool/controls/HorzTabSet.h"
#include "tool/controls/VertTabSet.h"
#include "tool/graph/DefaultGraphScale.h"
#include "tool/graph/GraphBand.h"
#include "tool/graph/GraphCursorMoves.h"
#include "tool/graph/GraphLayer.h"
#include "tool/graph/GraphLogText.h"
#include "tool/graph/GraphNumberText.h"
#include "tool/graph/GraphPageParts.h"
#include "tool/graph/GraphScrolling.h"
#include "tool/graph/GraphStatistics.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vexa {

using namespace graphpage;

// ---------------------------------------------------------------- mouse

bool TGraphPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses, moves and releases are routed to the cursor buttons and the graph layer; every
    // other event takes the checks below.
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                       type == QEvent::MouseButtonRelease;
    // Cursor button 0 is the left one and 1 the right. Returning false lets the button go on to
    // handle the same event itself.
    if (mouse && (watched == btnLeftCursor_ || watched == btnRightCursor_)) {
        CursorButtonMouse(watched == btnLeftCursor_ ? 0 : 1, static_cast<QMouseEvent*>(event));
        return false;
    }
    // The three mouse types are the only ones let in here, so the final else is always a release.
    if (mouse && watched == graphLayer_) {
        auto* mouseEvent = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress)
            LayerMousePress(mouseEvent);
        else if (type == QEvent::MouseMove)
            LayerMouseMove(mouseEvent);
        else
            LayerMouseRelease(mouseEvent);
        return false;
    }
    // A press on one of the ten channel check boxes with only the right button held and no
    // modifier asks to edit that slot's channel. That happens only when OnEditChannel is set and a
    // channel is loaded. Returning true keeps the press from toggling the box.
    if (type == QEvent::MouseButtonPress) {
        for (int slot = 0; slot < 10; ++slot) {
            if (watched != checkBoxes_[At(slot)])
                continue;
            auto* mouseEvent = static_cast<QMouseEvent*>(event);
            if (mouseEvent->buttons() == Qt::RightButton && mouseEvent->modifiers() == Qt::NoModifier &&
                OnEditChannel && graph_.ChannelCount > 0) {
                OnEditChannel(slot);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The text goes in as tooltip and status tip, and the status tip event is also sent at once, so a
// status bar that receives it can show the new text during a move, not only when the pointer
// enters the layer.
void TGraphPage::ShowHint(const QString& text)
{
    graphLayer_->setToolTip(text);
    graphLayer_->setStatusTip(text);
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(graphLayer_, &tip);
}

void TGraphPage::LayerMousePress(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Only Shift, Ctrl and Alt count, so other modifier flags do not stop the exact matches below.
    const Qt::KeyboardModifiers keys = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool leftOnly = event->buttons() == Qt::LeftButton;
    // A plain left press starts a band only with data and no band running. A Shift+left press
    // always starts one, even without data.
    if ((graph_.HasData && !banding_ && leftOnly && keys == Qt::NoModifier) || (leftOnly && keys == Qt::ShiftModifier)) {
        banding_ = true;
        bandAnchor_ = bandCurrent_ = at;
        return;
    }
    // Ctrl+left sets the active curve's print tag at the clicked column, only in time mode and
    // with channels loaded.
    if (leftOnly && keys == Qt::ControlModifier && graph_.HasData && !banding_ && !XYMode() &&
        graph_.ChannelCount > 0) {
        // Ctrl+click tags the active curve at this column.
        const int active = std::min<int>(graph_.ActiveSlot, GraphSlotCount - 1);
        const TSingleList& values = graph_.PlotValues[At(active)];
        TPrintTag& tag = printTags_[At(active)];
        tag.Present = true;
        // The pixel's time is in milliseconds and the tag keeps seconds: 2500 becomes 2.5.
        tag.Time = static_cast<float>(static_cast<double>(Viewport().PixelToTime(at.x())) / 1000.0);
        // The plot values hold one value per pixel column, so x is the index; a column outside
        // them tags 0.
        tag.Value = at.x() >= 0 && at.x() < values.Count() ? values.Data()[at.x()] : 0.0f;
        DrawGraph();
    }
}

void TGraphPage::LayerMouseMove(QMouseEvent* event)
{
    // x is clamped to the plot's width, so a drag past either side ends the band at the edge; y is
    // not clamped.
    const int x = std::clamp(static_cast<int>(event->position().x()), 0, width_);
    const int y = static_cast<int>(event->position().y());
    const TGraphViewport view = Viewport();
    const int active = std::min<int>(graph_.ActiveSlot, GraphSlotCount - 1);
    const TValueRange range = Range(active);
    const QString unit = lblAxisSort_->text();
    const auto number = [](double value) { return LocaleFixedText(value, 2); };
    if (banding_) {
        // With Shift the band covers the whole height: the anchor moves to the top and the corner
        // to the bottom, so only the time span is chosen.
        if (event->modifiers().testFlag(Qt::ShiftModifier)) {
            bandAnchor_.setY(0);
            bandCurrent_ = QPoint(x, height_);
        } else {
            bandCurrent_ = QPoint(x, y);
        }
        // The band's height in the active slot's value units is the difference between the values
        // at its two corner rows.
        const double height = static_cast<double>(view.PixelToValue(range, bandCurrent_.y())) -
                              view.PixelToValue(range, bandAnchor_.y());
        if (XYMode()) {
            const TValueRange axis = Range(XAxisSlot());
            const double width = static_cast<double>(view.PixelToXValue(axis, bandCurrent_.x())) -
                                 view.PixelToXValue(axis, bandAnchor_.x());
            ShowHint(QStringLiteral("Width: %1 ; Height: %2 %3").arg(number(width), number(height), unit));
        } else {
            // The pixel times are in milliseconds, and SecondsToText is given seconds.
            const double span = static_cast<double>(view.PixelToTime(bandCurrent_.x()) - view.PixelToTime(bandAnchor_.x()));
            ShowHint(QStringLiteral("Width: %1; Height: %2 %3")
                         .arg(SecondsToText(true, 0, span / 1000.0), number(height), unit));
        }
        // The layer is repainted so the band follows the pointer.
        graphLayer_->update();
        return;
    }
    const double value = view.PixelToValue(range, y);
    // With data, or while measuring, the hint shows the absolute time or the x value; otherwise it
    // shows time relative to the left edge.
    if (measuring_ || graph_.HasData) {
        if (XYMode()) {
            ShowHint(QStringLiteral("Value X: %1; Value Y: %2 %3")
                         .arg(number(view.PixelToXValue(Range(XAxisSlot()), x)), number(value), unit));
        } else {
            // TDateTime counts days, so seconds are divided by 86400: an offset of 43200 s adds
            // half a day.
            const TDateTime at = graph_.StartTime + static_cast<double>(view.PixelToTime(x) / 1000) / 86400.0;
            ShowHint(QStringLiteral("Time: %1; Value: %2 %3")
                         .arg(QString::fromStdString(TReportLocale().DateTimeText(at)), number(value), unit));
        }
        return;
    }
    ShowHint(QStringLiteral("Relative time: %1; Value: %2 %3")
                 .arg(SecondsToText(true, 0, view.PixelToTime(x) / 1000.0), number(value), unit));
}

void TGraphPage::LayerMouseRelease(QMouseEvent*)
{
    // A release without a band running does nothing; otherwise the band ends and the layer is
    // repainted without it.
    if (!banding_)
        return;
    banding_ = false;
    graphLayer_->update();
    // Normalized so left <= right and top <= bottom, whichever way the drag went.
    const QRect band = QRect(bandAnchor_, bandCurrent_).normalized();
    const int bandWidth = std::abs(bandCurrent_.x() - bandAnchor_.x());
    const int bandHeight = std::abs(bandCurrent_.y() - bandAnchor_.y());
    // BandAction decides from the drag's size whether it picks a curve, does nothing or zooms.
    switch (BandAction(bandWidth, bandHeight)) {
    case TBandAction::Pick:
        PickCurve(bandCurrent_);
        break;
    case TBandAction::Nothing:
        break;
    case TBandAction::Zoom:
        // A Shift band drawn without data is dropped here.
        if (graph_.HasData)
            ZoomToBand(band);
        break;
    }
}

void TGraphPage::PickCurve(QPoint at)
{
    // Picking is off without data and while measuring.
    if (!graph_.HasData || measuring_)
        return;
    const TGraphViewport view = Viewport();
    const bool xy = XYMode();
    const int axis = XAxisSlot();
    const int slotCount = std::min(graph_.ChannelCount, GraphSlotCount);
    // Only the columns that both the plot and the point lists hold can be hit.
    const int points = std::min(width_, PlotPointCount);
    // NearestCurve asks the lambda for the pixel span (top to bottom) that each slot's curve
    // covers at a column; false leaves that slot out there. A negative result means no curve was
    // near.
    const int found = NearestCurve(at.x(), at.y(), width_, height_, slotCount,
                                   [&](int slot, int column, int& top, int& bottom) {
        const TSingleList& values = graph_.PlotValues[At(slot)];
        // Unchecked (hidden) curves, columns past the points and curves with too few values cannot
        // be picked.
        if (!checkBoxes_[At(slot)]->isChecked() || column >= points || values.Count() < points)
            return false;
        const TValueRange range = Range(slot);
        if (xy) {
            // In x/y mode the curve is picked at its points.
            if (slot == axis)
                return false;
            const TSingleList& xs = graph_.PlotValues[At(axis)];
            // A point counts only at the column whose x value lands exactly on the clicked pixel
            // column.
            if (xs.Count() < points || view.XValueToPixel(Range(axis), xs.Data()[column]) != at.x())
                return false;
            top = bottom = view.ValueToPixel(range, values.Data()[column]);
            return true;
        }
        top = bottom = view.ValueToPixel(range, values.Data()[column]);
        // In time mode the span reaches back to the previous column, so a steep edge drawn as a
        // vertical line is hit along its whole length: rows 40 and 90 give a span of 40 to 90.
        if (column > 0) {
            const int previous = view.ValueToPixel(range, values.Data()[column - 1]);
            top = std::min(top, previous);
            bottom = std::max(bottom, previous);
        }
        // With glitch detection the span also covers that column's min and max envelope.
        if (glitchDetect_ && graph_.PlotMin[At(slot)].Count() >= points && graph_.PlotMax[At(slot)].Count() >= points) {
            const int lo = view.ValueToPixel(range, graph_.PlotMin[At(slot)].Data()[column]);
            const int hi = view.ValueToPixel(range, graph_.PlotMax[At(slot)].Data()[column]);
            top = std::min({top, lo, hi});
            bottom = std::max({bottom, lo, hi});
        }
        return true;
    });
    if (found < 0)
        return;
    // Curves of one colour count as the last slot of that colour.
    int slot = found;
    // The loop keeps the highest slot of the found colour: if slots 2 and 5 share a colour and 2
    // was found, slot 5 becomes active.
    for (int other = 0; other < slotCount; ++other)
        if (graph_.ChannelColors[At(other)] == graph_.ChannelColors[At(found)])
            slot = other;
    // The tab changes only when the slot is not already active.
    if (slot != graph_.ActiveSlot)
        SetActiveTab(slot);
}

void TGraphPage::ZoomToBand(QRect band)
{
    const TGraphViewport view = Viewport();
    const bool xy = XYMode();
    const int axis = XAxisSlot();
    // Each slot's view range becomes the values under the band's edges. The bottom row gives the
    // minimum because the maximum is drawn at the top.
    for (int slot = 0; slot < std::min(graph_.ChannelCount, GraphSlotCount); ++slot) {
        const TValueRange range = Range(slot);
        if (xy && slot == axis) {
            ViewMin[At(slot)] = view.PixelToXValue(range, band.left());
            ViewMax[At(slot)] = view.PixelToXValue(range, band.right());
        } else {
            ViewMin[At(slot)] = view.PixelToValue(range, band.bottom());
            ViewMax[At(slot)] = view.PixelToValue(range, band.top());
        }
    }
    if (!xy) {
        // In time mode the band's columns also set the time window, which BandZoomWindow keeps
        // within the last sample's time.
        const TTimeWindow window =
            BandZoomWindow(view, band.left(), band.right(), static_cast<int64_t>(SampleInterval) * lastSampleIndex_);
        graph_.ViewStart = static_cast<int32_t>(window.Start);
        graph_.ViewEnd = static_cast<int32_t>(window.End);
    }
    // The plot points are rebuilt before drawing because the window and ranges just changed.
    zoomed_ = true;
    BuildPlotPoints();
    DrawGraph();
}

// ---------------------------------------------------------------- scroll bars

void TGraphPage::TimeScrollAction(int action)
{
    // No data, or a code that moves nothing (nullopt), leaves the window and bar as they are.
    if (!graph_.HasData)
        return;
    const std::optional<TTimeWindow> window =
        ScrollTimeWindow({graph_.ViewStart, graph_.ViewEnd}, SampleInterval, lastSampleIndex_, ScrollCodeOf(action),
                         timeScrollBar_->sliderPosition());
    if (!window)
        return;
    graph_.ViewStart = static_cast<int32_t>(window->Start);
    graph_.ViewEnd = static_cast<int32_t>(window->End);
    const int interval = SampleInterval > 0 ? SampleInterval : 1;
    // The bar counts whole samples, the same unit ScrollTimeWindow reads for Track: a start of
    // 5000 ms at a 10 ms interval puts the slider at 500.
    timeScrollBar_->setSliderPosition(static_cast<int>(window->Start / interval));
    BuildPlotPoints();
    DrawGraph();
}

void TGraphPage::ValueScrollAction(int action)
{
    // A negative action stands for the end of a drag.
    const bool ended = action < 0;
    const TScrollCode code = ended ? TScrollCode::EndScroll : ScrollCodeOf(action);
    const int position = valueScrollBar_->sliderPosition();
    const int slotCount = std::min(graph_.ChannelCount, GraphSlotCount);
    int scaleKept = -1;
    // Ctrl is read from the keyboard as it is now, not from an event.
    if (CtrlHeldNow()) {
        // Only the active curve moves, and its channel keeps the new scale.
        const int active = std::min<int>(graph_.ActiveSlot, GraphSlotCount - 1);
        const double shift = ValueScrollShift(code, true, static_cast<double>(ViewMax[At(active)]) - ViewMin[At(active)],
                                              valueBarLast_, position);
        ViewMin[At(active)] = static_cast<float>(ViewMin[At(active)] + shift);
        ViewMax[At(active)] = static_cast<float>(ViewMax[At(active)] + shift);
        // The new range is written to the slot's channel only when one is loaded there.
        if (active < slotCount && graph_.Channels[At(active)]) {
            graph_.Channels[At(active)]->GraphMin = ViewMin[At(active)];
            graph_.Channels[At(active)]->GraphMax = ViewMax[At(active)];
            // The callback is called only when the range actually moved.
            scaleKept = shift != 0 ? active : -1;
        }
    } else {
        for (int slot = 0; slot < slotCount; ++slot) {
            // In x/y mode the x-axis slot is left to the horizontal bar.
            if (XYMode() && slot == XAxisSlot())
                continue;
            const double shift = ValueScrollShift(code, false, static_cast<double>(ViewMax[At(slot)]) - ViewMin[At(slot)],
                                                  valueBarLast_, position);
            ViewMin[At(slot)] = static_cast<float>(ViewMin[At(slot)] + shift);
            ViewMax[At(slot)] = static_cast<float>(ViewMax[At(slot)] + shift);
        }
    }
    // Steps and the end of a drag put the bar back in its middle.
    if (code != TScrollCode::Track) {
        if (ended)
            valueScrollBar_->setValue(ValueBarRest);
        else
            valueScrollBar_->setSliderPosition(ValueBarRest);
        valueBarLast_ = ValueBarRest;
    } else {
        // During a drag the last position is kept, so the next step moves by the difference: from
        // 50 to 53 gives three track steps.
        valueBarLast_ = position;
    }
    DrawGraph();
    // The channel is reported after the graph is redrawn with its new range.
    if (scaleKept >= 0 && OnChannelScaleKept)
        OnChannelScaleKept(scaleKept);
}

void TGraphPage::ValueXScrollAction(int action)
{
    const bool ended = action < 0;
    const TScrollCode code = ended ? TScrollCode::EndScroll : ScrollCodeOf(action);
    const int position = valueXScrollBar_->sliderPosition();
    // The horizontal bar moves only the x-axis slot's range, always along the bar, and writes
    // nothing back to a channel.
    const int axis = XAxisSlot();
    const double shift =
        ValueScrollShift(code, true, static_cast<double>(ViewMax[At(axis)]) - ViewMin[At(axis)], valueXBarLast_, position);
    ViewMin[At(axis)] = static_cast<float>(ViewMin[At(axis)] + shift);
    ViewMax[At(axis)] = static_cast<float>(ViewMax[At(axis)] + shift);
    if (code != TScrollCode::Track) {
        if (ended)
            valueXScrollBar_->setValue(ValueBarRest);
        else
            valueXScrollBar_->setSliderPosition(ValueBarRest);
        valueXBarLast_ = ValueBarRest;
    } else {
        valueXBarLast_ = position;
    }
    DrawGraph();
}

} // namespace vexa
