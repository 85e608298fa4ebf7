#pragma once
// Teaches the master-module emulator the module commands: it keeps a small
// store of modules, as a master keeps them, so that a module the tool sends can
// be read back. Each stored module has what the module reports about itself
// (serial number and versions), the cmdModule data last received for it and
// the cmdFmiTexts data of each language. The answers follow the master's
// protocol version: the info reply carries the names below 3.00, cmdGetModule
// carries its id at 0 below 6.00 (answered with the per-type form 125 + type)
// and at 16 from 6.00 (answered with cmdModule). Unknown modules are refused
// with "Invalid module", short requests with "Invalid data".
//
// The code check of code-carrying requests is not done here: teach it with
// TeachCodeCheck (MasterCodeCheck.h) before this, listing cmdGetModule and
// cmdGetFmiTexts among its commands.

#include "MasterEmulator.h"

#include "model/Version.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace vexa::test {

struct TStoredModule {
    uint32_t SerialNumber = 0;
    uint8_t HardwareMajor = 1, HardwareMinor = 0;
    uint8_t SoftwareMajor = 1, SoftwareMinor = 0;
    // cmdModule data (module id first); empty until a module is sent or set.
    std::vector<uint8_t> ModuleData;
    // cmdFmiTexts data per language word; empty until sent or set.
    std::array<std::vector<uint8_t>, 2> FmiData;
};

struct TMasterModuleStore {
    TVersion Protocol{6, 2};
    std::map<uint16_t, TStoredModule> Modules;
    // Module messages and FMI text messages received.
    int ModulesReceived = 0;
    int FmiTextsReceived = 0;
};

// Installs the store's answers on emulator; store stays owned by the caller.
void TeachModuleCommands(TMasterEmulator& emulator, TMasterModuleStore& store);

} // namespace vexa::test
