#pragma once
// One input of the application-file fuzz target: the bytes are a whole
// application file of either generation. A file that reads is written again,
// so the writer meets whatever the readers let through. Only the program's own
// failures are expected; anything else (another exception, a sanitizer report)
// is a finding. Shared by the libFuzzer target and the corpus replay test.

#include "model/ApplInfo.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vexafuzz {

inline bool FuzzApplicationFile(const uint8_t* data, size_t size)
{
    static vexa::TApplInfo appl;
    try {
        appl.LoadFromBytes(std::span<const uint8_t>(data, size), "fuzz.idt", false);
    } catch (const vexa::Exception&) {
        return false;
    }
    vexa::TFileWriter sink("/dev/null");
    appl.WriteToFile(sink, "fuzz.idt");
    sink.Flush();
    return true;
}

} // namespace vexafuzz
