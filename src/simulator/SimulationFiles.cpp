/*
 * Serves the open command. It sorts a file by extension, maps each module to a panel type and
 * number, and resets channel live values. SimulatedModuleOf rejects any mapping whose
 * PanelLookupIndex would fall outside the PanelLookupSize-entry table.
 */
#include "simulator/SimulationFiles.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Exceptions.h"
#include "model/ModuleTypes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace vexa::sim {

namespace {

constexpr uint8_t HighestExpansionNumber = 3;
constexpr uint8_t HZ2PanelOffset = 10;

std::string Lower(std::string text)
{
    // The cast to unsigned char keeps tolower's argument in the range it accepts.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

TSimFileKind SimFileKindOf(const std::string& fileName)
{
    // extension() keeps the dot and is empty without one: "A.IDT" gives ".idt", while "a" raises
    // with ''. The message shows the extension in its original case.
    const std::string extension = std::filesystem::path(fileName).extension().string();
    const std::string lower = Lower(extension);
    if (lower == ".idt")
        return TSimFileKind::Application;
    if (lower == ".ist")
        return TSimFileKind::Simulation;
    if (lower == ".idl")
        return TSimFileKind::GraphLog;
    throw EFileError("Unknown file type: '" + extension + "'");
}

// Four numbers per type: type 2, number 3 gives 11.
int PanelLookupIndex(uint8_t moduleType, uint8_t moduleNumber) { return moduleType * 4 + moduleNumber; }

std::optional<TSimulatedModule> SimulatedModuleOf(uint8_t moduleType, uint8_t moduleNumber)
{
    std::optional<TSimulatedModule> simulated;
    switch (moduleType) {
    case mtGJA:
    case mtGJE:
    case mtNuv:
    case mtGJA2:
    case mtGJH:
    case mtWYK8:
    case mtGJF2:
        // Expansion modules numbered above 3 get no panel.
        if (moduleNumber <= HighestExpansionNumber)
            simulated = TSimulatedModule{moduleType, moduleNumber};
        break;
    case mtHZ2:
        // An HZ2 master numbered 1 becomes a GJF2 at 11. The uint8_t sum wraps for numbers above
        // 245, which the check below catches.
        simulated = TSimulatedModule{mtGJF2, uint8_t(moduleNumber + HZ2PanelOffset)};
        break;
    default:
        break;
    }
    // Every panel has its entry in the lookup table.
    if (simulated && (moduleNumber > 0xFF - HZ2PanelOffset ||
                      PanelLookupIndex(simulated->PanelType, simulated->Number) >= PanelLookupSize))
        simulated.reset();
    return simulated;
}

void ResetSimulatedValues(TApplInfo& applInfo)
{
    for (const auto& channel : applInfo.Channels()) {
        switch (channel->Kind) {
        case ctVIN:
            channel->MeasuredValue = channel->ErrorValue;
            break;
        case ctDIN:
        case ctFIN:
        case ctDAC:
            channel->MeasuredInt = 0;
            break;
        default:
            break;
        }
    }
}

} // namespace vexa::sim
