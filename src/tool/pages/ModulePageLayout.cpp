/*
 * Turns a module type's page tables into tab captions and cell positions. The views are counted
 * from the type's non-empty captions, and a view number indexes the type's row of ModulePageKinds.
 * LayoutModulePage walks the kinds in ChannelKindPageOrder and keeps one running top per column.
 * For each kind the view shows that the type has channels of, it adds a group with its caption
 * label, then one cell per channel below it. The picture height comes from the lower of the two
 * columns.
 */
#include "tool/pages/ModulePageLayout.h"

#include "model/ChannelKinds.h"
#include "model/MaxChannels.h"
#include "model/ModulePages.h"
#include "model/ModuleTypes.h"

#include <algorithm>

namespace vexa {

namespace {

// Space above a group for its caption, and the caption's offset above the first cell.
constexpr int GroupSpacing = 30;
constexpr int CaptionAbove = 20;
// Each column's running top starts here, so with the GroupSpacing added before the first group its
// first cell sits at -9 + 30 = 21 and its caption at 1.
constexpr int ColumnStart = -9;
// Added below the end of the lower column to give the picture height.
constexpr int PictureMargin = 10;
// On an HVQ the flash points beyond the first 32 continue in the right column.
constexpr unsigned HvqFpSplit = 32;

// Builds the caption list only to count it; every view-range check below uses this same count.
int ViewCount(uint8_t moduleType)
{
    return static_cast<int>(ModulePageViewCaptions(moduleType).size());
}

} // namespace

std::vector<std::string> ModulePageViewCaptions(uint8_t moduleType)
{
    std::vector<std::string> captions;
    // A type beyond the tables has no views, so later lookups with it find nothing.
    if (moduleType >= ModuleTypeCount)
        return captions;
    // A null or empty caption marks an unused slot of the table and gives no tab.
    for (const char* caption : ModulePageCaptions[moduleType])
        if (caption && *caption)
            captions.emplace_back(caption);
    return captions;
}

int ModulePageViewOfKind(uint8_t moduleType, unsigned kind)
{
    // An unknown module type also gives -1.
    if (moduleType >= ModuleTypeCount || kind >= ChannelKindCount)
        return -1;
    const int views = ViewCount(moduleType);
    // When several views show the kind, the first one wins.
    for (int view = 0; view < views; ++view)
        if (InKindSet(ModulePageKinds[moduleType][static_cast<size_t>(view)], kind))
            return view;
    return -1;
}

int ModulePageStartView(uint8_t moduleType, TChannelId lastChannelId)
{
    // A channel whose kind no view shows, or no channel at all, opens the first view.
    const int view = ModulePageViewOfKind(moduleType, ChannelIdKind(lastChannelId));
    return view < 0 ? 0 : view;
}

bool IsPairedOutputKind(uint8_t kind)
{
    return kind == ctCOUT || kind == ctDOUT || kind == ctALRM || kind == ctPWM;
}

std::string ModulePageIndexName(uint8_t kind, unsigned number)
{
    // DAC cells count from 'X': numbers 0, 1, 2 give X, Y, Z.
    if (kind == ctDAC)
        return std::string(1, static_cast<char>('X' + number));
    if (IsPairedOutputKind(kind))
        return std::string(1, static_cast<char>('A' + number / 2)) + (number % 2 == 0 ? "1" : "2");
    if (kind == ctFP)
        return std::to_string(number + 1);
    return std::string(1, static_cast<char>('A' + number));
}

TModulePageLayout LayoutModulePage(uint8_t moduleType, uint8_t moduleNumber, int view, int cellHeight)
{
    TModulePageLayout layout;
    // One running top per column, indexed by TPageColumn.
    int y[2] = {ColumnStart, ColumnStart};
    // An unknown type or a view out of range gives no groups or cells and a picture height of -9 +
    // 10 = 1.
    if (moduleType < ModuleTypeCount && view >= 0 && view < ViewCount(moduleType)) {
        const TChannelKindSet kinds = ModulePageKinds[moduleType][static_cast<size_t>(view)];
        for (uint8_t kind : ChannelKindPageOrder) {
            if (kind >= ChannelKindCount || !InKindSet(kinds, kind))
                continue;
            // At most 64 cells per kind; a kind with no channels on this module type gets no group
            // at all.
            const int count = std::min(MaxChannels[kind][moduleType], 64);
            if (count <= 0)
                continue;
            // Kinds in the type's left set go to the left column, all others to the right.
            TPageColumn column = InKindSet(ModulePageLeftKinds[moduleType], kind) ? pcLeft : pcRight;
            // The gap is added before the caption is placed, so the caption sits CaptionAbove
            // pixels above the group's first cell.
            y[column] += GroupSpacing;
            layout.Groups.push_back({kind, column, y[column] - CaptionAbove, ChannelKindMenuCaptions[kind]});
            for (unsigned number = 0; number < static_cast<unsigned>(count); ++number) {
                // On an HVQ, FP number 32 onward moves to the right column after a group gap but
                // without a new group entry, so those cells still point to the FP group, whose
                // caption stays on the left.
                if (moduleType == mtHVQ && kind == ctFP && number == HvqFpSplit) {
                    y[pcRight] += GroupSpacing;
                    column = pcRight;
                }
                // The group index is that of the group pushed just above for this kind.
                layout.Cells.push_back({kind, static_cast<uint8_t>(number),
                                        MakeChannelId(kind, moduleType, moduleNumber, number), column, y[column],
                                        ModulePageIndexName(kind, number), layout.Groups.size() - 1});
                // One spare pixel between cells: with cellHeight 20 the tops run 21, 42, 63.
                y[column] += cellHeight + 1;
            }
        }
    }
    // Example: a left column ending at 400 and a right one at 250 give a picture height of 410.
    layout.PictureHeight = std::max(y[pcLeft], y[pcRight]) + PictureMargin;
    return layout;
}

} // namespace vexa
