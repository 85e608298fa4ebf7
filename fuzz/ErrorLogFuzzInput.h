#pragma once
// One input of the error/event log fuzz target: the bytes are a whole .ide file
// of either generation. A file that reads is sorted by every key, counted and
// written again, so the sort and the writers meet whatever the readers let
// through. Only the program's own failures are expected; anything else
// (another exception, a sanitizer report) is a finding. Shared by the libFuzzer
// target and the corpus replay test.

#include "model/ApplInfo.h"
#include "model/ErrorLog.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vexafuzz {

inline bool FuzzErrorLogFile(const uint8_t* data, size_t size)
{
    static vexa::TApplInfo appl;
    vexa::TErrorLog log;
    try {
        log.LoadFromBytes(std::span<const uint8_t>(data, size), "fuzz.ide", appl, false);
    } catch (const vexa::Exception&) {
        return false;
    }
    for (int sortBy = vexa::lsbTime; sortBy <= vexa::lsbStatusText; ++sortBy)
        log.Sort(sortBy);
    log.UpdateStatistics();
    vexa::TFileWriter sink("/dev/null");
    vexa::FileWriteCardinal(sink, 0);
    appl.WriteToFile(sink, "fuzz.ide");
    log.WriteLogPart(sink);
    sink.Flush();
    return true;
}

} // namespace vexafuzz
