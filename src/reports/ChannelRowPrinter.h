#pragma once
// TRowPrinter: the drawing state of one printed channel row. A row is a stack
// of blocks; a block is a run of framed cells of a whole number of lines, each
// a percentage of the table width, the last reaching the right edge. A cell
// shows labels left-aligned at its left border and values right-aligned at its
// right border, line by line. Below the blocks the object-list cells list a
// channel's logic objects; a closing line ends the row.

#include "model/Identities.h"
#include "model/ValueRec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexa {

class TChannel;
class TPrintCanvas;
struct TObjectListEntry;

// One line of a cell: a label (or a text standing alone) at the left border
// and a value ending at the right border; either may be empty.
struct TCellLine {
    std::string label;
    std::string value;
};

class TRowPrinter {
public:
    // Selects Arial 6 regular; the row's top-left corner is (x, y), its width w.
    TRowPrinter(TPrintCanvas& canvas, const TChannel& channel, int x, int y, int w);

    int h() const { return h_; }
    int L() const { return L_; }
    // The width of p per cent of the table.
    int Percent(int p) const;

    // A block of that many lines starts at the current top.
    void BeginBlock(int lines);
    // The 25% cell with the index, the names and, withUnit, the units.
    void NameCell(bool withUnit);
    void Cell(int percent, const std::vector<TCellLine>& lines = {});
    // The cell that reaches the right edge.
    void RestCell(const std::vector<TCellLine>& lines = {});
    // The next block starts below this one, at the left edge.
    void EndBlock();

    // The baseline of line k (0 for the first) of the current block, and the
    // block's bottom.
    int Baseline(int line) const { return top_ + h_ + line * L_; }
    int BlockBottom() const { return top_ + H_; }
    // A text at the left border of line k (0 for the first) of the cell drawn
    // last, cut at that cell's right border and at bottom, so that it never
    // runs into the next cell or below its band.
    void ClippedLabel(int line, const std::string& text, int bottom);

    // One object-list cell: nothing for an empty list.
    void PrintObjectList(const TObjectListEntry& entry, const std::string& label);
    // The lists of state 1, or of every state labelled with its number when
    // the channel uses state selection.
    void ListsOverStates(std::initializer_list<uint8_t> listTypes);
    // The lists of the first state with an empty label.
    void ListsOfFirstState(std::initializer_list<uint8_t> listTypes);
    // The line that closes a row of height rowHeight.
    void CloseRow(int rowHeight);

    // The channel with that id in the channel's own application, or nullptr.
    const TChannel* FindRef(TChannelId id) const;
    // prefix + the display name of the channel with that id, shortened to the
    // width of p per cent (the whole width left of the edge with p = 0), or the
    // literal for a missing channel.
    std::string Ref(const std::string& prefix, TChannelId id, const std::string& missing, int percent) const;
    // A channel as Ref, a constant as prefix + its stored number.
    std::string Operand(const std::string& prefix, const TValueRec& operand, const std::string& missing,
                        int percent) const;

    TPrintCanvas& Canvas() const { return canvas_; }
    const TChannel& Channel() const { return channel_; }

private:
    void DrawCell(int width, const std::vector<TCellLine>& lines);

    TPrintCanvas& canvas_;
    const TChannel& channel_;
    int X_, Y_, W_;
    int h_ = 0, L_ = 0;
    int x_ = 0, top_ = 0, H_ = 0;
    int cellLeft_ = 0;  // the left border of the cell drawn last
};

// The heading of an object-list cell by list type and channel kind, followed by
// the suffix of the way its objects combine.
std::string PrintListHeading(uint8_t channelKind, uint8_t listType, uint8_t combine);

} // namespace vexa
