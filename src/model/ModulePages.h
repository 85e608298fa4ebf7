#pragma once
// The layout of the main window's module pages, per module type: up to five
// page captions (the non-empty ones come first and are the page tabs), the
// kinds of channels on each page, and the kinds laid out in a page's left column
// (the others go to the right column).

#include "model/ChannelKinds.h"
#include "model/ModuleTypes.h"

#include <array>
#include <cstddef>

namespace vexa {

inline constexpr size_t ModulePageSlots = 5;

extern const std::array<std::array<const char*, ModulePageSlots>, ModuleTypeCount> ModulePageCaptions;
extern const std::array<std::array<TChannelKindSet, ModulePageSlots>, ModuleTypeCount> ModulePageKinds;
extern const std::array<TChannelKindSet, ModuleTypeCount> ModulePageLeftKinds;

} // namespace vexa
