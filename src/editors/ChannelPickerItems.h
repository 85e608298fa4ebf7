#pragma once
// What a channel picker lists, without its widgets: first the fixed entries
// ("True", "None", ...), then the application's channels of a kind set in the
// application's order, one heading per kind before its channels. Headings are
// no choice: a selection that lands on one moves off it.

#include "model/ChannelKinds.h"
#include "model/Identities.h"

#include <string>
#include <vector>

namespace vexa {

class TApplInfo;

enum class TPickerItemKind { Extra, Heading, Channel };

struct TPickerItem {
    TPickerItemKind Kind = TPickerItemKind::Extra;
    std::string Text;
    // The channel of a channel item, else NoChannelId.
    TChannelId Id = NoChannelId;
    // The kind of a heading or channel item.
    uint8_t ChannelKind = ctNone;

    bool operator==(const TPickerItem&) const = default;
};

std::vector<TPickerItem> ChannelPickerItems(const TApplInfo& appl, TChannelKindSet kinds,
                                            const std::vector<std::string>& extraItems);

// The index a picker settles on after its selection changed to newIndex
// (lastIndex was the one before): off a heading downwards when the user moved
// down, upwards otherwise (also when there is nothing below), item 1 when that
// leaves the list at the top; never past the list's ends (-1, no selection,
// when nothing else fits).
int SettlePickerIndex(const std::vector<TPickerItem>& items, int newIndex, int lastIndex);

// The first channel of the list (item 1 of a picker without fixed entries); -1 when it lists none.
int FirstChannelIndex(const std::vector<TPickerItem>& items);

// The index of the channel's item, or -1 when it is not listed.
int PickerIndexOf(const std::vector<TPickerItem>& items, TChannelId id);

} // namespace vexa
