#pragma once
// Storing what the module properties dialog collected: the module takes the
// scratch copy, the application is marked changed (saved and sent flags
// cleared), a new J1939 source address reaches the J1939 output channels, and
// a new CAN address moves the module, or switches addresses with the module
// that holds it, after the user's confirmation. A No keeps the address and
// the rest stays stored.

#include "model/Identities.h"

#include <optional>
#include <string>

namespace vexa {

class TApplInfo;
class TModule;

// Where a module parks while two modules switch addresses.
inline constexpr unsigned SpareModuleNumber = 4;

// "Do you want to move module "<full caption>" from CAN address <old> to CAN address <new>?"
std::string ModuleMoveQuestion(const TModule& module, int oldNumber, int newNumber);
// "Do you want to switch CAN address between module "<full caption>" and module "<other full caption>"?"
std::string ModuleSwitchQuestion(const TModule& module, const TModule& other);

struct TModulePropStored {
    // The module as the application holds it now (another object after a move).
    TModule* module = nullptr;
    // Its channels (and those of a module it switched with) have new ids.
    bool moved = false;
};

// module belongs to appl; copy holds every property the dialog collected.
TModulePropStored StoreModuleProps(TApplInfo& appl, TModule& module, const TModule& copy,
                                   std::optional<TModuleId> newId);

} // namespace vexa
