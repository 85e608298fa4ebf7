#pragma once
// What a master module sends to each model of expansion module: the network
// commands for its inputs and status, its configuration frames and its output
// frames, built byte for byte as the master puts them on the bus. A master
// cycle of a model is the set of frames a master sends it once per cycle; the
// full set is every model at every address it may have.

#include "CanMaster.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vexa::test {

enum class TSimModel : uint8_t { GJA, GJE, Nuv, GJA2, GJH, WYK8, GJF2 };

struct TModelCommands {
    const char* name;
    uint8_t inputNode;  // the network command for every module's inputs
    uint8_t inputCode;
    uint8_t statusNode; // 0: the model has no status frame
    uint8_t statusCode;
    uint8_t addresses;  // how many addresses the model may have (from 0)
};

inline constexpr TSimModel AllSimModels[] = {TSimModel::GJA,  TSimModel::GJE, TSimModel::Nuv, TSimModel::GJA2,
                                             TSimModel::GJH,  TSimModel::WYK8, TSimModel::GJF2};

const TModelCommands& ModelCommands(TSimModel model);
std::optional<TSimModel> ModelByName(const QString& name);

// Network commands: the inputs of every module of the model, the status of
// the module at `address` (node + 1 + address).
TMasterFrame InputCommand(TSimModel model);
TMasterFrame StatusCommand(TSimModel model, uint8_t address);

// Configuration frames.
TMasterFrame DateRequest(uint32_t configurationId);                    // 00 10
TMasterFrame NuvFilters(uint8_t address, uint8_t k0, uint8_t k1);       // 614 + 10a: 64 k0 k1
TMasterFrame Gja2Configuration(uint8_t address, uint8_t code, std::array<uint8_t, 4> bytes); // 310 + 10a
TMasterFrame Gjf2Configuration(uint8_t address, uint8_t code, std::array<uint8_t, 5> bytes); // 410 + 10a
// A message of the GJF2's J1939 gateway defined: code 84 (transmit entry) or
// 85 (receive entry), the entry (0-15), its CAN identifier and its 29-bit
// J1939 identifier.
TMasterFrame Gjf2J1939Entry(uint8_t address, uint8_t code, int entry, uint32_t canId, uint32_t j1939Id);
TMasterFrame Wyk8Alarm(uint8_t alarm);                                  // 1810: C2 n

// Output frames. Currents are 13-bit two's complement (negative values
// allowed); duties 16-bit.
TMasterFrame GjaOutputs(uint8_t address, int group, uint8_t states, std::array<int, 3> currents);
TMasterFrame GjeOutputs(uint8_t address, uint8_t states);
TMasterFrame NuvOutputs(uint8_t states); // bit a for the Nuv at address a
TMasterFrame Gja2Outputs(uint8_t address, uint8_t states, std::array<int, 4> currents);
TMasterFrame Gja2Duties(uint8_t address, std::array<uint16_t, 4> duties);
TMasterFrame Wyk8Outputs(uint8_t states, std::array<int, 2> currents);
TMasterFrame Wyk8Duties(std::array<uint16_t, 4> duties);        // 1822: PWM 0-3
TMasterFrame Wyk8UpperDuties(std::array<uint16_t, 2> duties);   // 1823: PWM 4-5
TMasterFrame Gjf2Outputs(uint8_t address, uint8_t states, std::array<int, 2> currents, uint16_t egas);
TMasterFrame Gjf2Duties(uint8_t address, int group, std::array<uint16_t, 3> duties);

// The network commands for every input frame of the model (the GJA's second
// input frame has a command of its own).
std::vector<TMasterFrame> InputCommands(TSimModel model);
// The configuration that enables the inputs of the module at `address`
// (where it needs one) and its output frames.
std::vector<TMasterFrame> ModuleFrames(TSimModel model, uint8_t address);
// One master cycle of the module at `address`: its configuration that enables
// its inputs (where it needs one), its output frames and its input command.
std::vector<TMasterFrame> MasterCycle(TSimModel model, uint8_t address);
// The cycle of a full set: every model at every address, the input commands once.
std::vector<TMasterFrame> FullSetCycle();

} // namespace vexa::test
