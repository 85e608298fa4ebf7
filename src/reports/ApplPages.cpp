/*
 * Prints the application's page headers and its channel table. TableLayout measures each channel's
 * row height on the canvas, switches to the table font and lets LayoutChannelTable place the rows
 * on pages. CountChannelPages and PrintChannels both run that same layout, so the counted total
 * matches the printed pages only when both see the same canvas. PrintChannels then walks the
 * placements in channel order: it prints a header whenever the page changes, a group bar where a
 * placement asks for one, then the row. Every header raises the page counter that the caller
 * passes in and that lives across calls.
 */
#include "reports/ApplPages.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Identities.h"
#include "reports/ChannelRows.h"
#include "reports/PrintCanvas.h"
#include "reports/PrintLayout.h"
#include "reports/TextReport.h"

#include <vector>

namespace vexa {

// Stays 0 until a print job sets it, and every header of that job prints it.
TDateTime PrintDateTime = 0;

namespace {

constexpr int HeaderPointSize = 8;
constexpr int TitlePointSize = 10;
constexpr int TablePointSize = 6;

// The rows of the table with their groups and heights, in list order.
std::vector<TChannelTableRow> TableRows(const TApplInfo& applInfo, TPrintCanvas& canvas)
{
    // Rows are built in the order of Channels(), so index i of the layout is channel i in
    // PrintChannels.
    std::vector<TChannelTableRow> rows;
    rows.reserve(applInfo.GetChannelCount());
    for (const auto& channel : applInfo.Channels())
        rows.push_back({GroupOf(*channel), GetPrintRowHeight(*channel, canvas)});
    return rows;
}

TChannelTableLayout TableLayout(const TApplInfo& applInfo, TPrintCanvas& canvas)
{
    const std::vector<TChannelTableRow> rows = TableRows(applInfo, canvas);
    // Must come before TextHeight on the next line, so the geometry's line height is that of the
    // table font.
    canvas.SetFont(TablePointSize);
    const TChannelTableGeometry geometry{MarginUnit(canvas.PageWidth()), canvas.PageHeight(), canvas.TextHeight()};
    return LayoutChannelTable(rows, geometry);
}

void PrintGroupBar(const TChannel& channel, TPrintCanvas& canvas, int y)
{
    const int M = MarginUnit(canvas.PageWidth());
    const int h = canvas.TextHeight();
    const int L = LineStep(h);
    // The bar spans M to 9M and starts one text height below y; its text sits one more text height
    // down, at y + 2h.
    canvas.FillBlack(M, y + h, 9 * M, y + h + L);
    canvas.SetFont(TablePointSize, true, true);
    // A channel's module is expected to exist; without it the bar still names
    // the module the channel belongs to.
    const std::string text = std::string(" ") + TableText(ChannelKindNames, channel.Kind) + ", " +
                             ModuleDesignation(channel.GetModuleId());
    canvas.TextOut(M, y + 2 * h, text);
    // Puts the regular table font back, so the row drawn next is not in the bar's font.
    canvas.SetFont(TablePointSize);
}

} // namespace

std::string PageNumberText(int page, int totalPages)
{
    // For example, page 3 of 7 gives "Page 3 (7)".
    return "Page " + std::to_string(page) + " (" + std::to_string(totalPages) + ")";
}

void PrintPageHeader(const TApplInfo& applInfo, TPrintCanvas& canvas, const std::string& title, int& pageCounter,
                     int totalPages)
{
    canvas.SetFont(HeaderPointSize);
    // Read before NewPage, in the header font, and used for every line step of the header.
    const int h8 = canvas.TextHeight();
    // The first page is the one the canvas already has; every later header starts a fresh page.
    if (pageCounter > 1)
        canvas.NewPage();
    const int M = MarginUnit(canvas.PageWidth());
    const int y1 = M / 2;

    // The clip keeps a long file name or description out of the right-hand column, where the page
    // number and date end at 9M.
    canvas.ClipTo(M, 0, 6 * M, canvas.PageHeight());
    canvas.TextOut(M, y1, canvas.FitText(QString::fromStdString(applInfo.FileName), 5 * M));
    const std::string description =
        (applInfo.Description.empty() ? std::string(NoDescriptionText) : applInfo.Description) + ", version " +
        applInfo.Version.GetText();
    canvas.TextOut(M, y1 + h8, description);
    canvas.NoClip();

    canvas.TextOutRight(9 * M, y1, PageNumberText(pageCounter, totalPages));
    canvas.TextOutRight(9 * M, y1 + h8, canvas.Locale().DateTimeText(PrintDateTime));
    canvas.Line(M, y1 + 2 * h8, 9 * M, y1 + 2 * h8);

    canvas.SetFont(TitlePointSize, true);
    canvas.TextOut(M, y1 + 4 * h8, title);
    canvas.SetFont(HeaderPointSize);
    // Raised after drawing, so each header shows its own number and the next header gets the one
    // after it.
    ++pageCounter;
}

int CountChannelPages(const TApplInfo& applInfo, TPrintCanvas& canvas)
{
    return TableLayout(applInfo, canvas).pageCount;
}

void PrintChannels(const TApplInfo& applInfo, TPrintCanvas& canvas, int& pageCounter, int totalPages)
{
    // Laid out before the header is drawn, because the header leaves the font at 8 points.
    const TChannelTableLayout layout = TableLayout(applInfo, canvas);
    const int M = MarginUnit(canvas.PageWidth());
    PrintPageHeader(applInfo, canvas, ChannelsTitle, pageCounter, totalPages);
    canvas.SetFont(TablePointSize);
    // The header printed before the loop stands for layout page 0, so a new header is printed only
    // when a row lands on a later page.
    int page = 0;
    for (size_t i = 0; i < layout.rows.size(); ++i) {
        const TRowPlacement& placement = layout.rows[i];
        const TChannel& channel = *applInfo.Channels()[i];
        if (placement.page != page) {
            PrintPageHeader(applInfo, canvas, ChannelsTitle, pageCounter, totalPages);
            canvas.SetFont(TablePointSize);
            page = placement.page;
        }
        if (placement.groupBar)
            PrintGroupBar(channel, canvas, placement.barTop);
        PrintRow(channel, canvas, M, placement.rowTop, 8 * M);
    }
}

} // namespace vexa
