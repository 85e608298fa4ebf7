#pragma once
// The connection diagram of each module type as a constant table: the box
// height in rows, its grey, and the groups of pin cells in the left and right
// column. A channel-kind group has as many cells as the type offers channels of
// the kind (single cells, or double cells for output pairs with optional +RET
// and -RET rows); a fixed group (power, CAN, serial line) lists its cells. One
// routine draws every table (ModulePages.cpp).

#include <cstdint>
#include <span>

namespace vexa {

enum TDiagramColumn : uint8_t { dcLeft, dcRight };

// A cell without channel: its function text and connector text as printed.
struct TFixedCell {
    const char* function;
    const char* connector;
};

struct TDiagramGroup {
    TDiagramColumn column = dcLeft;
    // The row of the heading; the cells follow from the next row.
    int headingRow = 0;
    // A fixed group: its heading and cells.
    const char* heading = nullptr;
    std::span<const TFixedCell> cells;
    // A channel-kind group (kind >= 0): the kind, the kind whose pins label
    // the connectors (its own when -1) and the first function letter.
    int kind = -1;
    int pinKind = -1;
    char firstLetter = 'A';
    // Two channels on one pin, a double cell per pair; with retRows the +RET
    // and -RET rows under each pair, with the connectors taken in pair order.
    bool pairs = false;
    std::span<const char* const> plusRet;
    std::span<const char* const> minusRet;
    // A literal connector text instead of the pin table's (the alarm output).
    const char* connector = nullptr;
    // The channels are looked up on module number 0 (the alarm outputs).
    bool onModuleZero = false;

    bool IsKindGroup() const { return kind >= 0; }
    bool HasRetRows() const { return !plusRet.empty(); }
};

struct TModuleDiagram {
    int boxRows = 0;  // N: the box spans rows 0 .. N
    int grey = 224;   // red, green and blue of the box
    std::span<const TDiagramGroup> groups;
};

// The diagram of a module type; none (no groups) for HVB, GJH and unknown types.
// GJF2 and HZ2 share one.
const TModuleDiagram* ModuleDiagramOf(uint8_t moduleType);

} // namespace vexa
