#pragma once
// The module diagnostic channels (kind MDGN) of each module type, by channel
// number 0-9: a short name (at most 17 characters), a unit, and the number of
// decimals shown. Numbers a type does not use have an empty name and unit.

#include "model/ModuleTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vexa {

inline constexpr size_t ModuleDiagSlots = 10;

extern const std::array<std::array<const char*, ModuleDiagSlots>, ModuleTypeCount> ModuleDiagNames;
extern const std::array<std::array<const char*, ModuleDiagSlots>, ModuleTypeCount> ModuleDiagUnits;
extern const std::array<std::array<int32_t, ModuleDiagSlots>, ModuleTypeCount> ModuleDiagDecimals;

} // namespace vexa
