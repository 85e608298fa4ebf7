#pragma once
// A master that already holds an application: the application file is sent,
// as the tool sends it, to an emulator on an in-process fake line whose stores
// are then handed to the caller (to teach another emulator, for example the
// one on a pseudo-terminal). Needs a Qt application object.

#include "MasterApplicationStore.h"
#include "MasterChannelStore.h"
#include "MasterCodeCheck.h"
#include "MasterEmulator.h"
#include "MasterModuleStore.h"

#include <string>

namespace vexa::test {

struct TMasterPreload {
    TMasterIdentity Identity;
    TMasterCodeCheck Check;
    TMasterApplicationStore Application;
    TMasterModuleStore Modules;
    TMasterChannelStore Channels;
};

// Sends the application file to a master of its master type; raises what the
// read or the send raises.
void PreloadMaster(const std::string& applicationFile, TMasterPreload& preload);

// Teaches emulator the preloaded stores (they stay the caller's).
void TeachPreloadedMaster(TMasterEmulator& emulator, TMasterPreload& preload);

} // namespace vexa::test
