// The graph page's commands: reset, opened and measured logs, copy, cursors, statistics, zoom and print tags.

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

// ---------------------------------------------------------------- log commands

void TGraphPage::ResetGraphView()
{
    // -1 means no sample has been logged.
    lastSampleIndex_ = -1;
    RestoreChannelScales();
    cbXYmode_->setChecked(false);
    gbXY_->setEnabled(false);
    timeScrollBar_->setEnabled(false);
    valueScrollBar_->setEnabled(false);
    valueXScrollBar_->setEnabled(false);
    // The log is cleared only after its controls are disabled, and the redraw then shows the empty
    // state.
    graph_.Clear();
    DrawGraph();
}

void TGraphPage::ShowOpenedLog()
{
    // Guards the division against a zero or negative interval.
    const int interval = SampleInterval > 0 ? SampleInterval : 1;
    // The view of a log read spans all its samples, so its end is the time of
    // the last sample: the time bar, the zoom-out, the statistics and the
    // copied text reach that sample, as they did when the log was measured.
    lastSampleIndex_ = graph_.ViewEnd / interval;
    zoomed_ = false;
    // Channels are filled before the plot points are built, so points follow any slot reorder that
    // the fill makes.
    FillGraphChannels();
    BuildPlotPoints();
    LayoutGraph();
    UpdateStatistics();
    RemovePrintTags();
    DrawGraph();
}

void TGraphPage::GraphMeasuringStarted()
{
    // Set before ShowStatistics so the statistic labels are cleared during the run.
    measuring_ = true;
    zoomed_ = false;
    ShowStatistics();
    ResetGraphView();
}

void TGraphPage::SampleAdded(bool viewMoved)
{
    // Curves are redrawn only when the view moved; the value label is updated for every sample.
    if (viewMoved)
        DrawGraph();
    const int active = graph_.ActiveSlot;
    // The check against GraphSlotCount keeps the channel lookup inside the array.
    const TChannel* channel = active < GraphSlotCount ? graph_.Channels[At(active)] : nullptr;
    if (channel && graph_.ChannelCount > 0)
        lblValue_->setText(QString::fromStdString(channel->GetValueText(LocaleDecimalSeparator())));
}

bool TGraphPage::GraphMeasuringStopped()
{
    measuring_ = false;
    // A run is kept only when its last sample index is at least 20; a shorter one is dropped with
    // the view reset, and false is returned.
    if (lastSampleIndex_ >= 20) {
        graph_.FinishLog(lastSampleIndex_);
        BuildPlotPoints();
        DrawGraph();
        return true;
    }
    ResetGraphView();
    return false;
}

QString TGraphPage::CopyLogAsText(const std::function<void(int)>& progress) const
{
    TLogTextInput input;
    input.Graph = &graph_;
    input.Description = applInfo_.GetDescription();
    input.VersionText = applInfo_.Version.GetText();
    input.StartTimeText = TReportLocale().DateTimeText(graph_.StartTime);
    input.LastIndex = lastSampleIndex_;
    // Only checked slots go into the text, in ascending slot order.
    for (int slot = 0; slot < std::min(graph_.ChannelCount, GraphSlotCount); ++slot)
        if (checkBoxes_[At(slot)]->isChecked())
            input.Slots.push_back(slot);
    input.Progress = progress;
    input.DecimalSeparator = LocaleDecimalSeparator();
    return QString::fromStdString(vexa::CopyLogAsText(input));
}

// ---------------------------------------------------------------- cursors

void TGraphPage::MoveLeftCursor(int& delta)
{
    // The delta is clamped against both cursor columns and written back to the caller, which lets
    // a Shift drag move the other cursor by the same, already limited amount.
    delta = ClampLeftCursorDelta(cursorX_[0], cursorX_[1], delta);
    cursorX_[0] += delta;
    // The log's cursor time is derived from the new pixel column, so screen and log agree.
    graph_.LeftCursor = static_cast<int32_t>(Viewport().PixelToTime(cursorX_[0]));
    PlaceCursorButton(0);
    UpdateStatistics();
    // An arrow shows when the cursor's time lies left or right of the view; inside the view the
    // button has no caption.
    btnLeftCursor_->setText(graph_.LeftCursor < graph_.ViewStart ? QStringLiteral("<")
                            : graph_.LeftCursor > graph_.ViewEnd ? QStringLiteral(">")
                                                                 : QString());
    graphLayer_->update();
}

void TGraphPage::MoveRightCursor(int& delta)
{
    // The right cursor is also limited by the graph width.
    delta = ClampRightCursorDelta(cursorX_[0], cursorX_[1], width_, delta);
    cursorX_[1] += delta;
    graph_.RightCursor = static_cast<int32_t>(Viewport().PixelToTime(cursorX_[1]));
    PlaceCursorButton(1);
    UpdateStatistics();
    btnRightCursor_->setText(graph_.RightCursor < graph_.ViewStart ? QStringLiteral("<")
                             : graph_.RightCursor > graph_.ViewEnd ? QStringLiteral(">")
                                                                   : QString());
    graphLayer_->update();
}

void TGraphPage::LockCursor(int cursor, bool locked)
{
    (cursor == 0 ? btnLeftCursor_ : btnRightCursor_)->setEnabled(!locked);
}

void TGraphPage::CursorButtonMouse(int cursor, QMouseEvent* event)
{
    // position() is local to the button, and the button follows its cursor, so the offset from the
    // press point is the step still to move.
    const int x = static_cast<int>(event->position().x());
    const Qt::KeyboardModifiers keys = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool leftOnly = event->buttons() == Qt::LeftButton;
    const size_t c = At(cursor);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A drag starts only with the left button alone and no modifier or Shift only.
        if (leftOnly && (keys == Qt::NoModifier || keys == Qt::ShiftModifier) && !cursorDragging_[c]) {
            cursorDragging_[c] = true;
            cursorDragStart_[c] = x;
        }
        break;
    case QEvent::MouseMove: {
        if (!cursorDragging_[c] || !leftOnly)
            break;
        // cursorDragStart_ stays at the press offset for the whole drag; each move covers only
        // what is left.
        int delta = x - cursorDragStart_[c];
        if (keys == Qt::NoModifier) {
            cursor == 0 ? MoveLeftCursor(delta) : MoveRightCursor(delta);
        } else if (keys == Qt::ShiftModifier) {
            // Both cursors move by the distance this one could move.
            if (cursor == 0) {
                MoveLeftCursor(delta);
                MoveRightCursor(delta);
            } else {
                MoveRightCursor(delta);
                MoveLeftCursor(delta);
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        cursorDragging_[c] = false;
        if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier)) {
            // Ctrl+click puts cursor 1 at the log's start, cursor 2 at its end.
            if (cursor == 0)
                graph_.LeftCursor = 0;
            else
                graph_.RightCursor = static_cast<int32_t>(static_cast<int64_t>(SampleInterval) * lastSampleIndex_);
            DrawGraph();
        } else {
            // Without Ctrl the statistics are refreshed once more when the drag ends.
            UpdateStatistics();
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- statistics

void TGraphPage::UpdateStatistics()
{
    if (!graph_.HasData)
        return;
    // The graph printout computes from the same input, so paper and screen agree.
    const TCursorStatisticsInput input = CursorStatisticsInput(graph_);
    // The sample list's revision is passed together with the input, so the result follows changes
    // to the active slot's samples.
    const TStatisticsTexts texts = StatisticsTexts(input, statistics_.Get(input, ActiveSlotSamples(graph_).Revision()));
    const QString values[] = {texts.Value1, texts.Value2, texts.Min, texts.Max, texts.PeakToPeak, texts.Mean,
                              texts.Rms,    texts.T1,     texts.T2,  texts.T2T1, texts.RiseFall};
    // The eleven labels are filled in StatValueNames order, which must match the order of the
    // values array.
    for (int i = 0; i < 11; ++i)
        StatLabel(StatValueNames[i])->setText(values[i]);
    // An empty caption leaves the label's current text.
    if (!texts.RiseFallCaption.isEmpty())
        lblRiseFall_->setText(texts.RiseFallCaption);
}

void TGraphPage::ShowStatistics()
{
    // Statistics show only for a finished log in time mode; during a run, with no data or in X/Y
    // mode, all labels are cleared.
    if (!measuring_ && graph_.HasData && !XYMode()) {
        UpdateStatistics();
        return;
    }
    for (const char* name : StatValueNames)
        StatLabel(name)->clear();
}

// ---------------------------------------------------------------- zoom

void TGraphPage::ZoomOut()
{
    // Only a zoomed view with data can be zoomed out.
    if (!graph_.HasData || !zoomed_)
        return;
    zoomed_ = false;
    graph_.ViewStart = 0;
    // The full view runs from 0 to the time of the last sample, computed in 64 bits.
    graph_.ViewEnd = static_cast<int32_t>(static_cast<int64_t>(SampleInterval) * lastSampleIndex_);
    BuildPlotPoints();
    // Scales are restored after the points are rebuilt, so both the time and the value ranges
    // return to the whole log.
    RestoreChannelScales();
    DrawGraph();
}

void TGraphPage::ViewCursorRange()
{
    if (!graph_.HasData)
        return;
    // The cursors' span is turned into a window bounded by the time of the log's last sample.
    const TTimeWindow window = CursorRangeWindow(graph_.LeftCursor, graph_.RightCursor,
                                                 static_cast<int64_t>(SampleInterval) * lastSampleIndex_);
    graph_.ViewStart = static_cast<int32_t>(window.Start);
    graph_.ViewEnd = static_cast<int32_t>(window.End);
    // Marks the view as zoomed so ZoomOut will undo it.
    zoomed_ = true;
    BuildPlotPoints();
    DrawGraph();
}

void TGraphPage::SetGlitchDetect(bool on)
{
    glitchDetect_ = on;
    pmiGlitchDetect_->setChecked(on);
    // The plot points depend on the glitch setting, so they are rebuilt when there is data; the
    // redraw happens either way.
    if (graph_.HasData)
        BuildPlotPoints();
    DrawGraph();
}

// ---------------------------------------------------------------- print tags

void TGraphPage::CreatePrintTags()
{
    // Tags are made only for a log with data in time mode.
    if (!graph_.HasData || XYMode())
        return;
    const int slotCount = std::min(graph_.ChannelCount, GraphSlotCount);
    // The callback reads a slot's plotted value at a pixel column and reports false for a column
    // outside that slot's points.
    vexa::CreatePrintTags(printTags_, Viewport(), slotCount, [this](int slot, int column, float& value) {
        const TSingleList& values = graph_.PlotValues[At(slot)];
        if (column < 0 || column >= values.Count())
            return false;
        value = values.Data()[column];
        return true;
    });
    DrawGraph();
}

void TGraphPage::RemovePrintTags()
{
    vexa::RemovePrintTags(printTags_);
    // With no channels there is nothing to redraw.
    if (graph_.ChannelCount > 0)
        DrawGraph();
}

bool TGraphPage::HasPrintTags() const { return vexa::HasPrintTags(printTags_, graph_.ChannelCount); }

TGraphPrintView TGraphPage::PrintView() const
{
    // The printout takes the same view ranges, tags, mode and axis as the screen, so paper matches
    // what is shown.
    TGraphPrintView view;
    view.ScaleMin = ViewMin;
    view.ScaleMax = ViewMax;
    view.ShowEnvelope = glitchDetect_;
    view.PrintTags = printTags_;
    view.XYMode = XYMode();
    view.AxisSlot = XAxisSlot();
    return view;
}

} // namespace vexa
