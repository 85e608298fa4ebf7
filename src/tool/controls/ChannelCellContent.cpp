/*
 * Turns a slot's location and its channel into the plain texts and flags a channel cell shows.
 */
#include "tool/controls/ChannelCellContent.h"

#include "model/Channel.h"
#include "model/ChannelPins.h"

namespace vexa {

TChannelCellSlot ChannelCellSlot(uint8_t kind, uint8_t moduleType, uint8_t moduleNumber, uint8_t number)
{
    return {GetChannelLocationText(kind, moduleType, moduleNumber, number),
            IsInternalChannel(kind, moduleType, number)};
}

TChannelCellContent ChannelCellContent(const TChannel* channel, std::string_view decimalSeparator)
{
    TChannelCellContent content;
    // A null channel leaves Declared false, which makes an empty cell.
    if (!channel)
        return content;
    content.Declared = true;
    content.ChannelName = channel->GetDisplayName();
    // The hint repeats the displayed name; HintValue and Status keep their defaults.
    content.HintName = content.ChannelName;
    content.Value = channel->GetValueText(decimalSeparator);
    content.ShowValue = channel->Selected;
    return content;
}

} // namespace vexa
