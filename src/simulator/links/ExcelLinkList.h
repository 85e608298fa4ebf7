#pragma once
// The list of spreadsheet links, in the order they were added (a link's place
// is its number for the panels), and the 20 input slots: the positions of the
// input links, filled from the front. The list owns the records.

#include "simulator/links/ExcelCell.h"
#include "simulator/links/PanelLinks.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace vexa::sim {

inline constexpr int InputSlotCount = 20;

class TExcelLinkList {
public:
    // The panel marks of a link (null when its panel does not exist), every
    // panel's marks, and a link shown or hidden on its panel (hints, the
    // module's integrating mark).
    struct THooks {
        std::function<TPanelLinks*(const TExcelCell&)> PanelOf;
        std::function<void(const std::function<void(TPanelLinks&)>&)> EachPanel;
        std::function<void(const TExcelCell&, bool Attached)> Changed;
    };
    enum class TAddResult { Added, NoPanel, NoSlot };

    explicit TExcelLinkList(THooks Hooks) : FHooks(std::move(Hooks)) { FInputSlots.fill(-1); }

    // A new link: appended and attached; refused, it is discarded.
    TAddResult Add(std::unique_ptr<TExcelCell> Link);
    // A link of the list whose settings changed: attached again; refused, it
    // is removed.
    TAddResult Update(TExcelCell* Link);
    // An input link turned into an output link gives up its slot.
    void FreeInputSlot(const TExcelCell* Link);
    void Remove(TExcelCell* Link);
    void Reset();

    int Count() const { return int(FLinks.size()); }
    TExcelCell* At(int Position) const;
    int PositionOf(const TExcelCell* Link) const;
    // The link a panel keeps for a row, if any.
    TExcelCell* Find(const TPanelLinks& Panel, TChannelType Kind, int Index) const;
    const std::array<int, InputSlotCount>& InputSlots() const { return FInputSlots; }
    // The input links in slot order.
    std::vector<TExcelCell*> InputLinks() const;
    bool HasLinks() const;

private:
    TAddResult Attach(TExcelCell* Link, int Position);
    void CompactSlots();

    THooks FHooks;
    std::vector<std::unique_ptr<TExcelCell>> FLinks;
    std::array<int, InputSlotCount> FInputSlots{};
};

} // namespace vexa::sim
