/*
 * Builds the picker's items from the application's channels and maps between list indices and
 * channels, with no widgets involved. SettlePickerIndex keeps a selection off headings,
 * FirstChannelIndex and PickerIndexOf find channel rows, all as plain functions over the item
 * vector that TChannelPicker holds.
 */
#include "editors/ChannelPickerItems.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"

namespace vexa {

std::vector<TPickerItem> ChannelPickerItems(const TApplInfo& appl, TChannelKindSet kinds,
                                            const std::vector<std::string>& extraItems)
{
    std::vector<TPickerItem> items;
    for (const std::string& text : extraItems)
        items.push_back({TPickerItemKind::Extra, text, NoChannelId, ctNone});
    bool first = true;
    uint8_t lastKind = ctNone;
    for (const auto& channel : appl.Channels()) {
        // Kinds at or past ChannelKindCount are left out, since they have no entry in
        // ChannelKindNames.
        if (!InKindSet(kinds, channel->Kind) || channel->Kind >= ChannelKindCount)
            continue;
        // A heading opens each time the kind differs from the previous channel's, so kinds A, B, A
        // in application order give three headings.
        if (first || channel->Kind != lastKind)
            items.push_back({TPickerItemKind::Heading, ChannelKindNames[channel->Kind], NoChannelId, channel->Kind});
        first = false;
        lastKind = channel->Kind;
        items.push_back({TPickerItemKind::Channel, channel->GetDisplayName(), channel->GetId(), channel->Kind});
    }
    return items;
}

int SettlePickerIndex(const std::vector<TPickerItem>& items, int newIndex, int lastIndex)
{
    const int count = static_cast<int>(items.size());
    // Out of range is clamped: -5 gives -1, and 9 in a list of four gives 3.
    if (newIndex < 0 || newIndex >= count)
        return newIndex < 0 ? -1 : count - 1;
    if (items[static_cast<size_t>(newIndex)].Kind != TPickerItemKind::Heading)
        return newIndex;
    // Example: Extra 0, heading 1, channel 2, heading 3, channel 4; last 2, new 3 gives 4; last 4,
    // new 3 gives 2; new 1 from last 0 gives 2.
    int index = newIndex > lastIndex ? newIndex + 1 : newIndex - 1;
    if (index < 0)
        index = 1;
    // A heading at the end reached moving down falls back to the row above it.
    if (index >= count)
        index = newIndex - 1;
    // Landing on another heading, as with two headings side by side, gives no selection.
    if (index < 0 || items[static_cast<size_t>(index)].Kind == TPickerItemKind::Heading)
        return -1;
    return index;
}

int FirstChannelIndex(const std::vector<TPickerItem>& items)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Kind == TPickerItemKind::Channel)
            return static_cast<int>(i);
    return -1;
}

int PickerIndexOf(const std::vector<TPickerItem>& items, TChannelId id)
{
    // NoChannelId never matches, even against fixed entries or headings that carry it.
    if (id == NoChannelId)
        return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Kind == TPickerItemKind::Channel && items[i].Id == id)
            return static_cast<int>(i);
    return -1;
}

} // namespace vexa
