// Several print jobs in a row on one printer, as the tool's print command keeps
// one for the whole run: whatever colours a colour graph page ended with, the
// next job's pages (channel table with object lists, module diagrams, graph)
// are read on paper: every word of every page header is dark ink, and a black
// and white job shows no coloured ink anywhere.

#include "reports/GraphPrintGeometry.h"

#include "GraphLogSamples.h"
#include "PdfTestSupport.h"
#include "PrintSamples.h"
#include "PrintedInk.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vexa;
using namespace printtest;

namespace {

struct TJob {
    const char* name;
    bool colour;
    bool channels;
    bool blockDiagram;
};

struct TSequence {
    const char* name;
    // The colour of the last slot, whose print tag is the last thing a colour graph page draws (0x00BBGGRR).
    int32_t lastTaggedColour;
    std::vector<TJob> jobs;
};

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Blue = 0xFF0000;

class PrintJobsInARowTest : public ::testing::Test {
protected:
    void SetUp() override { metrics = MeasurePdfPrinter(dir.File("scratch.pdf")); }

    // The words of a page header, down to "Total time" on the graph page.
    double HeaderBottom(bool graphPage) const
    {
        if (graphPage)
            return metrics.Points(TGraphPlotFrame::ForPage(metrics.width, metrics.height, metrics.M / 2 + 10 * metrics.h8).Top);
        return metrics.Points(metrics.M / 2 + 5 * metrics.h8);
    }

    // Every page of the job's file: its header is dark, uncoloured ink; in
    // black and white no word of the page is coloured.
    void ExpectReadablePages(const std::string& sequence, const TJob& job, const std::string& pdf, int pages) const
    {
        for (int page = 1; page <= pages; ++page) {
            const std::string where = sequence + ", " + job.name + ", page " + std::to_string(page);
            const bool graphPage = page == pages;
            const double headerBottom = HeaderBottom(graphPage);
            int headerWords = 0;
            bool pageWord = false;
            for (const test::TInkedWord& w : test::InkOfWordsAbove(QString::fromStdString(pdf), page, 1e9)) {
                if (w.yMax <= headerBottom) {
                    ++headerWords;
                    pageWord = pageWord || w.text == "Page";
                    EXPECT_TRUE(w.dark) << where << ": \"" << w.text << "\" has no dark ink";
                    EXPECT_FALSE(w.coloured) << where << ": \"" << w.text << "\" is coloured";
                } else if (!job.colour) {
                    EXPECT_FALSE(w.coloured) << where << ": \"" << w.text << "\" is coloured";
                }
            }
            // File name, description, page, print time, title (and start and total time).
            EXPECT_TRUE(pageWord) << where;
            EXPECT_GE(headerWords, graphPage ? 10 : 6) << where;
        }
    }

    TempDir dir;
    TPrinterMetrics metrics;
};

// An HVQ and a GJA, and rows with object lists under their first block.
void FillCrane(TApplInfo& appl)
{
    appl.SetDescription("Crane");
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    appl.AddModule(MakeModuleId(mtGJA, 0));
    AddSample(appl, ctDOUT, 5);
    AddSample(appl, ctDIN, 5);
}

std::vector<float> Ramp(int n, float from, float step)
{
    std::vector<float> values;
    for (int i = 0; i < n; ++i)
        values.push_back(from + step * static_cast<float>(i));
    return values;
}

} // namespace

TEST_F(PrintJobsInARowTest, EveryJobStartsWithBlackHeaders)
{
    const TSequence sequences[] = {
        {"white tag last",
         White,
         {{"colour graph", true, false, false}, {"black and white channels and graph", false, true, false}}},
        {"blue tag last", Blue, {{"colour graph", true, false, false}, {"black and white graph", false, false, false}}},
        {"white tag before diagrams",
         White,
         {{"colour graph", true, false, false},
          {"black and white diagrams and graph", false, false, true},
          {"colour everything", true, true, true}}},
    };
    for (const TSequence& sequence : sequences) {
        TApplInfo appl;
        FillCrane(appl);
        TGraphLogSample log(appl);
        // Yellow, green and the last colour on a dark background; the print
        // tags are drawn last, in their curve's colour.
        const int32_t colours[] = {0x00FFFF, 0x00FF00, sequence.lastTaggedColour};
        for (int i = 0; i < 3; ++i)
            log.AddSlot(Ramp(100, 0, 0.1f), "S" + std::to_string(i), "bar", 0, 10, ctVIN, colours[i]);
        log.graph.BackgroundColor = 0x202020;
        log.Finish();
        for (size_t s = 0; s < 3; ++s)
            log.view.PrintTags[s] = {true, 2.0f + static_cast<float>(s), 5.0f};

        auto printer = PdfPrinter(dir.File("unused.pdf"));
        int jobNumber = 0;
        for (const TJob& job : sequence.jobs) {
            const std::string pdf = dir.File(std::string(sequence.name) + "-" + std::to_string(++jobNumber) + ".pdf");
            printer->setOutputFileName(QString::fromStdString(pdf));
            TPrintChoice choice;
            choice.channels = job.channels;
            choice.blockDiagram = job.blockDiagram;
            choice.graph = true;
            choice.color = job.colour;
            const int pages = PrintApplication(*printer, appl, choice, PinnedPrintTime, UsLocale(), log.Source());
            ASSERT_GE(pages, 1) << sequence.name << ", " << job.name;
            ExpectReadablePages(sequence.name, job, pdf, pages);
        }
    }
}
