// The graph page in A4 PDF files read back: the pages of a job with all three
// parts, the statistics between the cursors, the legend, x/y mode, print tags,
// the title, the colours, and damaged logs that still print their page.

#include "reports/ApplPages.h"
#include "reports/GraphPrintGeometry.h"
#include "reports/GraphPrintout.h"
#include "reports/PrintCanvas.h"

#include "GraphLogSamples.h"
#include "PdfTestSupport.h"
#include "PrintedInk.h"
#include "TempDir.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vexa;
using namespace printtest;

namespace {

class GraphPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The metrics are measured once per test, before any printing; M(), the plot frame and
        // every expected position convert device units to points with them. The HVQ module matches
        // the module type that AddSlot gives its channels.
        metrics = MeasurePdfPrinter(dir.File("scratch.pdf"));
        appl.AddModule(MakeModuleId(mtHVQ, 0));
    }

    // Only the graph page.
    std::vector<TPdfWord> PrintGraphPage(const std::string& name, const TGraphLogSample& log, bool colour = false)
    {
        // pdf and pages are overwritten on each call, so a later PdfLayoutText(pdf) reads the page
        // printed last.
        pdf = dir.File(name + ".pdf");
        // Channel pages are switched off, so the job holds only the graph page; colour picks
        // colour or black and white.
        TPrintChoice choice;
        choice.channels = false;
        choice.graph = true;
        choice.color = colour;
        auto printer = PdfPrinter(pdf);
        // PrintApplication returns the number of pages printed. It is kept in pages, and the words
        // are then read back from the file it wrote.
        pages = PrintApplication(*printer, appl, choice, PinnedPrintTime, UsLocale(), log.Source());
        return PdfWords(pdf);
    }

    // The product is truncated to whole device units before it becomes points, so M(2.5) is the
    // device unit at or below 2.5·M.
    double M(double times) const { return metrics.Points(static_cast<int>(times * metrics.M)); }

    // The words of the value column (2M .. 4M) on the line of the label that
    // starts at M with that word.
    std::vector<std::string> LeftValue(const std::vector<TPdfWord>& words, const std::string& label) const
    {
        // The label is matched by its text and by starting within one point of M(1). The first
        // such word wins.
        const auto it = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) {
            return w.text == label && std::fabs(w.xMin - M(1)) < 1.0;
        });
        std::vector<std::string> found;
        // A missing label yields a marker, so a failure tells "no label" apart from a label whose
        // value column is empty.
        if (it == words.end())
            return {"<no label>"};
        // Words count as one line when their bottoms lie within half a point. The column starts
        // right of M(2.5) and may end up to one point past M(4). Words are returned in extraction
        // order.
        for (const TPdfWord& w : words)
            if (std::fabs(w.yMax - it->yMax) < 0.5 && w.xMin > M(2.5) && w.xMax < M(4) + 1.0)
                found.push_back(w.text);
        return found;
    }

    TempDir dir;
    TPrinterMetrics metrics;
    TApplInfo appl;
    std::string pdf;
    int pages = 0;
};

// This gives n evenly stepped values. For example, Ramp(20, 0, 0.5f) gives 0, 0.5 … 9.5, so sample
// 15 is 7.5 and the last sample is 9.5.
std::vector<float> Ramp(int n, float from, float step)
{
    std::vector<float> values;
    for (int i = 0; i < n; ++i)
        values.push_back(from + step * static_cast<float>(i));
    return values;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A legend entry "n -" (the text extraction may drop the narrow blank).
bool HasUnlisted(const std::string& text, int slot)
{
    // Both "2 -" and "2-" are accepted for slot 2.
    const std::string n = std::to_string(slot);
    return Has(text, n + " -") || Has(text, n + "-");
}

} // namespace

TEST_F(GraphPrintTest, AllThreePartsNumberFivePages)
{
    // Two pages of function parameters.
    int channels = 0;
    // Each pass adds one function parameter, cycling slots through 0..63, and counts the channel
    // pages on a fresh printer and canvas. The loop stops at the first count of two, and the
    // assertion ends it after 64 channels if two pages are never reached.
    for (;;) {
        AddChannel(appl, ctFP, mtHVQ, static_cast<uint8_t>(channels % 64), "P" + std::to_string(channels));
        ++channels;
        auto printer = PdfPrinter(dir.File("count.pdf"));
        QPainter painter(printer.get());
        TPrintCanvas canvas(painter, *printer, UsLocale());
        if (CountChannelPages(appl, canvas) == 2)
            break;
        ASSERT_LT(channels, 64);
    }
    // The two extra modules join the HVQ module from SetUp. The checks expect the first module's
    // caption on page 3 and the graph on page 5 of 5.
    appl.AddModule(MakeModuleId(mtGJA, 0));
    appl.AddModule(MakeModuleId(mtGJH, 0));
    TGraphLogSample log(appl);
    log.AddSlot(Ramp(50, 0, 0.2f), "Speed");
    log.Finish();

    pdf = dir.File("all.pdf");
    TPrintChoice choice;
    choice.blockDiagram = true;
    choice.graph = true;
    auto printer = PdfPrinter(pdf);
    EXPECT_EQ(PrintApplication(*printer, appl, choice, PinnedPrintTime, UsLocale(), log.Source()), 5);
    EXPECT_EQ(PdfPageCount(pdf), 5);
    for (int page = 1; page <= 5; ++page)
        EXPECT_TRUE(Has(PdfLayoutText(pdf, page), PageNumberText(page, 5))) << page;
    EXPECT_TRUE(Has(PdfLayoutText(pdf, 3), appl.GetModule(0)->GetFullCaption()));
    EXPECT_TRUE(Has(PdfLayoutText(pdf, 5), "Graph"));
    EXPECT_TRUE(Has(PdfLayoutText(pdf, 5), "Start time: "));
}

TEST_F(GraphPrintTest, RampStatistics)
{
    // With the default interval of 100 ms: Min is 1, Max is 6, Peak is 6 − 1 = 5, and Mean is 28 /
    // 8 = 3.5. Rise time is 0.5 s − 0.1 s = 0.40 s. With the cursors on samples 0 and 7, the time
    // between them is 0.70 s.
    TGraphLogSample log(appl);
    // 2, 1, 1, 3, 4, 6, 6, 5 at 100 ms: the first minimum at 0.1 s, the first maximum at 0.5 s.
    log.AddSlot({2, 1, 1, 3, 4, 6, 6, 5}, "Speed");
    log.Finish();
    const std::vector<TPdfWord> words = PrintGraphPage("ramp", log);
    const std::string text = PdfLayoutText(pdf);
    EXPECT_TRUE(Has(text, "Statistics, Speed [bar]"));
    EXPECT_EQ(LeftValue(words, "Min"), (std::vector<std::string>{"1.00", "bar"}));
    EXPECT_EQ(LeftValue(words, "Max"), (std::vector<std::string>{"6.00", "bar"}));
    EXPECT_EQ(LeftValue(words, "Peak"), (std::vector<std::string>{"5.00", "bar"}));
    EXPECT_EQ(LeftValue(words, "Mean"), (std::vector<std::string>{"3.50", "bar"}));
    EXPECT_TRUE(Has(text, "Rise time:"));
    EXPECT_TRUE(Has(text, "0.40 s"));
    EXPECT_TRUE(Has(text, "Time between cursors:"));
    EXPECT_TRUE(Has(text, "0.70 s"));
}

TEST_F(GraphPrintTest, ConstantFallsInNoTime)
{
    TGraphLogSample log(appl);
    // All samples are equal, so the first minimum and the first maximum are both sample 0. Peak is
    // 0, and only a fall time is printed.
    log.AddSlot({4, 4, 4, 4, 4}, "Level", "m");
    log.Finish();
    const std::vector<TPdfWord> words = PrintGraphPage("constant", log);
    EXPECT_EQ(LeftValue(words, "Peak"), (std::vector<std::string>{"0.00", "m"}));
    const std::string text = PdfLayoutText(pdf);
    EXPECT_TRUE(Has(text, "Fall time:"));
    EXPECT_FALSE(Has(text, "Rise time:"));
}

TEST_F(GraphPrintTest, LeftCursorOutsideLeavesTheValuesEmpty)
{
    TGraphLogSample log(appl);
    log.AddSlot(Ramp(20, 0, 0.5f), "Speed");
    log.Finish();
    // Times are in milliseconds. The left cursor at 200 lies before the window start of 500, so
    // the statistics show only their unit. The right cursor at 1500 is sample 15, which reads
    // 7.50.
    log.graph.ViewStart = 500;
    log.graph.LeftCursor = 200;
    log.graph.RightCursor = 1500;
    const std::vector<TPdfWord> words = PrintGraphPage("leftout", log);
    for (const char* label : {"Min", "Max", "Peak", "Mean", "True"})
        EXPECT_EQ(LeftValue(words, label), std::vector<std::string>{"bar"}) << label;
    // The left cursor value is empty; the right one inside the window is sample 15.
    const auto leftRow = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) {
        // The Left label must still be printed even though its value is empty.
        return w.text == "Left" && std::fabs(w.xMin - M(1)) < 1.0;
    });
    ASSERT_NE(leftRow, words.end());
    EXPECT_EQ(LeftValue(words, "Right"), (std::vector<std::string>{"7.50", "bar"}));
    const std::string text = PdfLayoutText(pdf);
    EXPECT_TRUE(Has(text, "Rise time:"));
    EXPECT_FALSE(Has(text, "Fall time:"));
}

TEST_F(GraphPrintTest, CursorsTheWrongWayRoundOrPastTheSamples)
{
    TGraphLogSample log(appl);
    log.AddSlot(Ramp(20, 0, 0.5f), "Speed");
    log.Finish();
    // With the cursors reversed (1000 before 500), the statistics are empty and neither rise nor
    // fall time is printed. The Left value still reads sample 10, which is 5.00.
    log.graph.LeftCursor = 1000;
    log.graph.RightCursor = 500;
    std::vector<TPdfWord> words = PrintGraphPage("wrongway", log);
    EXPECT_EQ(LeftValue(words, "Min"), std::vector<std::string>{"bar"});
    EXPECT_EQ(LeftValue(words, "Left"), (std::vector<std::string>{"5.00", "bar"}));
    EXPECT_FALSE(Has(PdfLayoutText(pdf), "Rise time:"));
    EXPECT_FALSE(Has(PdfLayoutText(pdf), "Fall time:"));

    // The window and the right cursor run on past the 20 samples logged.
    log.graph.LeftCursor = 0;
    // A right cursor at 4000 ms would be sample 40, past the 20 logged samples, so its value is
    // empty. Max is still 9.50, the last logged sample.
    log.graph.ViewEnd = 5000;
    log.graph.RightCursor = 4000;
    words = PrintGraphPage("past", log);
    EXPECT_EQ(LeftValue(words, "Right"), std::vector<std::string>{"bar"});
    EXPECT_EQ(LeftValue(words, "Max"), (std::vector<std::string>{"9.50", "bar"}));
}

TEST_F(GraphPrintTest, LegendInTwoColumns)
{
    TGraphLogSample log(appl);
    // An empty unit is passed, so each name stands alone as one extracted word.
    for (int i = 1; i <= 5; ++i)
        log.AddSlot(Ramp(10, 0, 1), "Name" + std::to_string(i), "");
    log.Finish();
    const std::vector<TPdfWord> words = PrintGraphPage("legend", log);
    const auto find = [&](const std::string& text) {
        const auto it = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) { return w.text == text; });
        return it == words.end() ? nullptr : &*it;
    };
    // Names 1 to 3 start between M and 2M, and names 4 and 5 start between 6M and 7M.
    for (int i = 1; i <= 5; ++i) {
        const TPdfWord* name = find("Name" + std::to_string(i));
        ASSERT_TRUE(name) << i;
        EXPECT_GT(name->xMin, i <= 3 ? M(1) : M(6)) << i;
        EXPECT_LT(name->xMin, i <= 3 ? M(2) : M(7)) << i;
    }
    // Name1 shares a line with Name4 and Name2 with Name5. Name3 lies lower, because y grows
    // downward in the extracted words. These lines dereference without a check; they rely on the
    // assertions in the loop above.
    EXPECT_NEAR(find("Name1")->yMax, find("Name4")->yMax, 0.5);
    EXPECT_NEAR(find("Name2")->yMax, find("Name5")->yMax, 0.5);
    EXPECT_GT(find("Name3")->yMax, find("Name2")->yMax);
}

TEST_F(GraphPrintTest, XYModeHasNoStatisticsNoTagsAndNamesTheXChannel)
{
    TGraphLogSample log(appl);
    log.AddSlot(Ramp(10, 0, 1), "Lift", "");
    log.AddSlot(Ramp(10, 0, 1), "Reach", "");
    log.AddSlot(Ramp(10, 0, 1), "Slew", "");
    log.Finish();
    log.view.XYMode = true;
    // Slot 1 ("Reach") is the x axis. The legend is expected to name it under "X Channel" and to
    // print its own entry as "2 -".
    log.view.AxisSlot = 1;
    // A tag is set here only to show that none is drawn in x/y mode.
    log.view.PrintTags[0] = {true, 0.5f, 5.0f};
    const std::vector<TPdfWord> words = PrintGraphPage("xy", log);
    // The frame is built with the same arguments in each test that uses it.
    const TGraphPlotFrame frame =
        TGraphPlotFrame::ForPage(metrics.width, metrics.height, metrics.M / 2 + 10 * metrics.h8);
    for (const TPdfWord& w : words) {
        // Any word lying wholly inside the plot frame fails the test; this covers tags and
        // statistics alike.
        const bool inPlot = w.xMin > metrics.Points(frame.Left) && w.xMax < metrics.Points(frame.Right) &&
                            w.yMin > metrics.Points(frame.Top) && w.yMax < metrics.Points(frame.Bottom);
        EXPECT_FALSE(inPlot) << w.text;
    }
    const std::string text = PdfLayoutText(pdf);
    EXPECT_TRUE(Has(text, "X Channel"));
    EXPECT_TRUE(Has(text, "2 Reach"));
    EXPECT_TRUE(HasUnlisted(text, 2));
    EXPECT_TRUE(Has(text, "1 Lift"));
    EXPECT_FALSE(Has(text, "Statistics"));
}

TEST_F(GraphPrintTest, TagsOnlyInsideWindowAndFrame)
{
    TGraphLogSample log(appl);
    for (int i = 0; i < 4; ++i)
        log.AddSlot(Ramp(100, 0, 0.1f), "S" + std::to_string(i), "");
    // Tag fields are shown, time in seconds and value. Each tag prints its slot number plus one,
    // so tag 0 prints "1".
    log.Finish(); // window 0 .. 9.9 s, scale 0 .. 10
    log.view.PrintTags[0] = {true, 2.0f, 5.0f};  // inside
    log.view.PrintTags[1] = {true, 20.0f, 5.0f}; // after the window
    log.view.PrintTags[2] = {true, 3.0f, 10.0f}; // on the frame's top
    log.view.PrintTags[3] = {true, 4.0f, 4.0f};  // inside
    const std::vector<TPdfWord> words = PrintGraphPage("tags", log);
    const TGraphPlotFrame frame =
        TGraphPlotFrame::ForPage(metrics.width, metrics.height, metrics.M / 2 + 10 * metrics.h8);
    const auto tagged = [&](const std::string& number) {
        return std::any_of(words.begin(), words.end(), [&](const TPdfWord& w) {
            // The band starts 5 points above the frame top, so a tag drawn just above the frame
            // would still count as tagged.
            return w.text == number && w.xMin > metrics.Points(frame.Left) && w.xMax < metrics.Points(frame.Right) &&
                   w.yMin > metrics.Points(frame.Top) - 5 && w.yMax < metrics.Points(frame.Bottom);
        });
    };
    EXPECT_TRUE(tagged("1"));
    EXPECT_FALSE(tagged("2"));
    // Tag 2 has value 10, the top of the 0..10 scale, so it would sit on the frame's top edge; it
    // is expected to be missing.
    EXPECT_FALSE(tagged("3"));
    EXPECT_TRUE(tagged("4"));
}

TEST_F(GraphPrintTest, TitleOrGraph)
{
    TGraphLogSample log(appl);
    log.AddSlot(Ramp(10, 0, 1), "Speed");
    log.Finish();
    // Without a title, the caption falls back to "Graph".
    PrintGraphPage("untitled", log);
    EXPECT_TRUE(Has(PdfLayoutText(pdf), "Graph"));
    log.graph.Title = "Hoist test";
    // Each line of the CRLF-separated comment is expected as text of its own.
    log.graph.Comment = "First line\r\nSecond line";
    PrintGraphPage("titled", log);
    const std::string text = PdfLayoutText(pdf);
    EXPECT_TRUE(Has(text, "Hoist test"));
    EXPECT_TRUE(Has(text, "Comment"));
    EXPECT_TRUE(Has(text, "First line"));
    EXPECT_TRUE(Has(text, "Second line"));
}

TEST_F(GraphPrintTest, ColourPageShowsTheSlotColoursBlackAndWhiteNone)
{
    TGraphLogSample log(appl);
    // Pure red (0x00BBGGRR) on a white background.
    log.AddSlot(Ramp(100, 0, 0.1f), "Speed", "bar", 0, 10, ctVIN, 0x0000FF);
    log.graph.BackgroundColor = 0xFFFFFF;
    log.graph.GridColor = 0x808080;
    log.Finish();
    const auto redPixels = [&](const std::string& name, bool colour) {
        PrintGraphPage(name, log, colour);
        // -singlefile writes <name>.png with no page suffix, which is the file read on the next
        // line.
        printtest::Run("pdftoppm", {"-r", "72", "-png", "-singlefile", QString::fromStdString(pdf),
                         QString::fromStdString(dir.File(name))});
        const QImage image(QString::fromStdString(dir.File(name + ".png")));
        int red = 0;
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel counts as red by fixed channel thresholds, and as coloured when its
                // saturation is above 60.
                red += c.red() > 180 && c.green() < 100 && c.blue() < 100;
                coloured += c.saturation() > 60;
            }
        return std::pair(red, coloured);
    };
    const auto [red, colouredInColour] = redPixels("colour", true);
    EXPECT_GT(red, 50);
    // In black and white, no pixel may be red or saturated at all.
    const auto [redInBlack, coloured] = redPixels("black", false);
    EXPECT_EQ(redInBlack, 0);
    EXPECT_EQ(coloured, 0);
    (void)colouredInColour;
}

TEST_F(GraphPrintTest, CurveAboveItsScaleStaysInsideThePlotFrame)
{
    TGraphLogSample log(appl);
    // A red digital channel scaled -1 .. 0.5: low (inside) for half the log,
    // then high, above its scale, with the glitch envelope shown.
    std::vector<float> samples(100, 0.0f);
    std::fill(samples.begin() + 50, samples.end(), 1.0f);
    log.AddSlot(samples, "Lamp", "", -1.0f, 0.5f, ctDIN, 0x0000FF);
    log.view.ShowEnvelope = true;
    log.graph.ShowGrid = false;
    // The plot is filled light yellow (0x00BBGGRR), so it can be found on the page.
    log.graph.BackgroundColor = 0xC0FFFF;
    log.Finish();
    PrintGraphPage("above-scale", log, true);
    printtest::Run("pdftoppm", {"-r", "72", "-png", "-singlefile", QString::fromStdString(pdf),
                                 QString::fromStdString(dir.File("above-scale"))});
    const QImage image(QString::fromStdString(dir.File("above-scale.png")));
    ASSERT_FALSE(image.isNull());
    const auto isPlot = [](QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 170 && c.blue() < 210; };
    const auto isRed = [](QColor c) { return c.red() > 180 && c.green() < 100 && c.blue() < 100; };
    QRect frame;
    // The frame becomes the bounding box of every plot-coloured pixel.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isPlot(image.pixelColor(x, y)))
                frame |= QRect(x, y, 1, 1);
    ASSERT_FALSE(frame.isEmpty());
    // The legend's swatch below the plot is red as well: only the rows above
    // the plot's bottom count.
    const QRect allowed = frame.adjusted(-1, -1, 1, 1);
    int inside = 0;
    int outside = 0;
    // Only rows down to the frame's bottom are scanned, so the red legend swatch below is not
    // counted.
    for (int y = 0; y <= frame.bottom(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isRed(image.pixelColor(x, y)))
                ++(allowed.contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0) << "frame " << frame.left() << "," << frame.top() << " .. " << frame.right() << ","
                          << frame.bottom();
}

TEST_F(GraphPrintTest, DamagedLogsStillPrintTheirPage)
{
    struct TCase {
        const char* name;
        void (*damage)(TGraphLogSample&);
    };
    // Each case damages one thing after Finish, so the plot points are already built from an
    // intact log.
    const TCase cases[] = {
        {"equal-scale", [](TGraphLogSample& log) { log.view.ScaleMax[0] = log.view.ScaleMin[0]; }},
        {"zero-window", [](TGraphLogSample& log) { log.graph.ViewEnd = log.graph.ViewStart; }},
        {"interval-0", [](TGraphLogSample&) { SampleInterval = 0; }},
        {"no-plot-points", [](TGraphLogSample& log) { log.graph.PlotValues[0].Clear(); }},
        {"no-channel", [](TGraphLogSample& log) { log.graph.Channels[0] = nullptr; }},
        {"xy-equal-axis", [](TGraphLogSample& log) {
             log.view.XYMode = true;
             log.view.AxisSlot = 1;
             log.view.ScaleMax[1] = log.view.ScaleMin[1];
         }},
    };
    for (const TCase& c : cases) {
        // Each case uses a fresh application without the fixture's HVQ module.
        TApplInfo damaged;
        TGraphLogSample log(damaged);
        log.AddSlot(Ramp(30, 0, 0.3f), "Speed");
        log.AddSlot(Ramp(30, 0, 0.2f), "Reach");
        log.view.PrintTags[0] = {true, 1.0f, 5.0f};
        log.Finish();
        c.damage(log);
        pdf = dir.File(std::string(c.name) + ".pdf");
        TPrintChoice choice;
        choice.channels = false;
        choice.graph = true;
        auto printer = PdfPrinter(pdf);
        // Every damaged log must still give exactly one page that carries its "Channels" legend.
        EXPECT_EQ(PrintApplication(*printer, damaged, choice, PinnedPrintTime, UsLocale(), log.Source()), 1) << c.name;
        EXPECT_EQ(PdfPageCount(pdf), 1) << c.name;
        const std::string text = PdfLayoutText(pdf);
        EXPECT_TRUE(Has(text, "Channels")) << c.name;
        if (std::string(c.name) == "no-channel") {
            // With slot 0's channel gone, its legend entry reads "1 -" and no statistics are
            // printed.
            EXPECT_TRUE(HasUnlisted(text, 1)) << c.name;
            EXPECT_FALSE(Has(text, "Statistics")) << c.name;
        }
        if (std::string(c.name) == "interval-0") {
            // With an interval of 0, Min shows only its unit.
            EXPECT_EQ(LeftValue(PdfWords(pdf), "Min"), std::vector<std::string>{"bar"});
        }
    }
}

// The page header and the captions above the plot are read on paper: at
// 300 dpi every word of them covers dark, uncoloured ink, whatever colours
// the curves, the legend and the print tags drew with, in colour and in black
// and white, on a graph-only job and after the channel pages.
TEST_F(GraphPrintTest, HeaderAndCaptionsAreDarkInkInBothColourModes)
{
    appl.SetDescription("Crane");
    TGraphLogSample log(appl);
    // White, blue, yellow and green curves (0x00BBGGRR) on a dark background,
    // with print tags: the last colours drawn before anything else are theirs.
    const int32_t colours[] = {0xFFFFFF, 0xFF0000, 0x00FFFF, 0x00FF00};
    for (int i = 0; i < 4; ++i)
        log.AddSlot(Ramp(100, 0, 0.1f), "S" + std::to_string(i), "bar", 0, 10, ctVIN, colours[i]);
    log.graph.BackgroundColor = 0x202020;
    log.graph.Title = "Lift";
    log.Finish();
    // The four tags fall at 2 to 5 s, all at value 5, inside the window and the scale.
    for (int s = 0; s < 4; ++s)
        log.view.PrintTags[static_cast<size_t>(s)] = {true, 2.0f + static_cast<float>(s), 5.0f};

    const TGraphPlotFrame frame =
        TGraphPlotFrame::ForPage(metrics.width, metrics.height, metrics.M / 2 + 10 * metrics.h8);
    // Every word whose position is above the plot's top counts as part of the header or the
    // captions.
    const double plotTop = metrics.Points(frame.Top);
    const struct {
        const char* name;
        bool colour;
        bool channels;
    } cases[] = {
        {"colour", true, false},
        {"black-and-white", false, false},
        {"colour-after-channels", true, true},
        {"black-and-white-after-channels", false, true},
    };
    // The cases cover colour and black and white, each with and without channel pages before the
    // graph.
    for (const auto& c : cases) {
        pdf = dir.File(std::string(c.name) + ".pdf");
        TPrintChoice choice;
        choice.channels = c.channels;
        choice.graph = true;
        choice.color = c.colour;
        auto printer = PdfPrinter(pdf);
        const int printed = PrintApplication(*printer, appl, choice, PinnedPrintTime, UsLocale(), log.Source());
        // If nothing was printed, this case stops before any of its words are checked.
        ASSERT_GE(printed, 1) << c.name;
        std::vector<std::string> headerWords;
        // Each word above plotTop, taken from the printed pages, must cover dark ink and no
        // coloured ink.
        for (const vexa::test::TInkedWord& w : vexa::test::InkOfWordsAbove(QString::fromStdString(pdf), printed, plotTop)) {
            headerWords.push_back(w.text);
            EXPECT_TRUE(w.dark) << c.name << ": \"" << w.text << "\" has no dark ink";
            EXPECT_FALSE(w.coloured) << c.name << ": \"" << w.text << "\" is coloured";
        }
        // The header's words and the captions above the plot.
        for (const char* word : {"Crane,", "Page", "Lift", "Start", "Total"})
            EXPECT_NE(std::find(headerWords.begin(), headerWords.end(), word), headerWords.end())
                << c.name << ": " << word;
    }
}
