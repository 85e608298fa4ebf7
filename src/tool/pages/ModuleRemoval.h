#pragma once
// The questions before a module is removed from the application: a module
// that is not there, a module that still has channels, and a master module
// while expansion modules are connected to it are refused with an information
// box; any other module goes only after the user has confirmed it.

#include "model/Identities.h"

#include <string>

namespace vexa {

class TApplInfo;
class TModule;

inline constexpr const char* NoModuleSelectedText = "Please select a module and try again.";
inline constexpr const char* ModuleHasChannelsText =
    "All channels on this module must be removed before you can remove the module itself.";
inline constexpr const char* MasterHasExpansionsText =
    "The master module cannot be removed when there are expansion modules connected to it.";

// "Module "<full caption>" will be removed. This cannot be undone. Do you want to proceed?"
std::string ModuleRemovalQuestion(const TModule& module);

// Shows the refusal or asks for the confirmation; the module that may be
// removed now, or null when it must stay. Changes nothing.
TModule* AskModuleRemoval(const TApplInfo& appl, TModuleId moduleId);

} // namespace vexa
