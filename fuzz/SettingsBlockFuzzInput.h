#pragma once
// One input of the settings-block fuzz target: the bytes are a settings file
// (.iss) imported into the simulator window with the application open. What
// reads (or reads in part: a short read applies what came before it) is
// exported again; that export imported once more must export the same bytes,
// so read -> write -> read keeps the panels, links and values. The check that
// an import makes before it changes anything refuses exactly the blocks that
// do not read whole. Only the
// program's own failures are expected; anything else (another exception, a
// sanitizer report, an export that changes) is a finding. Shared by the
// libFuzzer target and the corpus replay test.

#include "SimulatorWindowFuzz.h"

#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/SeqReader.h"

#include <cstdlib>

namespace vexafuzz {

// Writes the window's settings block to the scratch file `name`; returns its bytes.
inline QByteArray ExportSettingsBlock(vexa::sim::TMainWindow& window, const std::string& name)
{
    const std::string path = (ScratchFolder() / name).string();
    {
        vexa::TFileWriter writer(path);
        window.WriteSettingsBlock(writer);
        writer.Commit();
    }
    return ReadScratchBytes(path);
}

// Returns whether the whole block read.
inline bool FuzzSettingsBlock(vexa::sim::TMainWindow& window, const uint8_t* data, size_t size)
{
    bool checked = true;
    try {
        vexa::sim::TMainWindow::CheckSettingsBlock(std::span<const uint8_t>(data, size), window.ApplInfo());
    } catch (const vexa::Exception&) {
        checked = false;
    }
    bool whole = true;
    try {
        vexa::TSeqReader reader(std::span<const uint8_t>(data, size));
        window.ReadSettingsBlock(reader, QStringLiteral("fuzz.iss"));
    } catch (const vexa::Exception&) {
        whole = false;
    }
    if (checked != whole)
        std::abort();
    const QByteArray first = ExportSettingsBlock(window, "first.iss");
    {
        vexa::TSeqReader reader(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(first.constData()),
                                                         size_t(first.size())));
        window.ReadSettingsBlock(reader, QStringLiteral("first.iss"));
    }
    if (ExportSettingsBlock(window, "second.iss") != first)
        std::abort();
    return whole;
}

} // namespace vexafuzz
