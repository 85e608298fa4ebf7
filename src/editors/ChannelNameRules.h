#pragma once
// The rules by which the channel editor stores names and units: a new name (or
// unit) typed in language 1 is copied to language 2 while language 2 still
// holds nothing of its own.

#include "model/ChannelMsgLayouts.h"

#include <string>

namespace vexa {

// The language-2 name to store. A new language-1 name (typed differs from
// stored) is taken over when the language-2 edit is empty or still the
// channel's tag.
std::string SecondNameToStore(const std::string& typed1, const std::string& typed2, const std::string& stored1,
                              const std::string& tag);
// The language-2 unit to store: a new language-1 unit is taken over when the
// language-2 edit is empty.
std::string SecondUnitToStore(const std::string& typed1, const std::string& typed2, const std::string& stored1);

// How many characters a name and a unit may have: their slots in the channel
// message, less the closing NUL.
inline constexpr int ChannelNameMaxLength = channel_layouts::NameSlot - 1;
inline constexpr int ChannelUnitMaxLength = channel_layouts::UnitSlot - 1;

} // namespace vexa
