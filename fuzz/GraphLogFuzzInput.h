#pragma once
// One input of the graph-log fuzz target: the bytes are read as a whole graph
// log file (.idl) of either generation and as a measure-settings file (.idm).
// A log that reads is reduced to plot points and written again, so those meet
// whatever the readers let through. Only the program's own failures are
// expected; anything else (another exception, a sanitizer report) is a
// finding. Shared by the libFuzzer target and the corpus replay test.

#include "model/ApplInfo.h"
#include "model/BufReader.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/GraphInfo.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vexafuzz {

// Returns whether the bytes read as a graph log; settingsRead tells whether
// they read as a measure-settings file.
inline bool FuzzGraphLog(const uint8_t* data, size_t size, bool* settingsRead = nullptr)
{
    static vexa::TApplInfo appl;
    static vexa::TGraphInfo graph;
    graph.ApplInfo = &appl;
    const std::span<const uint8_t> bytes(data, size);

    bool settings = true;
    try {
        vexa::TBufReader reader(bytes);
        graph.ReadSettings(reader, "fuzz.idm");
    } catch (const vexa::Exception&) {
        settings = false;
    }
    if (settingsRead)
        *settingsRead = settings;

    try {
        graph.LoadFromBytes(bytes, "fuzz.idl", false);
    } catch (const vexa::Exception&) {
        return false;
    }
    vexa::PlotPointCount = 97;
    graph.BuildPlotPoints(true);
    graph.ViewStart = graph.ViewEnd / 3;
    graph.BuildPlotPoints(false);
    vexa::TFileWriter sink("/dev/null");
    vexa::FileWriteCardinal(sink, 0);
    appl.WriteToFile(sink, "fuzz.idl");
    graph.WriteSettings(sink);
    sink.Flush();
    return true;
}

} // namespace vexafuzz
