#pragma once
// A master module that holds a whole application: its identity (reporting an
// application once one was sent), the application-code check of protocol 6.00,
// the application, module and channel stores and the operator's display with
// its picture and keys, all
// taught to one emulator. The pty emulator program and the tests of the send
// and get commands use it.

#include "MasterApplicationStore.h"
#include "MasterChannelStore.h"
#include "MasterCodeCheck.h"
#include "MasterDisplay.h"
#include "MasterEmulator.h"
#include "MasterIdentities.h"
#include "MasterModuleStore.h"
#include "MasterScreen.h"

#include "model/ModuleTypes.h"

namespace vexa::test {

struct TWholeMaster {
    // The identity; HoldsApplication is reported once an application info arrived.
    TMasterReport Report = MasterOfType(mtHVQ);
    TMasterCodeCheck Check;
    TMasterApplicationStore Application;
    TMasterModuleStore Modules;
    TMasterChannelStore Channels;
    TMasterDisplay Display;
    TMasterScreen Screen;
};

// Installs everything on emulator; master stays owned by the caller. Its
// Report may change between requests (the protocol version of the stores
// follows it when taught again).
void TeachWholeApplication(TMasterEmulator& emulator, TWholeMaster& master);

// The same, with the emulator's own identity (OS id and protocol version) the
// master's report.
void TeachWholeMaster(TMasterEmulator& emulator, TWholeMaster& master);

} // namespace vexa::test
