#pragma once
// What the add-module dialog offers: without a master module the master types
// still below their maximum count; under an HVQ or HVB master the expansion
// types below theirs; under any other master nothing. For a type, the free
// CAN addresses of bus "A".

#include "model/Identities.h"

#include <cstdint>
#include <vector>

namespace vexa {

class TApplInfo;

enum class TModuleChoiceKind { Master, Expansion, None };

struct TModuleChoice {
    TModuleChoiceKind Kind = TModuleChoiceKind::None;
    // The types offered, in type order.
    std::vector<uint8_t> Types;
};

TModuleChoice OfferedModuleTypes(const TApplInfo& appl);
// Addresses 0 .. the type's maximum count - 1 that no module of the type has.
std::vector<uint8_t> FreeModuleAddresses(const TApplInfo& appl, uint8_t moduleType);
// The module number of bus and address: bus index x 32 + address.
constexpr uint8_t ModuleBusAddress(int bus, int address) { return static_cast<uint8_t>(bus * 32 + address); }

} // namespace vexa
