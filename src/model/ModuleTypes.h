#pragma once
// The module types: names, which of them are masters, the system-software id a
// module of the type reports, how many modules of the type an application may
// hold, and the protocol message type of a module reply in the older module
// transfer. The protocol version expected of a master is in Version.h
// (MasterIdpVersions, ExpectedIdpVersions).

#include <array>
#include <cstddef>
#include <cstdint>

namespace vexa {

enum TModuleType : uint8_t {
    mtHVQ, mtHVB, mtGJA, mtGJE, mtNuv, mtGJA2, mtGJH, mtWYK8, mtGJF2, mtHZ2, mtWYK2,
    mtNone
};

inline constexpr size_t ModuleTypeCount = 11;

extern const std::array<const char*, ModuleTypeCount> ModuleTypeNames;
extern const std::array<bool, ModuleTypeCount> ModuleTypeIsMaster;
extern const std::array<uint32_t, ModuleTypeCount> ModuleTypeOsIds;
// Module numbers 0 .. count - 1 are offered for a new module; a type with 0 is
// no longer offered but still read, checked and printed.
extern const std::array<uint8_t, ModuleTypeCount> ModuleTypeMaxCount;
extern const std::array<uint8_t, ModuleTypeCount> ModuleTypeFormIds;

} // namespace vexa
