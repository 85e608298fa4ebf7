// The curve image against the same graph drawn line by line as the graph
// view's drawing rule says: for every shown slot the glitch envelope (a
// vertical line per column from minimum to maximum, a one-pixel step where
// they are equal) in the line width, then the curve from plot point to plot
// point (square steps for digital channels, x/y mode against the x-axis slot)
// in the slot's width. The image, made from kept lines in a few calls, must
// not differ by a pixel: on the benchmark's log (10 channels of 1,000,000
// samples at 1,920 x 1,080) and on logs read from graph log files.

#include "GraphBenchmarkChannels.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "reports/ColorRef.h"
#include "tool/graph/GraphCurvePainter.h"
#include "tool/graph/GraphLayer.h"
#include "tool/graph/GraphPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace vexa;

namespace {

// Builds a TGraphPage over either generated benchmark samples or a log file, lets its graph layer
// build the curve image, and compares it pixel by pixel with TRuleDrawing, which redraws the same
// page one painter call per segment. Each data row sets the log, the graph size, the line widths,
// x/y mode, zoom and narrow scales; the test function applies them to the page in a fixed order
// and only then calls LayoutGraph and RefreshCurveImage. PlotPointCount and SampleInterval are
// globals shared with the page, so init and cleanup reset them between rows. Slots is the
// benchmark's slot count.
constexpr int Slots = GraphBenchmarkSlots;

// Turns a slot into the size_t index the channel arrays take.
size_t At(int slot) { return static_cast<size_t>(slot); }

// The 44 + 14 and 18 + 34 pixels are the page's room beside and around the graph; the test then
// checks that GraphWidth and GraphHeight came out as asked.
QSize PageSize(const TGraphPage& page, int graphWidth, int graphHeight)
{
    return {page.RightPanelWidth() + 44 + 14 + graphWidth, 18 + 34 + graphHeight};
}

// The graph as the drawing rule draws it, one line per call.
class TRuleDrawing {
public:
    TRuleDrawing(const TGraphPage& page, const TGraphInfo& graph) : page_(page), graph_(graph) {}

    // PaintGrid gets the empty image and a key made from the viewport and grid settings; the
    // envelopes and curves are then painted over whatever it leaves.
    QImage Draw() const
    {
        const TGraphViewport view = page_.Viewport();
        TCurveSceneKey key;
        key.View = view;
        key.ShowGrid = graph_.ShowGrid;
        key.BackgroundColor = graph_.BackgroundColor;
        key.GridColor = graph_.GridColor;
        QImage image;
        PaintGrid(image, key);
        QPainter painter(&image);
        // Drawing never reads past the viewport width or the plot points built; for example, a
        // 1,920-column view with 1,920 points draws columns 0 to 1,919.
        const int points = std::min<int>(view.W, PlotPointCount);
        // Only slots that are both filled and shown are visited.
        for (int slot = 0; slot < std::min(graph_.ChannelCount, GraphSlotCount); ++slot) {
            const bool checked = page_.ChannelCheckBox(slot)->isChecked();
            // The envelope is drawn only for a checked slot when there is data, glitch detect is
            // on and x/y mode is off. It uses the plain line width even for the active slot and
            // starts at column 1.
            if (graph_.HasData && page_.GlitchDetect() && !page_.XYMode() && checked) {
                painter.setPen(Pen(slot, graph_.LineWidth));
                for (int x = 1; x < points; ++x) {
                    const float lo = graph_.GetPlotMin(slot, x);
                    const float hi = graph_.GetPlotMax(slot, x);
                    // When min equals max, a one-pixel horizontal step keeps a flat column
                    // visible; otherwise a vertical line spans the column's range.
                    if (lo == hi)
                        painter.drawLine(x, Y(slot, lo), x + 1, Y(slot, lo));
                    else
                        painter.drawLine(x, Y(slot, lo), x, Y(slot, hi));
                }
            }
            // An unchecked slot gets neither envelope nor curve.
            if (!checked)
                continue;
            // Only the active slot is drawn with the active width.
            painter.setPen(Pen(slot, slot == graph_.ActiveSlot ? graph_.ActiveLineWidth : graph_.LineWidth));
            if (page_.XYMode())
                DrawXY(painter, slot, points);
            else
                DrawTime(painter, slot, points);
        }
        return image;
    }

private:
    // Square caps extend each segment by half the pen width, so consecutive segments join without
    // gaps.
    QPen Pen(int slot, int width) const
    {
        QPen pen(ColorRefToQColor(graph_.ChannelColors[At(slot)]));
        pen.setWidth(width);
        pen.setCapStyle(Qt::SquareCap);
        return pen;
    }
    // Maps a value to a pixel row through the page's viewport and the slot's own range.
    int Y(int slot, float value) const { return page_.Viewport().ValueToPixel(page_.Range(slot), value); }

    // For a digital channel, a change of value first draws a vertical segment at the previous
    // column, then the flat segment. For example, 0 up to column 9 and 1 from column 10 gives a
    // vertical line at 9 and a flat line from 9 to 10.
    void DrawTime(QPainter& painter, int slot, int points) const
    {
        const TChannel* channel = graph_.Channels[At(slot)];
        // A slot without a channel is drawn as analog.
        const bool digital = channel && channel->IsDigital();
        QPoint pen(0, Y(slot, graph_.GetPlotValue(slot, 0)));
        for (int e = 1; e < points; ++e) {
            const float value = graph_.GetPlotValue(slot, e);
            const QPoint to(e, Y(slot, value));
            if (digital && value != graph_.GetPlotValue(slot, e - 1)) {
                painter.drawLine(pen, QPoint(e - 1, to.y()));
                pen = QPoint(e - 1, to.y());
            }
            painter.drawLine(pen, to);
            pen = to;
        }
    }

    // Each point takes its x from the x-axis slot's value and its y from this slot's value. The
    // axis slot is not drawn against itself.
    void DrawXY(QPainter& painter, int slot, int points) const
    {
        const int axis = page_.XAxisSlot();
        if (slot == axis)
            return;
        const auto point = [&](int l) {
            return QPoint(page_.Viewport().XValueToPixel(page_.Range(axis), graph_.GetPlotValue(axis, l)),
                          Y(slot, graph_.GetPlotValue(slot, l)));
        };
        QPoint pen = point(0);
        // A 4 x 4 ellipse marks the first point.
        painter.drawEllipse(QRect(pen.x() - 2, pen.y() - 2, 4, 4));
        for (int l = 1; l < points; ++l) {
            // A point that repeats both values is skipped, so the pen stays at the last distinct
            // point.
            if (graph_.GetPlotValue(slot, l) == graph_.GetPlotValue(slot, l - 1) &&
                graph_.GetPlotValue(axis, l) == graph_.GetPlotValue(axis, l - 1))
                continue;
            painter.drawLine(pen, point(l));
            pen = point(l);
        }
    }

    // Held by reference: the drawing must not outlive the page or the log.
    const TGraphPage& page_;
    const TGraphInfo& graph_;
};

enum class TLog { Benchmark, File };

struct TCase {
    TLog Log = TLog::Benchmark;
    int32_t Samples = 0;
    const char* File = "";
    QSize Graph;
    int LineWidth = 1;
    int ActiveWidth = 2;
    bool XY = false;
    bool Zoomed = false;
};

// Scales narrower than the curves: the sine waves leave the graph at the top
// and bottom and the square waves' upper level lies above it.
void NarrowScales(TGraphPage& page, const TGraphInfo& graph)
{
    for (int slot = 0; slot < std::min(graph.ChannelCount, GraphSlotCount); ++slot) {
        const TChannel* channel = graph.Channels[At(slot)];
        const bool digital = channel && channel->IsDigital();
        page.ViewMin[At(slot)] = digital ? -3.0f : -50.0f;
        page.ViewMax[At(slot)] = digital ? 0.5f : 50.0f;
    }
}

} // namespace

class CurveImagePixelTest : public QObject {
    Q_OBJECT

private slots:
    // 50 ms per sample, the interval the zoom and log rows count in.
    void init() { SampleInterval = 50; }
    // Resets the globals the page changed, so the next row starts from the same state.
    void cleanup()
    {
        PlotPointCount = 0;
        SampleInterval = 50;
    }

    // The columns are fetched by name, in this order, in the test function.
    void curveImageMatchesTheRule_data()
    {
        QTest::addColumn<int>("log");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<int>("activeWidth");
        QTest::addColumn<bool>("xy");
        QTest::addColumn<bool>("zoomed");
        QTest::addColumn<bool>("narrow");
        const QSize fullHd(1920, 1080);
        // Narrow scales are off unless a row asks for them.
        const auto row = [](const char* name, TLog log, int samples, const char* file, QSize size, int line,
                            int active, bool xy, bool zoomed, bool narrow = false) {
            QTest::newRow(name) << static_cast<int>(log) << samples << QString::fromLatin1(file) << size << line
                                << active << xy << zoomed << narrow;
        };
        row("1M samples, widths 1 and 2", TLog::Benchmark, 1000000, "", fullHd, 1, 2, false, false);
        row("1M samples, widths 2 and 4", TLog::Benchmark, 1000000, "", fullHd, 2, 4, false, false);
        row("1M samples, x/y", TLog::Benchmark, 1000000, "", fullHd, 1, 2, true, false);
        row("72,000 samples, widths 1 and 2", TLog::Benchmark, 72000, "", fullHd, 1, 2, false, false);
        row("1M samples zoomed below one sample a column", TLog::Benchmark, 1000000, "", fullHd, 1, 2, false, true);
        row("1M samples past narrow scales, widths 1 and 2", TLog::Benchmark, 1000000, "", fullHd, 1, 2, false, false,
            true);
        row("72,000 samples past narrow scales, widths 2 and 3", TLog::Benchmark, 72000, "", fullHd, 2, 3, false,
            false, true);
        row("zoomed past narrow scales, widths 1 and 4", TLog::Benchmark, 1000000, "", QSize(800, 600), 1, 4, false,
            true, true);
        // File rows take their samples from the log file, so their sample count is 0.
        row("old log, full HD", TLog::File, 0, "old-215.idl", fullHd, 1, 2, false, false);
        row("old log, small graph, widths 3 and 4", TLog::File, 0, "old-215.idl", QSize(400, 300), 3, 4, false,
            false);
        row("ten-slot log, full HD", TLog::File, 0, "current-ten-slots.idl", fullHd, 1, 2, false, false);
        row("ten-slot log, x/y", TLog::File, 0, "current-ten-slots.idl", QSize(640, 480), 2, 3, true, false);
    }

    void curveImageMatchesTheRule()
    {
        QFETCH(int, log);
        QFETCH(int, samples);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(int, lineWidth);
        QFETCH(int, activeWidth);
        QFETCH(bool, xy);
        QFETCH(bool, zoomed);
        QFETCH(bool, narrow);

        TApplInfo appl;
        TGraphInfo graph;
        graph.ApplInfo = &appl;
        graph.ShowGrid = true;
        graph.GridColor = 0x8000;
        for (int i = 0; i < Slots; ++i)
            graph.ChannelColors[At(i)] = 0x00FFFF - i * 0x1010;
        // The benchmark channels must exist before the page is built and filled, so
        // FillGraphChannels finds them.
        if (static_cast<TLog>(log) == TLog::Benchmark)
            AddGraphBenchmarkChannels(appl);
        TGraphPage page(graph, appl);
        page.resize(PageSize(page, size.width(), size.height()));
        page.show();
        page.FillGraphChannels();
        if (static_cast<TLog>(log) == TLog::Benchmark) {
            // The benchmark's log: eight sine waves and two square waves.
            for (int slot = 0; slot < Slots; ++slot) {
                TSingleList& list = graph.Samples[At(slot)];
                list.SetCount(samples);
                float* data = list.Data();
                // Slots 0 to 7 are sines of amplitude 90 whose frequency grows with the slot.
                // Slots 8 and 9 switch between 0 and 1 every 997 samples; for example, sample 997
                // gives 1.
                for (int32_t i = 0; i < samples; ++i)
                    data[i] = slot < 8 ? std::sin(i * 0.001f * static_cast<float>(slot + 1)) * 90.0f
                                       : static_cast<float>((i / 997) % 2);
            }
            // The page's last index is set before FinishLog, as the page expects when a log is
            // finished.
            page.LastSampleIndex() = samples - 1;
            graph.FinishLog(samples - 1);
        } else {
            // VEXA_GRAPH_LOG_FILES names the directory that holds the test log files.
            graph.LoadFromFile((QStringLiteral(VEXA_GRAPH_LOG_FILES) + QLatin1Char('/') + file).toStdString(), false);
            page.ShowOpenedLog();
        }
        graph.LineWidth = lineWidth;
        graph.ActiveLineWidth = activeWidth;
        // Slot 1 is active, so it alone is drawn with activeWidth.
        graph.ActiveSlot = 1;
        if (zoomed) {
            // 1,200 samples across 1,920 columns.
            graph.ViewStart = 100000;
            // Zoomed: 60,000 ms from 100,000 ms, which is 1,200 samples across the graph's
            // columns.
            graph.ViewEnd = graph.ViewStart + 1200 * SampleInterval;
        }
        if (xy) {
            // Clicking goes through the page's own handler; axis index 0 is the first slot.
            page.XYModeBox()->click();
            page.XAxisCombo()->setCurrentIndex(0);
        }
        if (narrow)
            NarrowScales(page, graph);
        // One channel switched off.
        page.ChannelCheckBox(std::min(graph.ChannelCount - 1, 4))->setChecked(false);
        // The layout must run after the resize and the settings above, before the sizes are
        // checked and the image is built.
        page.LayoutGraph();
        QCOMPARE(page.GraphWidth(), size.width());
        QCOMPARE(page.GraphHeight(), size.height());
        QVERIFY(graph.HasData);
        page.GraphLayer()->RefreshCurveImage();

        const QImage expected = TRuleDrawing(page, graph).Draw();
        const QImage& image = page.GraphLayer()->CurveImage();
        QCOMPARE(image.size(), expected.size());
        int differing = 0;
        QPoint first(-1, -1);
        int ink = 0;
        // The expected image's top-left pixel is taken as the background for counting inked
        // pixels.
        const QRgb background = expected.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (expected.pixel(x, y) != background)
                    ++ink;
                // The post-increment records only the first differing pixel, for the message.
                if (image.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
            }
        // The rule drew curves, not just a grid.
        QVERIFY2(ink > size.width(), qPrintable(QStringLiteral("only %1 inked pixels").arg(ink)));
        // A single differing pixel fails the row.
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                                                .arg(differing)
                                                .arg(first.x())
                                                .arg(first.y())));
    }
};

QTEST_MAIN(CurveImagePixelTest)
#include "CurveImagePixelTest.moc"
