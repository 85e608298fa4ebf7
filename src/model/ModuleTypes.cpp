/*
 * Per-type tables indexed by TModuleType, each with ModuleTypeCount entries in enum order; mtNone
 * equals ModuleTypeCount, so it has no entry and must never index them.
 */
#include "model/ModuleTypes.h"

namespace vexa {

const std::array<const char*, ModuleTypeCount> ModuleTypeNames = {
    "HVQ", "HVB", "GJA", "GJE", "Nuv", "GJA2", "GJH", "WYK8", "GJF2", "HZ2", "WYK2",
};

const std::array<bool, ModuleTypeCount> ModuleTypeIsMaster = {
    true,  // HVQ
    true,  // HVB
    false, // GJA
    false, // GJE
    false, // Nuv
    false, // GJA2
    false, // GJH
    true,  // WYK8
    false, // GJF2
    true,  // HZ2
    true,  // WYK2
};

const std::array<uint32_t, ModuleTypeCount> ModuleTypeOsIds = {
    58010, 58018, 58002, 58003, 58012, 58013, 58006, 58015, 58016, 58017, 58019,
};

// HVB and HZ2 have 0, so no module number is offered for a new module of those types; the other
// types allow one or four.
const std::array<uint8_t, ModuleTypeCount> ModuleTypeMaxCount = {
    1, 0, 4, 4, 4, 4, 1, 1, 4, 0, 1,
};

const std::array<uint8_t, ModuleTypeCount> ModuleTypeFormIds = {
    125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135,
};

} // namespace vexa
