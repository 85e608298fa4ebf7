#pragma once
// One input of the simulation-file fuzz target: the bytes are a simulation
// file (.ist: an application and the settings block after it) opened in the
// simulator window. A file that opens is saved again; that save opened once
// more must save the same bytes. A file that does not open is refused with its
// message and leaves the window's current file as it was. Anything else (an exception out of the
// open, a sanitizer report, a save that changes) is a finding. Shared by the
// libFuzzer target and the corpus replay test.

#include "SimulatorWindowFuzz.h"

#include <cstdlib>

namespace vexafuzz {

// Returns whether the file opened.
inline bool FuzzSimulationFile(vexa::sim::TMainWindow& window, const uint8_t* data, size_t size)
{
    const QString path = QString::fromStdString(WriteScratchFile("fuzz.ist", data, size));
    window.OpenSimulationFile(path, false);
    if (window.CurrentFile() != path)
        return false;
    const std::string first = (ScratchFolder() / "first.ist").string();
    const std::string second = (ScratchFolder() / "second.ist").string();
    window.SaveSimulationFile(QString::fromStdString(first));
    window.OpenSimulationFile(QString::fromStdString(first), false);
    window.SaveSimulationFile(QString::fromStdString(second));
    if (window.CurrentFile() != QString::fromStdString(second) || ReadScratchBytes(first) != ReadScratchBytes(second))
        std::abort();
    return true;
}

} // namespace vexafuzz
