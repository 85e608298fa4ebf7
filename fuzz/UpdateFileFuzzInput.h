#pragma once
// One input of the update-file fuzz target: the bytes are a whole system-software
// update file (.ido). The header is read by the update's reader and by the "File
// info" page's; a header the update takes has its records validated, and every
// record is then read again up to the data sum. Only the program's own failures
// are expected; anything else (another exception, a sanitizer report) is a
// finding. Shared by the libFuzzer target and the corpus replay test.

#include "FuzzScratchFile.h"

#include "model/Exceptions.h"
#include "model/UpdateRecords.h"
#include "model/omKT.h"
#include "shellext/UpdateFileHeader.h"

#include <cstdlib>

namespace vexafuzz {

// Returns whether the file passed the header checks and the validation.
inline bool FuzzUpdateFile(const uint8_t* data, size_t size)
{
    const std::string path = WriteScratchFile("fuzz.ido", data, size);
    try {
        const vexa::TUpdateFileHeader header = vexa::ReadUpdateFileHeader(path);
        (void)vexa::UpdateFileIdentity(header);
    } catch (const vexa::Exception&) {
    }

    vexa::TomKT omkt;
    omkt.FileName = path;
    std::unique_ptr<vexa::TSeqReader> file;
    uint16_t dataSum = 0;
    try {
        file = omkt.CheckUpdateFile(true);
        dataSum = vexa::ValidateUpdateRecords(*file);
    } catch (const vexa::Exception&) {
        return false;
    }
    // A validated file reads to its end as the download reads it.
    const uint32_t count = vexa::ReadUpdateRecordCount(*file);
    for (uint32_t row = 0; row < count; ++row)
        (void)vexa::ReadUpdateRecord(*file);
    uint16_t stored = 0;
    vexa::FileReadWord(*file, stored);
    if (stored != dataSum || !file->AtEnd() || omkt.ModuleType >= vexa::ModuleTypeCount)
        std::abort();
    (void)vexa::DataSumRecordFor(omkt.ModuleType, dataSum);
    return true;
}

} // namespace vexafuzz
