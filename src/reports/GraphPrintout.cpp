/*
 * Prints one graph page: the page header, then a plot of the view's curves with grid, axis labels
 * and cursor flags, followed by a legend, cursor statistics, the comment and print tags.
 * PrintGraph draws the header and hands the rest to a short-lived TGraphPrinter, whose Print calls
 * each part in a fixed order. PrintStartLines must run first, because it measures the 8- and
 * 11-point line heights and places the plot frame that every later step reads. The legend,
 * statistics and comment share a running y passed by reference, so each starts below the last. In
 * x/y mode the cursor marks, statistics and tags are left out.
 */
#include "reports/GraphPrintout.h"

#include "desktop/SecondsToText.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/Numbers.h"
#include "reports/ApplPages.h"
#include "reports/ColorRef.h"
#include "reports/GraphPrintGeometry.h"
#include "reports/GraphPrintStatistics.h"
#include "reports/PrintCanvas.h"
#include "reports/PrintLayout.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace vexa {

namespace {

// Font sizes: body text, then legend and statistics, then the 11-point size whose line height
// spaces every row below the plot.
constexpr int TextPointSize = 8;
constexpr int LegendPointSize = 10;
constexpr int LineStepPointSize = 11;

class TGraphPrinter {
public:
    // Slot counts below zero or beyond GraphSlotCount are held to that range. X/y mode holds only
    // when the axis slot indexes a real slot, so the x/y branches index the scale arrays within
    // bounds.
    TGraphPrinter(const TGraphInfo& graph, TPrintCanvas& canvas, bool colour, const TGraphPrintView& view)
        : graph_(graph), canvas_(canvas), colour_(colour), view_(view), M_(MarginUnit(canvas.PageWidth())),
          slotCount_(std::clamp(graph.ChannelCount, 0, GraphSlotCount)),
          xy_(view.XYMode && view.AxisSlot >= 0 && view.AxisSlot < GraphSlotCount)
    {
    }

    // The curves are drawn after the filled frame and grid so they are not covered, and all text
    // comes after the curves.
    void Print()
    {
        PrintStartLines();
        PrintFrame();
        PrintGrid();
        for (int s = 0; s < slotCount_; ++s)
            PrintSlotCurves(s);
        PrintYLabels();
        PrintXLabels();
        if (!xy_)
            PrintCursorMarks();
        // The legend starts four 11-point lines below the plot, which leaves room for the x labels
        // set half a line below it.
        int y = plot_.Bottom + 4 * H11_;
        PrintLegend(y);
        if (!xy_)
            PrintStatistics(y);
        PrintComment(y);
        if (!xy_)
            PrintTags();
        // Leaves the canvas unclipped, in 8-point text with a black pen, whatever the last part
        // set.
        canvas_.NoClip();
        canvas_.SetFont(TextPointSize);
        canvas_.SetPen(Qt::black);
    }

private:
    // Converts a slot to an array index; it does no range check of its own.
    static size_t At(int slot) { return static_cast<size_t>(slot); }
    QColor SlotColour(int slot) const { return ColorRefToQColor(graph_.ChannelColors[At(slot)]); }
    QColor GridColour() const { return colour_ ? ColorRefToQColor(graph_.GridColor) : QColor(Qt::black); }
    const TChannel* ChannelOf(int slot) const
    {
        return slot >= 0 && slot < slotCount_ ? graph_.Channels[At(slot)] : nullptr;
    }
    std::optional<int> Y(int slot, double v) const
    {
        return plot_.YMap(v, view_.ScaleMin[At(slot)], view_.ScaleMax[At(slot)]);
    }
    std::optional<int> X(double v) const
    {
        return plot_.XMap(v, view_.ScaleMin[At(view_.AxisSlot)], view_.ScaleMax[At(view_.AxisSlot)]);
    }
    // Gives 0 for a time off the plot, and callers treat 0 as no position.
    int TimeX(double t) const { return plot_.TimeX(t, graph_.ViewStart, graph_.ViewEnd); }
    // Widths are fifths of a millimetre scaled to this page: on a page 4800 units and 240 mm wide,
    // width 5 gives 4800 * 5 / 1200 = 20 units.
    int PenWidth(int w) const { return PrintPenWidth(w, canvas_.PageWidth(), canvas_.PageWidthMm()); }
    // The plot points a slot can draw: those the view built, at most PlotPointCount.
    int64_t Points(int slot) const
    {
        // A non-positive PlotPointCount draws nothing rather than giving min a negative bound.
        if (PlotPointCount <= 0)
            return 0;
        return std::min<int64_t>(PlotPointCount, graph_.PlotValues[At(slot)].Count());
    }
    // Reads without a bounds check, so callers keep i below Points(slot).
    float Value(int slot, int64_t i) const { return graph_.PlotValues[At(slot)].Data()[i]; }
    std::string Seconds(bool unit, double range, double seconds) const
    {
        return SecondsToText(unit, range, seconds, canvas_.Locale().DecimalSeparator()).toStdString();
    }

    void PrintStartLines()
    {
        canvas_.SetFont(TextPointSize);
        H8_ = canvas_.TextHeight();
        // The start lines sit six text lines below half a margin. The plot's top is at ten lines,
        // which leaves two blank lines after the total time.
        int y = M_ / 2 + 6 * H8_;
        canvas_.TextOut(M_, y, "Start time: " + canvas_.Locale().DateTimeText(graph_.StartTime));
        y += H8_;
        canvas_.TextOut(M_, y, "Total time: " + graph_.GetDurationText(canvas_.Locale().DecimalSeparator()));
        plot_ = TGraphPlotFrame::ForPage(canvas_.PageWidth(), canvas_.PageHeight(), M_ / 2 + 10 * H8_);
        // H11 is measured once here and spaces everything below the plot; the font then goes back
        // to 8 points.
        canvas_.SetFont(LineStepPointSize);
        H11_ = canvas_.TextHeight();
        canvas_.SetFont(TextPointSize);
        canvas_.SetPen(Qt::black);
    }

    void PrintFrame()
    {
        canvas_.Rectangle(plot_.Left, plot_.Top, plot_.Right, plot_.Bottom);
        // Only colour prints fill the frame with the view's background; monochrome leaves it
        // unfilled.
        if (colour_)
            canvas_.Fill(plot_.Left, plot_.Top, plot_.Right, plot_.Bottom, ColorRefToQColor(graph_.BackgroundColor));
    }

    void PrintGrid()
    {
        if (!graph_.ShowGrid)
            return;
        canvas_.SetPen(GridColour(), 1, true);
        // Seven vertical and five horizontal lines divide the plot into 8 by 6 cells, matching the
        // x and y label steps. The spacing uses truncated Width / 8, so on a 750-wide plot the
        // lines fall every 93 units and the last cell is 99 wide.
        for (int i = 1; i <= 7; ++i) {
            const int x = plot_.Left + i * (plot_.Width / 8);
            canvas_.Line(x, plot_.Top, x, plot_.Bottom);
        }
        for (int j = 1; j <= 5; ++j) {
            const int y = plot_.Top + j * (plot_.Height / 6);
            canvas_.Line(plot_.Left, y, plot_.Right, y);
        }
        canvas_.SetPen(Qt::black);
    }

    void SetCurvePen(int slot, int width) { canvas_.SetPen(colour_ ? SlotColour(slot) : QColor(Qt::black), PenWidth(width)); }

    void PrintSlotCurves(int s)
    {
        // A slot without a value range has no place on the plot.
        if (!Y(s, 0))
            return;
        const int64_t points = Points(s);
        const bool shown = graph_.Visible[At(s)];
        // The ink stays inside the plot frame, as the curves on screen stay
        // inside the graph: a value beyond the scale neither climbs into the
        // header nor runs along the page's edge.
        canvas_.ClipTo(plot_.Left, plot_.Top, plot_.Right, plot_.Bottom);
        // The envelope always uses the plain width; the pen is reset afterwards so that the active
        // slot's curve gets the active width.
        SetCurvePen(s, graph_.LineWidth);
        // The envelope goes under the curve only in time mode and only for visible slots.
        if (view_.ShowEnvelope && !xy_ && shown)
            PrintEnvelope(s, points);
        SetCurvePen(s, s == graph_.ActiveSlot ? graph_.ActiveLineWidth : graph_.LineWidth);
        if (shown && graph_.ViewEnd > 1 && points > 0) {
            if (xy_)
                PrintXYCurve(s, points);
            else
                PrintTimeCurve(s, points);
        }
        // The clip is lifted after each slot so that the labels outside the plot are not cut off.
        canvas_.NoClip();
    }

    // The range of the samples behind each plot point, when the view built it.
    void PrintEnvelope(int s, int64_t points)
    {
        const TSingleList& mins = graph_.PlotMin[At(s)];
        const TSingleList& maxs = graph_.PlotMax[At(s)];
        // If either list is shorter than the curve's points, the envelope is skipped entirely
        // rather than read past its end.
        if (mins.Count() < points || maxs.Count() < points)
            return;
        // Points are spaced by PlotPointCount, not by points, so a slot with fewer points fills
        // only the left part of the plot. Y cannot be empty here, because PrintSlotCurves already
        // returned for an empty scale.
        for (int64_t i = 1; i < points; ++i) {
            const int x = plot_.PointX(i, PlotPointCount);
            const int y1 = *Y(s, mins.Data()[i]);
            const int y2 = *Y(s, maxs.Data()[i]);
            // A flat range is drawn one unit wide so it still leaves a mark.
            if (y1 == y2)
                canvas_.Line(x, y1, x + 1, y1);
            else
                canvas_.Line(x, y1, x, y2);
        }
    }

    void PrintTimeCurve(int s, int64_t points)
    {
        const TChannel* channel = ChannelOf(s);
        // Digital channels are drawn as steps; a slot with no channel draws straight segments.
        const bool digital = channel && channel->IsDigital();
        int penX = plot_.PointX(0, PlotPointCount);
        int penY = *Y(s, Value(s, 0));
        canvas_.MoveTo(penX, penY);
        for (int64_t i = 1; i < points; ++i) {
            const int x = plot_.PointX(i, PlotPointCount);
            const int y = *Y(s, Value(s, i));
            // When both ends lie outside the plot the pen just moves. When one end is inside, the
            // segment is drawn and the clip set in PrintSlotCurves trims it.
            if (!plot_.Inside(penX, penY) && !plot_.Inside(x, y))
                canvas_.MoveTo(x, y);
            else if (digital && Value(s, i) != Value(s, i - 1)) {
                canvas_.LineTo(plot_.PointX(i - 1, PlotPointCount), y);
                canvas_.LineTo(x, y);
            } else
                canvas_.LineTo(x, y);
            penX = x;
            penY = y;
        }
    }

    void PrintXYCurve(int s, int64_t points)
    {
        const int axis = view_.AxisSlot;
        // The axis slot is not plotted against itself, and an empty axis scale leaves no slot with
        // an x.
        if (s == axis || !X(0))
            return;
        // Both slots are read at the same index, so the curve stops at the shorter of the two.
        points = std::min(points, Points(axis));
        if (points <= 0)
            return;
        int penX = *X(Value(axis, 0));
        int penY = *Y(s, Value(s, 0));
        // A small circle marks where the curve begins.
        canvas_.Circle(penX, penY, 2);
        canvas_.MoveTo(penX, penY);
        for (int64_t i = 1; i < points; ++i) {
            // Points where neither value changed are skipped, and the pen stays at the last drawn
            // point.
            if (Value(s, i) == Value(s, i - 1) && Value(axis, i) == Value(axis, i - 1))
                continue;
            const int x = *X(Value(axis, i));
            const int y = *Y(s, Value(s, i));
            if (plot_.Inside(penX, penY) || plot_.Inside(x, y))
                canvas_.LineTo(x, y);
            else
                canvas_.MoveTo(x, y);
            penX = x;
            penY = y;
        }
    }

    void PrintYLabels()
    {
        const int a = graph_.ActiveSlot;
        // The y labels follow the active slot's scale; a slot at or beyond GraphSlotCount gets
        // none.
        if (a >= GraphSlotCount)
            return;
        const float min = view_.ScaleMin[At(a)];
        const float max = view_.ScaleMax[At(a)];
        // Labels are right-aligned to end a tenth of a margin left of the plot.
        const int x = plot_.Left - static_cast<int>(RoundHalfEven(0.1 * M_));
        for (int j = 0; j <= 6; ++j) {
            // Seven labels run from min at the bottom to max at the top, each at a sixth of the
            // range and lifted half a line to centre on its grid line: a scale of 0 .. 60 gives 0,
            // 10, ..., 60.
            const float v = (max - min) * static_cast<float>(j) / 6.0f + min;
            const int top = plot_.Top + plot_.Height - (j * plot_.Height) / 6 - canvas_.LineHeight() / 2;
            canvas_.TextOutTop(x, top, canvas_.Locale().NumberText(v, 1), TPrintCanvas::alRight);
        }
    }

    std::string AxisNumber(double v) const
    {
        // Magnitudes of 100 or more print as integers rounded half to even (123.6 gives 124).
        // Smaller values are formatted by the locale with precision 1.
        if (std::fabs(v) >= 100)
            return std::to_string(RoundHalfEven(v));
        return canvas_.Locale().NumberText(v, 1);
    }

    void PrintXLabels()
    {
        const int top = plot_.Bottom + H11_ / 2;
        if (xy_) {
            const float min = view_.ScaleMin[At(view_.AxisSlot)];
            const float max = view_.ScaleMax[At(view_.AxisSlot)];
            // In x/y mode, seven inner labels are centred on the vertical grid lines, shifted 5
            // units left. Min is then left-aligned at Left and max right-aligned at Right.
            for (int j = 1; j <= 7; ++j) {
                const float v = (max - min) * static_cast<float>(j) / 8.0f + min;
                canvas_.TextOutTop(plot_.Left + (j * plot_.Width) / 8 - 5, top, AxisNumber(v), TPrintCanvas::alCentre);
            }
            canvas_.TextOutTop(plot_.Left, top, AxisNumber(min));
            canvas_.TextOutTop(plot_.Right, top, AxisNumber(max), TPrintCanvas::alRight);
            return;
        }
        // Time mode labels only the window's ends, in seconds. The start label is formatted
        // without a unit, against the window end as its range; the end label carries the unit.
        canvas_.TextOutTop(plot_.Left, top, Seconds(false, graph_.ViewEnd / 1000.0, graph_.ViewStart / 1000.0));
        canvas_.TextOutTop(plot_.Right, top, Seconds(true, 0, graph_.ViewEnd / 1000.0), TPrintCanvas::alRight);
    }

    // A cursor's line from the bottom up, with a flag above the plot pointing
    // by dx (left or right).
    void Flag(int x, int dx, int E)
    {
        canvas_.MoveTo(x, plot_.Bottom);
        canvas_.LineTo(x, plot_.Top);
        // The staff rises 2E above the plot, and the flag's tip sits E above the top, dx to the
        // side.
        canvas_.LineTo(x, plot_.Top - 2 * E);
        canvas_.LineTo(x + dx, plot_.Top - E);
        canvas_.LineTo(x, plot_.Top);
    }

    void PrintCursorMarks()
    {
        const double start = graph_.ViewStart;
        const double end = graph_.ViewEnd;
        // A window of no length has no place for a cursor.
        if (!(end > start))
            return;
        canvas_.SetPen(GridColour(), 2);
        // E, the flag size, is an eightieth of the plot width: 9 units on a 750-wide plot.
        const int E = plot_.Width / 80;
        const double Lc = graph_.LeftCursor;
        const double Rc = graph_.RightCursor;
        // A cursor strictly inside the window is placed by its time, and no flag is drawn if TimeX
        // gives 0. A cursor exactly on an edge is pinned to that edge: the left cursor only at the
        // start, the right only at the end.
        if (start < Lc && Lc < end) {
            if (const int x = TimeX(Lc))
                Flag(x, -E, E);
        } else if (Lc == start)
            Flag(plot_.Left, -E, E);
        if (start < Rc && Rc < end) {
            if (const int x = TimeX(Rc))
                Flag(x, E, E);
        } else if (Rc == end)
            Flag(plot_.Right, E, E);
        canvas_.SetPen(Qt::black);
    }

    // The slot's number and its channel's name, or its number and " -".
    std::string SlotText(int slot, bool listed) const
    {
        const TChannel* channel = ChannelOf(slot);
        // A slot is named only when the caller lists it and it has a channel.
        if (listed && channel)
            return std::to_string(slot + 1) + " " + channel->GetDisplayName();
        return std::to_string(slot + 1) + " -";
    }

    void Swatch(int right, int y, int slot)
    {
        // The swatch is half a line square, with its bottom-right corner at (right, y).
        canvas_.FillOutlined(right - H11_ / 2, y - H11_ / 2, right, y, SlotColour(slot));
    }

    void ColumnText(bool leftColumn, int y, const std::string& text)
    {
        if (leftColumn) {
            // Each column's text is clipped one 11-point line short of the column's right edge,
            // where the swatch sits, so a long name stops before the swatch.
            canvas_.ClipTo(M_, 0, 4 * M_ - H11_, canvas_.PageHeight());
            canvas_.TextOut(M_, y, text);
        } else {
            canvas_.ClipTo(6 * M_, 0, 9 * M_ - H11_, canvas_.PageHeight());
            canvas_.TextOut(6 * M_, y, text);
        }
        canvas_.NoClip();
    }

    void PrintLegend(int& y)
    {
        canvas_.SetFont(LegendPointSize, true);
        // In x/y mode the axis slot comes first, under a bold "X Channel" heading, with its name
        // in the right column.
        if (xy_) {
            canvas_.TextOut(M_, y, "X Channel");
            canvas_.SetFont(LegendPointSize);
            const int axis = view_.AxisSlot;
            ColumnText(false, y, SlotText(axis, axis < slotCount_));
            if (colour_)
                Swatch(4 * M_, y, axis);
            y += 2 * H11_;
            canvas_.SetFont(LegendPointSize, true);
        }
        canvas_.TextOut(M_, y, "Channels");
        y += H11_;
        canvas_.SetFont(LegendPointSize);
        canvas_.SetPen(Qt::black);
        // Slots fill two columns top-down. With 7 slots there are 4 rows: the left column shows
        // slots 1 to 4 and the right shows 5 to 7.
        const int rows = (slotCount_ + 1) / 2;
        for (int r = 0; r < rows; ++r) {
            PrintLegendEntry(r, true, y);
            if (r + rows < slotCount_)
                PrintLegendEntry(r + rows, false, y);
            y += H11_;
        }
    }

    void PrintLegendEntry(int slot, bool leftColumn, int y)
    {
        // A slot is listed when it is visible, has a channel and is not the x axis in x/y mode.
        // Other slots print as a number and a dash, without a swatch.
        const bool listed = graph_.Visible[At(slot)] && !(xy_ && slot == view_.AxisSlot) && ChannelOf(slot);
        ColumnText(leftColumn, y, SlotText(slot, listed));
        if (listed && colour_)
            Swatch(leftColumn ? 4 * M_ : 9 * M_, y, slot);
    }

    void PrintStatistics(int& y)
    {
        const int a = graph_.ActiveSlot;
        const TChannel* channel = ChannelOf(a);
        // A slot that lost its channel has nothing to measure.
        if (!channel)
            return;
        // The figures of the graph page's "Stat" page, from the same input.
        const TGraphStatisticsValues stat = ComputeGraphPrintStatistics(CursorStatisticsInput(graph_));

        const TReportLocale& locale = canvas_.Locale();
        // An empty optional prints blank, and the unit is still appended after it.
        const auto number = [&locale](const auto& value) {
            return value ? locale.NumberText(static_cast<double>(*value), 2) : std::string();
        };
        const std::string unit = " " + channel->GetUnit();
        // Cursor positions are stored in milliseconds and shown in seconds.
        const double Lc = graph_.LeftCursor / 1000.0;
        const double Rc = graph_.RightCursor / 1000.0;
        const std::string time = stat.TimeSeconds ? Seconds(true, 0, *stat.TimeSeconds) : std::string();
        struct TRow {
            const char* leftLabel;
            std::string leftValue;
            std::string rightLabel;
            std::string rightValue;
        };
        // The left cursor's position is formatted against the right cursor as its range. Time per
        // division is the window spread over 8 grid divisions, in seconds: a 4000 ms window gives
        // 0.5.
        const TRow rows[] = {
            {"Left cursor value:", number(stat.LeftValue), "Left cursor position:", Seconds(true, Rc, Lc)},
            {"Right cursor value:", number(stat.RightValue), "Right cursor position:", Seconds(true, 0, Rc)},
            {"Min value:", number(stat.Min), "Time between cursors:", Seconds(true, 0, Rc - Lc)},
            {"Max value:", number(stat.Max), stat.TimeLabel, time},
            {"Peak to peak:", number(stat.PeakToPeak), "Time/div:",
             Seconds(true, 0, (static_cast<double>(graph_.ViewEnd) - graph_.ViewStart) / 8000.0)},
            {"Mean value:", number(stat.Mean), "", ""},
            {"True RMS:", number(stat.Rms), "", ""},
        };

        // A blank line separates the statistics from the legend.
        y += H11_;
        canvas_.SetFont(LegendPointSize, true);
        canvas_.TextOut(M_, y, "Statistics, " + channel->GetDisplayName());
        y += H11_;
        canvas_.SetFont(LegendPointSize);
        for (const TRow& row : rows) {
            canvas_.TextOut(M_, y, row.leftLabel);
            // Values are right-aligned at 4M and 9M, the same edges the legend swatches end at.
            canvas_.TextOutRight(4 * M_, y, row.leftValue + unit);
            canvas_.TextOut(6 * M_, y, row.rightLabel);
            canvas_.TextOutRight(9 * M_, y, row.rightValue);
            y += H11_;
        }
    }

    void PrintComment(int& y)
    {
        // An empty comment prints nothing, not even its heading.
        if (graph_.Comment.empty())
            return;
        canvas_.SetFont(LegendPointSize, true);
        y += H11_;
        canvas_.TextOut(M_, y, "Comment");
        y += H11_;
        canvas_.SetFont(LegendPointSize);
        QString comment = QString::fromStdString(graph_.Comment);
        // CR LF and lone CR both become LF before the split, so each line of the comment prints as
        // one text line. CR LF is replaced first, because otherwise it would turn into two breaks.
        comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QString& line : comment.split(QLatin1Char('\n'))) {
            canvas_.TextOut(M_, y, line);
            y += H11_;
        }
    }

    void PrintTags()
    {
        if (slotCount_ == 0)
            return;
        canvas_.SetFont(TextPointSize);
        canvas_.SetTextBackground(colour_ ? ColorRefToQColor(graph_.BackgroundColor) : QColor(Qt::white));
        // Each tag's number is lifted half a line so that it is centred on its point.
        const int zeroHeight = canvas_.LineHeight();
        for (int s = 0; s < slotCount_; ++s) {
            const TPrintTag& tag = view_.PrintTags[At(s)];
            if (!graph_.Visible[At(s)] || !tag.Present)
                continue;
            // Tag times are in seconds, so they are rounded to whole milliseconds to match the
            // window's units.
            const int x = TimeX(static_cast<double>(RoundHalfEven(static_cast<double>(tag.Time) * 1000.0)));
            const std::optional<int> y = Y(s, tag.Value);
            // Tags are skipped when they are off the time window or plot (TimeX gives 0), have no
            // scale, or lie on or beyond the plot's top or bottom edge.
            if (x <= 0 || !y || *y <= plot_.Top || *y >= plot_.Bottom)
                continue;
            canvas_.SetTextColor(colour_ ? SlotColour(s) : QColor(Qt::black));
            canvas_.TextOutTop(x, *y - zeroHeight / 2, std::to_string(s + 1), TPrintCanvas::alCentre);
        }
        // The text background is cleared afterwards, so later text is drawn without it.
        canvas_.NoTextBackground();
        canvas_.SetFont(TextPointSize);
    }

    const TGraphInfo& graph_;
    TPrintCanvas& canvas_;
    const bool colour_;
    const TGraphPrintView& view_;
    const int M_;
    const int slotCount_;
    const bool xy_;
    int H8_ = 0;
    int H11_ = 0;
    TGraphPlotFrame plot_;
};

} // namespace

void PrintGraph(const TGraphInfo& graph, const TApplInfo& applInfo, TPrintCanvas& canvas, bool colour,
                int& pageCounter, int totalPages, const TGraphPrintView& view)
{
    // An untitled graph takes GraphTitle as its page heading; pageCounter is passed on to
    // PrintPageHeader by reference.
    PrintPageHeader(applInfo, canvas, graph.Title.empty() ? std::string(GraphTitle) : graph.Title, pageCounter,
                    totalPages);
    TGraphPrinter(graph, canvas, colour, view).Print();
}

} // namespace vexa
