/*
 * Reads the graph log's measure settings from a whole mapped file and writes them through a safe
 * save, each while a BusyScope is held.
 */
#include "model/MeasureSettingsFile.h"

#include "model/CheckFileWritable.h"
#include "model/Exceptions.h"
#include "model/GraphInfo.h"
#include "model/MappedFile.h"
#include "model/SafeSave.h"
#include "model/UserInteraction.h"

#include <filesystem>

namespace vexa {

void ReadMeasureSettingsFile(TGraphInfo& graph, const std::string& fileName)
{
    std::error_code error;
    // The error_code form makes a failing check count as missing, so no filesystem exception
    // escapes in place of this message.
    if (!std::filesystem::exists(fileName, error))
        throw EFileError("Cannot find file: " + fileName);
    const TMappedFile file(fileName);
    BusyScope busy;
    TBufReader data = file.Reader();
    graph.ReadSettings(data, fileName);
}

void WriteMeasureSettingsFile(const TGraphInfo& graph, const std::string& fileName)
{
    CheckFileWritable(fileName);
    BusyScope busy;
    // The existing file is checked for writability before anything is written.
    SaveFileSafely(fileName, [&](TFileWriter& file) { graph.WriteSettings(file); });
}

} // namespace vexa
