/*
 * Maps a letter key to a channel number, bounded by the MaxChannels table for the kind and module
 * type.
 */
#include "simulator/ChannelKeys.h"

#include "model/MaxChannels.h"
#include "model/ModuleTypes.h"

namespace vexa::sim {

std::optional<int> LetterChannelNumber(TChannelType kind, uint8_t moduleType, int key)
{
    if (key < 'A' || key > 'Z' || kind >= ChannelKindCount || moduleType >= ModuleTypeCount)
        return std::nullopt;
    // ctDAC counts from 'X', so Y gives 1, while 'A' to 'W' go negative and are refused.
    const int number = key - (kind == ctDAC ? 'X' : 'A');
    if (number < 0 || number >= MaxChannels[kind][moduleType])
        return std::nullopt;
    return number;
}

} // namespace vexa::sim
