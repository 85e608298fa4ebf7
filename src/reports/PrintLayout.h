#pragma once
// The geometry of the printed pages as plain arithmetic: the margin unit, the
// line step, the cell widths of a channel row, the number of lines of a row and
// the walk that cuts the channel table into pages. Counting and printing take
// their pages from the same walk, so the totals in the headers always agree
// with the pages printed. All values are printer device units; divisions go
// toward zero.

#include "model/Identities.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vexa {

class TChannel;

// The margin unit: a tenth of the printable page width.
constexpr int MarginUnit(int pageWidth) { return pageWidth / 10; }
// The line step of a row for the text height h.
constexpr int LineStep(int h) { return h + h / 2; }
// The width of a cell of p per cent of the table width.
constexpr int CellWidth(int tableWidth, int percent) { return tableWidth * percent / 100; }
// Where the channel table starts on every page: below the page header.
constexpr int ChannelTableTop(int marginUnit, int h) { return marginUnit / 2 + 6 * h; }

// The number of lines (of one line step each) of the channel's printed row.
int PrintRowLineCount(const TChannel& channel);

// The objects of the given lists of state 1, or of all eight states when the
// channel uses state selection.
int CountListsOverStates(const TChannel& channel, std::initializer_list<uint8_t> listTypes);
// The objects of the given lists of the first stateCount states.
int CountListsOfStates(const TChannel& channel, int stateCount, std::initializer_list<uint8_t> listTypes);

// A run of channels of one kind on one module shares a group bar.
struct TChannelGroup {
    uint8_t kind = 39;
    uint8_t moduleType = 11;
    int moduleNumber = -1;
    friend bool operator==(const TChannelGroup&, const TChannelGroup&) = default;
};
// The value no channel has: the table starts with a bar, and so does every page.
inline constexpr TChannelGroup NoChannelGroup{};
TChannelGroup GroupOf(const TChannel& channel);

struct TChannelTableRow {
    TChannelGroup group;
    int rowHeight = 0;
};

struct TChannelTableGeometry {
    int marginUnit = 0;  // M
    int pageHeight = 0;
    int h = 0;           // text height of the table's font
};

// Where one row goes: its page (0 for the first), the top of its group bar
// when one stands above it, and the top of the row.
struct TRowPlacement {
    int page = 0;
    bool groupBar = false;
    int barTop = 0;
    int rowTop = 0;
};

struct TChannelTableLayout {
    std::vector<TRowPlacement> rows;
    int pageCount = 1;
};

// The table from the top of the first page: a row that does not fit above the
// lowest usable position (page height - M) goes to a new page, which opens with
// its group bar; a page that holds no row yet takes the row however tall it is.
TChannelTableLayout LayoutChannelTable(const std::vector<TChannelTableRow>& rows, const TChannelTableGeometry& geometry);

} // namespace vexa
