#pragma once
// The measure-settings file (.idm): one settings block of the graph log from
// offset 0 (graph look, title and comment, cursors, trigger settings, slot
// colours and visibility, the measured channels with their graph scales).

#include <string>

namespace vexa {

class TGraphInfo;

// Reads the file into the graph log and selects its channels for measuring in
// the log's application. A missing file raises EFileError "Cannot find file: "
// followed by the name; a damaged one the stream-read error.
void ReadMeasureSettingsFile(TGraphInfo& graph, const std::string& fileName);
// Writes the graph log's settings; an existing read-only file is refused, and
// a failed write leaves an existing file as it was.
void WriteMeasureSettingsFile(const TGraphInfo& graph, const std::string& fileName);

} // namespace vexa
