#pragma once
// Where a module page puts its cells: the views (tabs) a module type offers,
// which view shows a channel kind, and for one view the groups of cells of each
// kind in the two columns beside the block picture, with their captions, index
// names and places. Positions are in picture coordinates, in pixels.

#include "model/Identities.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexa {

enum TPageColumn { pcLeft, pcRight };

struct TModulePageGroup {
    uint8_t Kind = 0;
    TPageColumn Column = pcLeft;
    // Top of the group's caption label.
    int LabelTop = 0;
    // The kind's caption with its accelerator ("&").
    std::string Caption;
};

struct TModulePageCell {
    uint8_t Kind = 0;
    uint8_t Number = 0;
    TChannelId Id = NoChannelId;
    TPageColumn Column = pcLeft;
    int Top = 0;
    std::string IndexName;
    // Index into the layout's groups.
    size_t Group = 0;
};

struct TModulePageLayout {
    std::vector<TModulePageGroup> Groups;
    std::vector<TModulePageCell> Cells;
    int PictureHeight = 0;
};

// The tab captions of a module type's views, in view order.
std::vector<std::string> ModulePageViewCaptions(uint8_t moduleType);
// The first view of the module type that shows the kind, or -1 (also for a
// kind beyond the table, such as the kind part of no channel).
int ModulePageViewOfKind(uint8_t moduleType, unsigned kind);
// The view a page opens with for the channel last current on it: the view
// showing that channel's kind, else the first.
int ModulePageStartView(uint8_t moduleType, TChannelId lastChannelId);

// The index box text of cell number i of the kind: "X", "Y", "Z" for DAC;
// "A1", "A2", "B1" ... for the outputs that come in pairs; "1" .. "64" for FP;
// "A", "B", "C" ... for every other kind.
std::string ModulePageIndexName(uint8_t kind, unsigned number);
// Output kinds whose cells are paired (even number with the odd one after it).
bool IsPairedOutputKind(uint8_t kind);

// Lays out one view of a module. cellHeight is the height of one cell.
TModulePageLayout LayoutModulePage(uint8_t moduleType, uint8_t moduleNumber, int view, int cellHeight);

} // namespace vexa
