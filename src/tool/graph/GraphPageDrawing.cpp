// The graph page's drawing: the curve scene, scales, labels, cursors, overlay and scroll bars.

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

// ---------------------------------------------------------------- drawing

TCurveScene TGraphPage::Scene() const
{
    // The key gathers every setting that shapes the curves; all ten slots are recorded whatever
    // the channel count.
    TCurveScene scene;
    TCurveSceneKey& key = scene.Key;
    key.View = Viewport();
    for (int slot = 0; slot < 10; ++slot) {
        key.Ranges[At(slot)] = Range(slot);
        key.Checked[At(slot)] = checkBoxes_[At(slot)]->isChecked();
    }
    key.Colors = graph_.ChannelColors;
    key.ChannelCount = graph_.ChannelCount;
    key.ActiveSlot = graph_.ActiveSlot;
    key.ShowGrid = graph_.ShowGrid;
    key.BackgroundColor = graph_.BackgroundColor;
    key.GridColor = graph_.GridColor;
    key.LineWidth = graph_.LineWidth;
    key.ActiveLineWidth = graph_.ActiveLineWidth;
    key.HasData = graph_.HasData;
    key.WaitingForTrigger = graph_.TriggerState == trsWaitForStart;
    key.GlitchDetect = glitchDetect_;
    key.XYMode = XYMode();
    key.XAxisSlot = XAxisSlot();
    key.Measuring = measuring_;
    // -1 while measuring, so the key of a running log never equals that of a finished one.
    key.FinishedLastIndex = measuring_ ? -1 : lastSampleIndex_;
    key.PlotGeneration = plotGeneration_;
    scene.Graph = &graph_;
    scene.LastIndex = lastSampleIndex_;
    return scene;
}

void TGraphPage::BuildPlotPoints()
{
    graph_.BuildPlotPoints(glitchDetect_);
    // Bumping the generation makes the next scene key differ from the previous one after points
    // are rebuilt.
    ++plotGeneration_;
}

void TGraphPage::SetUnitLabels(const QString& text) { lblAxisSort_->setText(text); }

void TGraphPage::DrawGridAndScales(int slot)
{
    // An invalid slot gives a default range.
    const TValueRange range = slot >= 0 && slot < 10 ? Range(slot) : TValueRange{};
    // Seven value labels at sixths of the range, computed in double; e.g. VMin 0 and VMax 12 give
    // 0, 2, 4, 6, 8, 10, 12.
    for (int k = 0; k <= 6; ++k) {
        const double value = k == 0   ? range.VMin
                             : k == 6 ? range.VMax
                                      : range.VMin + (static_cast<double>(range.VMax) - range.VMin) * k / 6;
        scaleLabels_[At(k)]->setText(ScaleValueText(value));
    }
    const double s = graph_.ViewStart / 1000.0;
    const double e = graph_.ViewEnd / 1000.0;
    // In time mode the seven x-axis value labels are hidden and the time labels show the view.
    if (!XYMode()) {
        for (int i = 1; i <= 7; ++i)
            scaleLabels_[At(6 + i)]->setVisible(false);
        lblTimeMin_->setText(SecondsToText(false, e, s));
        lblTimeMax_->setText(SecondsToText(true, 0, e));
        // The view span in ms over 8 divisions, in seconds; e.g. 8000 ms gives 1 s per division.
        const QString perDivision = SecondsToText(true, 0, (graph_.ViewEnd - graph_.ViewStart) / 8000.0);
        StatLabel("lblTimePerDivVal")->setText(perDivision);
        lblTimePerDivChanVal_->setText(perDivision);
        return;
    }
    const TValueRange axis = Range(XAxisSlot());
    // In X/Y mode the x labels mark eighths of the axis slot's range; e.g. 0 to 8 gives 1 through
    // 7.
    for (int i = 1; i <= 7; ++i) {
        QLabel* label = scaleLabels_[At(6 + i)];
        label->setText(ScaleValueText(axis.VMin + (static_cast<double>(axis.VMax) - axis.VMin) * i / 8));
        label->setVisible(true);
    }
    lblTimeMin_->setText(ScaleValueText(axis.VMin));
    lblTimeMax_->setText(ScaleValueText(axis.VMax));
    // Time per division has no meaning in X/Y mode, so zero is shown.
    StatLabel("lblTimePerDivVal")->setText(LocaleNumberText("0.0"));
    lblTimePerDivChanVal_->setText(LocaleNumberText("0.0"));
}

void TGraphPage::DrawGraph()
{
    // Any redraw clears the replay marker; ShowTimeMarker sets it again.
    timeMarkerX_ = -1;
    // A zero width means the graph has no size yet, so only the layer is repainted.
    if (width_ <= 0) {
        graphLayer_->update();
        return;
    }
    DrawGridAndScales(graph_.ActiveSlot);
    const bool hasChannels = graph_.ChannelCount > 0;
    if (!hasChannels) {
        // With no channels the active-channel swatch takes the button colour and the labels show
        // placeholders.
        QPalette palette = activeShape_->palette();
        palette.setColor(QPalette::Window, this->palette().color(QPalette::Button));
        activeShape_->setPalette(palette);
        activeChanLbl_->setText(QString::fromLatin1(NoChannelsText));
        activeChanLbl_->setToolTip({});
        SetUnitLabels(QStringLiteral("-"));
        lblValue_->clear();
    } else {
        vertTabSet_->update();
        // Clamps the active slot to the last array entry.
        const int active = std::min<int>(graph_.ActiveSlot, GraphSlotCount - 1);
        const TChannel* channel = graph_.Channels[At(active)];
        QPalette palette = activeShape_->palette();
        palette.setColor(QPalette::Window, ColorRefToQColor(graph_.ChannelColors[At(active)]));
        activeShape_->setPalette(palette);
        // An empty active slot keeps the previous labels.
        if (channel) {
            activeChanLbl_->setText(FitTextToWidth(QString::fromStdString(channel->GetDisplayName()),
                                                   QFontMetrics(activeChanLbl_->font()), activeChanLbl_->width()));
            activeChanLbl_->setToolTip(QString::fromStdString(channel->GetLocationText()));
            SetUnitLabels(QString::fromStdString(channel->GetUnit()));
            lblValue_->setText(QString::fromStdString(channel->GetValueText(LocaleDecimalSeparator())));
        }
    }
    // The cursors are placed before the statistics, which read the cursor times.
    PlaceCursors();
    btnLeftCursor_->setVisible(!XYMode());
    btnRightCursor_->setVisible(!XYMode());
    ShowStatistics();
    UpdateScrollBars();
    graphLayer_->update();
}

void TGraphPage::PlaceCursors()
{
    const TGraphViewport view = Viewport();
    const TCursorPlace left = PlaceCursor(view, graph_.LeftCursor);
    const TCursorPlace right = PlaceCursor(view, graph_.RightCursor);
    // The cursor columns are kept for dragging and for the overlay lines.
    cursorX_[0] = static_cast<int>(left.Column);
    cursorX_[1] = static_cast<int>(right.Column);
    btnLeftCursor_->setText(QString::fromLatin1(left.Caption));
    btnRightCursor_->setText(QString::fromLatin1(right.Caption));
    PlaceCursorButton(0);
    PlaceCursorButton(1);
}

void TGraphPage::PlaceCursorButton(int cursor)
{
    QPushButton* button = cursor == 0 ? btnLeftCursor_ : btnRightCursor_;
    // The column is clamped to one pixel either side of the graph.
    const int column = std::clamp(cursorX_[At(cursor)], -1, width_);
    // The cursor strip starts one button width left of the graph.
    button->move(column + CursorButtonWidth - CursorButtonWidth / 2, 1);
    ShowCursorHint(cursor);
}

QString TGraphPage::TimeText(int64_t timeMs) const
{
    // With a run or a log, the time is shown as a date and time: the start plus the time in days,
    // where integer division drops the milliseconds, e.g. 1999 ms counts as 1 s.
    if (measuring_ || graph_.HasData) {
        const TDateTime at = graph_.StartTime + static_cast<double>(timeMs / 1000) / 86400.0;
        return QStringLiteral("Time: ") + QString::fromStdString(TReportLocale().DateTimeText(at));
    }
    // Without a log, only the relative time can be shown.
    return QStringLiteral("Relative time: ") + SecondsToText(true, 0, timeMs / 1000.0);
}

void TGraphPage::ShowCursorHint(int cursor)
{
    QPushButton* button = cursor == 0 ? btnLeftCursor_ : btnRightCursor_;
    const QString hint = TimeText(cursor == 0 ? graph_.LeftCursor : graph_.RightCursor);
    button->setToolTip(hint);
    button->setStatusTip(hint);
}

void TGraphPage::PaintOverlay(QPainter& painter) const
{
    if (width_ <= 0 || height_ <= 0)
        return;
    painter.save();
    // Cursors, the replay marker and the band invert what lies under them.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.setPen(QPen(Qt::white, 1));
    if (!XYMode()) {
        // A cursor line is drawn only inside the graph; a cursor at or past an edge draws nothing.
        if (cursorX_[0] > 0)
            painter.drawLine(cursorX_[0], 0, cursorX_[0], height_);
        if (cursorX_[1] < width_)
            painter.drawLine(cursorX_[1], 0, cursorX_[1], height_);
    }
    if (timeMarkerX_ > 0 && timeMarkerX_ < width_) {
        const int x = static_cast<int>(timeMarkerX_);
        painter.drawLine(x, 0, x, height_);
    }
    if (banding_) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // normalized() lets the band be dragged in any direction.
        painter.drawRect(QRect(bandAnchor_, bandCurrent_).normalized());
    }
    // The state is restored before the tags, so they are drawn in normal mode.
    painter.restore();

    // Print tags: the slot number centred on its place.
    if (measuring_ || !graph_.HasData || graph_.ChannelCount <= 0 || XYMode())
        return;
    const TGraphViewport view = Viewport();
    const QFontMetrics metrics(painter.font());
    for (int slot = 0; slot < std::min(graph_.ChannelCount, GraphSlotCount); ++slot) {
        const TPrintTag& tag = printTags_[At(slot)];
        if (!tag.Present || !checkBoxes_[At(slot)]->isChecked())
            continue;
        // The tag time is in seconds; it becomes ms rounded half to even before mapping to a pixel
        // column.
        const int x = static_cast<int>(view.TimeToPixel(RoundHalfEven(static_cast<double>(tag.Time) * 1000.0)));
        const int y = view.ValueToPixel(Range(slot), tag.Value);
        const QString number = QString::number(slot + 1);
        painter.setPen(ColorRefToQColor(graph_.ChannelColors[At(slot)]));
        // The number is centred: half its advance to the left, and shifted so its vertical middle
        // sits on the point.
        painter.drawText(x - metrics.horizontalAdvance(number) / 2, y - metrics.height() / 2 + metrics.ascent(), number);
    }
}

void TGraphPage::UpdateScrollBars()
{
    // Without data every scroll bar is disabled and none is changed further.
    if (!graph_.HasData) {
        timeScrollBar_->setEnabled(false);
        valueXScrollBar_->setEnabled(false);
        valueScrollBar_->setEnabled(false);
        return;
    }
    const bool xy = XYMode();
    timeScrollBar_->setEnabled(!xy);
    timeScrollBar_->setVisible(!xy);
    valueXScrollBar_->setEnabled(xy);
    valueXScrollBar_->setVisible(xy);
    if (xy)
        valueXScrollBar_->raise();
    const int interval = SampleInterval > 0 ? SampleInterval : 1;
    // Position and length are in samples; e.g. a 10 ms interval and a view of 1000 to 1999 give
    // first 100 and length 100.
    const int first = graph_.ViewStart / interval;
    const int length = (graph_.ViewEnd - graph_.ViewStart + 1) / interval;
    // Blocks the bar's signals so setting its value does not feed back as a user scroll.
    const QSignalBlocker blocker(timeScrollBar_);
    // The maximum keeps the view inside the log; e.g. last index 999 and length 100 give 900.
    timeScrollBar_->setRange(0, std::max(0, lastSampleIndex_ - length + 1));
    timeScrollBar_->setPageStep(std::max(1, length));
    timeScrollBar_->setValue(first);
    valueScrollBar_->setEnabled(true);
}

void TGraphPage::ShowTimeMarker(int32_t sample)
{
    // The sample is turned into ms in 64 bits; only the overlay layer is repainted, since
    // DrawGraph would clear the marker.
    timeMarkerX_ = Viewport().TimeToPixel(static_cast<int64_t>(sample) * SampleInterval);
    graphLayer_->update();
}

void TGraphPage::DrawSampleSegment(int64_t fromMs, int64_t toMs, int slot, float value, float previous)
{
    graphLayer_->AddSampleSegment(slot, fromMs, toMs, value, previous);
}

} // namespace vexa
