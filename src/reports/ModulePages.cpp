/*
 * Prints one page per module that is not of type GJH: a header titled with the module's full
 * caption, three identity lines, and the connection diagram when the module's type has one.
 * TDiagramPainter derives its grid from the canvas page size, draws the grey module box, then
 * walks the diagram's groups. A fixed group lists its own cells under its heading. A kind group
 * draws one cell per channel, or one double cell per pair with optional +RET/-RET rows. Each cell
 * looks up the channel on its pin through the application info and prints that channel's display
 * name outside the connector box.
 */
#include "reports/ModulePages.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ChannelPins.h"
#include "model/MaxChannels.h"
#include "model/Module.h"
#include "model/Numbers.h"
#include "reports/ApplPages.h"
#include "reports/ModuleDiagrams.h"
#include "reports/PrintCanvas.h"
#include "reports/PrintLayout.h"

#include <array>
#include <string>

namespace vexa {

namespace {

constexpr int IdentityPointSize = 8;
constexpr int DiagramPointSize = 7;

// Scales value by factor and rounds the product with RoundHalfEven; with factor 0.9 and value 100
// the result is 90.
int RoundedPart(double factor, int value) { return static_cast<int>(RoundHalfEven(factor * value)); }

// One cell of the diagram: up to two channels on one pin.
struct TPinCell {
    int row = 0;
    bool isDouble = false;
    std::string function;
    std::string connector;
    // The channel on each half of the cell; a single cell uses only index 0, and a null entry
    // draws neither wire nor name.
    std::array<const TChannel*, 2> channels{};
};

// Draws the diagram of one module in device units: M the margin unit, W the
// cell width unit, R the row pitch; row k has its top at 3M + kR.
class TDiagramPainter {
public:
    // M_ is declared before W_, so it is set first and W_ can use it. W_ is a 25th of the width
    // between the two margins, and R_ is an 80th of the page height. cell_ is 0.9 R_, rounded, so
    // consecutive single cells leave a gap: a page 8000 units high gives R_ 100 and cell_ 90.
    TDiagramPainter(const TApplInfo& applInfo, const TModule& module, TPrintCanvas& canvas)
        : applInfo_(applInfo), module_(module), canvas_(canvas), M_(MarginUnit(canvas.PageWidth())),
          W_((canvas.PageWidth() - 2 * M_) / 25), R_(canvas.PageHeight() / 80), cell_(RoundedPart(0.9, R_))
    {
    }

    void Draw(const TModuleDiagram& diagram)
    {
        const int grey = diagram.grey;
        // The box spans x 4M to 6M, from the top of row 0 (3M) down to the top of row boxRows;
        // cells hang on its two vertical edges.
        canvas_.FillOutlined(4 * M_, 3 * M_, 6 * M_, RowTop(diagram.boxRows), QColor(grey, grey, grey));
        for (const TDiagramGroup& group : diagram.groups)
            DrawGroup(group);
    }

private:
    int RowTop(int row) const { return 3 * M_ + row * R_; }

    const TChannel* Lookup(const TDiagramGroup& group, int number) const
    {
        // Groups marked onModuleZero look their channels up on module number 0 rather than on this
        // module's number.
        const unsigned moduleNumber = group.onModuleZero ? 0u : static_cast<unsigned>(module_.ModuleNumber);
        return applInfo_.LookupChannel(static_cast<unsigned>(group.kind), module_.ModuleType,
                                       static_cast<unsigned>(number), moduleNumber);
    }

    // "C" and the pin text; a pin without text leaves the cell unlabelled.
    std::string ConnectorText(const TDiagramGroup& group, int number) const
    {
        // A fixed connector text in the group takes precedence over the pin table.
        if (group.connector)
            return group.connector;
        // A negative pinKind means the pin table is read with the group's own channel kind.
        const int pinKind = group.pinKind >= 0 ? group.pinKind : group.kind;
        const std::string pin = GetPinNumberText(static_cast<uint8_t>(pinKind), module_.ModuleType,
                                                 static_cast<uint8_t>(number));
        return pin.empty() ? std::string() : "C" + pin;
    }

    void DrawGroup(const TDiagramGroup& group)
    {
        if (!group.IsKindGroup()) {
            DrawHeading(group.column, group.headingRow, group.heading);
            int row = group.headingRow + 1;
            for (const TFixedCell& fixed : group.cells)
                DrawCell(group.column, {row++, false, fixed.function, fixed.connector, {}});
            return;
        }
        // A count of zero or less for this kind and module type skips the whole group, heading
        // included.
        const int count = MaxChannels[static_cast<size_t>(group.kind)][module_.ModuleType];
        if (count <= 0)
            return;
        DrawHeading(group.column, group.headingRow, ChannelKindNames[static_cast<size_t>(group.kind)]);
        if (!group.pairs) {
            for (int i = 0; i < count; ++i) {
                // Cell i is lettered firstLetter + i: with 'A' as first letter, i = 2 gives "C".
                const std::string function(1, static_cast<char>(group.firstLetter + i));
                DrawCell(group.column,
                         {group.headingRow + 1 + i, false, function, ConnectorText(group, i), {Lookup(group, i), nullptr}});
            }
            return;
        }
        // A pair takes two rows for its double cell, or four when the +RET and -RET rows follow
        // it.
        const int rowsPerPair = group.HasRetRows() ? 4 : 2;
        // Rounds up, so an odd count of 5 channels gives 3 pairs.
        const int pairCount = (count + 1) / 2;
        for (int p = 0; p < pairCount; ++p) {
            // With RET rows, pair 1 starts at headingRow + 5.
            const int row = group.headingRow + 1 + p * rowsPerPair;
            const std::string function(1, static_cast<char>(group.firstLetter + p));
            // The connector label is the one of the pair's even channel number; the channel
            // lookups fill both halves.
            DrawCell(group.column,
                     {row, true, function, ConnectorText(group, 2 * p), {Lookup(group, 2 * p), Lookup(group, 2 * p + 1)}});
            if (!group.HasRetRows())
                continue;
            // The p-th RET connector, or an empty string past the list's end, so a short list
            // leaves later RET cells unlabelled.
            const auto ret = [p](std::span<const char* const> connectors) {
                return static_cast<size_t>(p) < connectors.size() ? connectors[static_cast<size_t>(p)] : "";
            };
            // The RET rows sit directly below the two rows the double cell covers.
            DrawCell(group.column, {row + 2, false, "+RET", ret(group.plusRet), {}});
            DrawCell(group.column, {row + 3, false, "-RET", ret(group.minusRet), {}});
        }
    }

    void DrawHeading(TDiagramColumn column, int row, const std::string& text)
    {
        canvas_.SetFont(DiagramPointSize, true);
        // The heading lies inside the box: on the left it starts half a W_ right of the left edge,
        // on the right it ends half a W_ left of the right edge.
        if (column == dcLeft)
            canvas_.TextOutTop(4 * M_ + W_ / 2, RowTop(row), text);
        else
            canvas_.TextOutTop(6 * M_ - W_ / 2, RowTop(row), text, TPrintCanvas::alRight);
        // Only the heading is bold; the regular diagram font is restored for the cells.
        canvas_.SetFont(DiagramPointSize);
    }

    void DrawCell(TDiagramColumn column, const TPinCell& cell)
    {
        const bool left = column == dcLeft;
        const int y = RowTop(cell.row);
        // A double cell spans its own row and the next, R_ + cell_ high. Its labels start R_/2
        // lower so they sit midway between the two halves.
        const int height = cell.isDouble ? R_ + cell_ : cell_;
        const int labelTop = cell.isDouble ? y + R_ / 2 : y;
        // The box edge the column hangs on; outward is away from the box.
        const int edge = left ? 4 * M_ : 6 * M_;
        // Both halves are computed from one edge and a direction: the function half reaches 2W_
        // into the box, and the connector half reaches 2W_ out of it.
        const int inward = left ? 1 : -1;
        const int functionFar = edge + inward * 2 * W_;
        const int connectorFar = edge - inward * 2 * W_;

        canvas_.FillOutlined(edge, y, functionFar, y + height, Qt::white);
        canvas_.SetFont(DiagramPointSize);
        canvas_.TextOutTop(edge + inward * W_, labelTop, cell.function, TPrintCanvas::alCentre);

        canvas_.FillOutlined(connectorFar, y, edge, y + height, Qt::black);
        // The white bold font sets a white pen for the connector text on the black fill; the next
        // SetFont returns to black.
        canvas_.SetFont(DiagramPointSize, true, true);
        canvas_.TextOutTop(edge - inward * W_, labelTop, cell.connector, TPrintCanvas::alCentre);
        canvas_.SetFont(DiagramPointSize);

        for (size_t half = 0; half < cell.channels.size(); ++half) {
            const TChannel* channel = cell.channels[half];
            if (!channel)
                continue;
            // Wire heights are 0.45 R_ into the first half and 1.45 R_ into the second; with R_
            // 100 that is y + 45 and y + 145.
            const int wireY = y + RoundedPart(half == 0 ? 0.45 : 1.45, R_);
            // A stub of W_/3 leads outward from the connector box's outer side.
            canvas_.Line(connectorFar - inward * (W_ / 3), wireY, connectorFar, wireY);
            const int nameTop = y + static_cast<int>(half) * R_;
            const int nameX = connectorFar - inward * (W_ / 2);
            // The name stands half a W_ outward from the connector box. It is right-aligned on the
            // left column so it ends there, and left-aligned on the right column.
            canvas_.TextOutTop(nameX, nameTop, channel->GetDisplayName(),
                               left ? TPrintCanvas::alRight : TPrintCanvas::alLeft);
        }
    }

    const TApplInfo& applInfo_;
    const TModule& module_;
    TPrintCanvas& canvas_;
    const int M_;
    const int W_;
    const int R_;
    const int cell_;
};

} // namespace

// Uses the same GJH filter as PrintModulePages, so the counted total matches the pages printed.
int CountModulePages(const TApplInfo& applInfo)
{
    int count = 0;
    for (const auto& module : applInfo.Modules())
        if (module->ModuleType != mtGJH)
            ++count;
    return count;
}

// pageCounter is passed by reference through every page, so the numbering continues across
// modules.
void PrintModulePages(const TApplInfo& applInfo, TPrintCanvas& canvas, int& pageCounter, int totalPages)
{
    for (const auto& module : applInfo.Modules())
        if (module->ModuleType != mtGJH)
            PrintModulePage(applInfo, *module, canvas, pageCounter, totalPages);
}

void PrintModulePage(const TApplInfo& applInfo, const TModule& module, TPrintCanvas& canvas, int& pageCounter,
                     int totalPages)
{
    canvas.SetFont(IdentityPointSize);
    // H is the height of "A" in the 8-point font, measured before the header is printed; the
    // identity lines are placed H apart at M/2 + 6H, 7H and 8H.
    const int H = canvas.TextHeight();
    PrintPageHeader(applInfo, canvas, module.GetFullCaption(), pageCounter, totalPages);
    const int M = MarginUnit(canvas.PageWidth());
    canvas.TextOut(M, M / 2 + 6 * H, "Serial number: " + std::to_string(module.SerialNumber));
    canvas.TextOut(M, M / 2 + 7 * H, "Hardware version: " + module.HardwareVersion.GetText());
    canvas.TextOut(M, M / 2 + 8 * H, "Software version: " + module.SoftwareVersion.GetText());
    canvas.SetFont(DiagramPointSize);
    // A type with no diagram gets only the header and identity lines.
    if (const TModuleDiagram* diagram = ModuleDiagramOf(module.ModuleType))
        TDiagramPainter(applInfo, module, canvas).Draw(*diagram);
    // Leaves the pen black for whatever is drawn after this page.
    canvas.SetPen(Qt::black);
}

} // namespace vexa
