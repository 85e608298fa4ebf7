#pragma once
// What the simulator's open command makes of a file and an application:
// the file kind by its extension, the panel each module gets, and the live
// values an opened application starts from.

#include "model/Identities.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vexa {
class TApplInfo;
}

namespace vexa::sim {

enum class TSimFileKind { Application, Simulation, GraphLog };

// ".idt" an application, ".ist" a simulation file, ".idl" a graph log, in any
// letter case; any
// other extension raises EFileError "Unknown file type: '<extension>'".
TSimFileKind SimFileKindOf(const std::string& fileName);

// The panel and simulated module a module of the application gets: its type
// and number (an HZ2 master's own inputs and outputs are a GJF2 at its
// number + 10). None for the masters without inputs and outputs (HVQ, HVB,
// WYK2) and for numbers the panel table cannot hold.
struct TSimulatedModule {
    uint8_t PanelType;
    uint8_t Number;
};
std::optional<TSimulatedModule> SimulatedModuleOf(uint8_t moduleType, uint8_t moduleNumber);
// The entry of a panel in the lookup table (type * 4 + number).
inline constexpr int PanelLookupSize = 44;
int PanelLookupIndex(uint8_t moduleType, uint8_t moduleNumber);

// The simulated values start again: a VIN channel's live value becomes its
// error value, the live values of DIN, FIN and DAC channels 0.
void ResetSimulatedValues(TApplInfo& applInfo);

} // namespace vexa::sim
