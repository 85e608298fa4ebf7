// Every row kind printed into one A4 PDF: each row's texts lie inside the row
// (top to top + its height), on the lines the layout gives them, and the next
// row starts where the row ends. VEXA_KEEP_PDF=<path> keeps the PDF (and the
// application beside it as <path>.idt) to look at.

#include "reports/ApplPages.h"
#include "reports/ChannelRows.h"
#include "reports/PrintCanvas.h"
#include "reports/PrintLayout.h"

#include "PdfTestSupport.h"
#include "PrintSamples.h"
#include "TempDir.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace vexa;
using namespace printtest;

namespace {

// What the layout says of one row, in points on its page.
struct TExpectedRow {
    int page = 0;
    std::string name;
    uint8_t kind = 0;
    double top = 0, bottom = 0;
    bool barAbove = false;
    double barTop = 0, barBottom = 0;
};

std::vector<TExpectedRow> ExpectedRows(const TApplInfo& appl, const std::string& scratch, TPrinterMetrics& metrics)
{
    metrics = MeasurePdfPrinter(scratch);
    auto printer = PdfPrinter(scratch);
    QPainter painter(printer.get());
    TPrintCanvas canvas(painter, *printer, UsLocale());
    std::vector<TChannelTableRow> rows;
    for (const auto& channel : appl.Channels())
        rows.push_back({GroupOf(*channel), PrintRowLineCount(*channel) * LineStep(metrics.h)});
    const TChannelTableLayout layout = LayoutChannelTable(rows, {metrics.M, metrics.height, metrics.h});
    std::vector<TExpectedRow> expected;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TRowPlacement& p = layout.rows[i];
        const TChannel& channel = *appl.Channels()[i];
        // The row height the page layout works with is the one the height table gives.
        EXPECT_EQ(GetPrintRowHeight(channel, canvas), rows[i].rowHeight) << channel.Name1;
        const int L = LineStep(metrics.h);
        expected.push_back({p.page + 1, channel.Name1, channel.Kind, metrics.Points(p.rowTop),
                            metrics.Points(p.rowTop + rows[i].rowHeight), p.groupBar,
                            metrics.Points(p.barTop + metrics.h), metrics.Points(p.barTop + metrics.h + L)});
    }
    return expected;
}

bool Inside(const TPdfWord& word, double top, double bottom)
{
    constexpr double Slack = 0.3;
    return word.yMin >= top - Slack && word.yMax <= bottom + Slack;
}

} // namespace

TEST(EveryKindPrintTest, RowTextsLieInsideTheirRows)
{
    TempDir dir;
    TApplInfo appl;
    appl.Description = "Crane";
    FillEveryKind(appl);
    const std::string pdf = dir.File("every.pdf");
    const int pages = PrintToPdf(appl, pdf);
    EXPECT_EQ(PdfPageCount(pdf), pages);
    if (const char* keep = std::getenv("VEXA_KEEP_PDF")) {
        std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);
        appl.SaveToFile(std::string(keep) + ".idt");
    }

    TPrinterMetrics metrics;
    const std::vector<TExpectedRow> rows = ExpectedRows(appl, dir.File("scratch.pdf"), metrics);
    const double tableTop = metrics.Points(ChannelTableTop(metrics.M, metrics.h));
    const double lineStep = metrics.Points(LineStep(metrics.h));
    const std::vector<TPdfWord> words = PdfWords(pdf);

    // Rows of one page follow each other without a gap, a bar between groups.
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].page == rows[i - 1].page) {
            // A bar begins h below the end of the row above it (h = 2/3 L up to rounding).
            const double next = rows[i].barAbove ? rows[i].barTop - metrics.Points(metrics.h) : rows[i].top;
            EXPECT_DOUBLE_EQ(next, rows[i - 1].bottom) << rows[i].name;
        }
    }

    // Each sample's name stands on the first line of its row (DFIN and PCNT
    // rows have no contents).
    for (const TExpectedRow& row : rows) {
        if (row.kind == ctDFIN || row.kind == ctPCNT)
            continue;
        const auto name = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) {
            return w.page == row.page && w.text == row.name;
        });
        ASSERT_NE(name, words.end()) << row.name;
        EXPECT_TRUE(Inside(*name, row.top, row.top + lineStep)) << row.name << " " << name->yMin << " " << row.top;
    }

    // Every word below the header belongs to one row or one bar, whole.
    int placed = 0;
    for (const TPdfWord& word : words) {
        if (word.yMax < tableTop)
            continue;
        const double middle = (word.yMin + word.yMax) / 2;
        const auto owner = std::find_if(rows.begin(), rows.end(), [&](const TExpectedRow& row) {
            return row.page == word.page && middle >= row.top && middle < row.bottom;
        });
        const auto bar = std::find_if(rows.begin(), rows.end(), [&](const TExpectedRow& row) {
            return row.barAbove && row.page == word.page && middle >= row.barTop && middle < row.barBottom;
        });
        if (bar != rows.end()) {
            EXPECT_TRUE(Inside(word, bar->barTop, bar->barBottom)) << word.text;
            continue;
        }
        ASSERT_NE(owner, rows.end()) << "\"" << word.text << "\" on page " << word.page << " at " << word.yMin;
        EXPECT_TRUE(Inside(word, owner->top, owner->bottom))
            << word.text << " of " << owner->name << ": " << word.yMin << "-" << word.yMax << " in " << owner->top
            << "-" << owner->bottom;
        ++placed;
    }
    EXPECT_GT(placed, 300);
}
