#pragma once
// One input of the boot-code fuzz target: the two boot code files of a module
// family as the system-software update reads them from the boot-code folder.
// Byte 0 is the module type (taken modulo the number of types), bytes 1 and 2
// the length of the bootstrap file (little-endian, cut to the bytes left); the
// bootstrap file follows, then the loader file to the end. Code that reads
// holds exactly the bytes the type needs, and written again as hexadecimal
// text it reads back the same; code that does not read is refused with a file
// error that names the file. Anything else (another exception, a sanitizer
// report, code that changes) is a finding. Shared by the libFuzzer target and
// the corpus replay test.

#include "FuzzScratchFile.h"

#include "link/BootDownload.h"
#include "model/Exceptions.h"
#include "model/ModuleTypes.h"

#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vexafuzz {

inline std::string BootCodeFolder(const std::string& name)
{
    const std::filesystem::path folder = ScratchFolder() / name;
    std::filesystem::create_directories(folder);
    return folder.string();
}

// The bytes as hexadecimal text, 16 to a line.
inline std::string BootCodeHexText(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char digits[3];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text += digits;
        if (i % 16 == 15)
            text += "\r\n";
    }
    return text;
}

inline void WriteBootCodeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Returns whether the code read.
inline bool FuzzBootCode(const uint8_t* data, size_t size)
{
    using namespace vexa;
    if (size < 3)
        return false;
    const uint8_t type = static_cast<uint8_t>(data[0] % ModuleTypeCount);
    const size_t bootstrapSize = std::min<size_t>(size_t(data[1] | data[2] << 8), size - 3);
    const std::string folder = BootCodeFolder("boot-in");
    WriteScratchFile(std::string("boot-in/") + BootstrapCodeFileName, data + 3, bootstrapSize);
    WriteScratchFile(std::string("boot-in/") + LoaderCodeFileName, data + 3 + bootstrapSize, size - 3 - bootstrapSize);
    TBootCode code;
    try {
        code = LoadBootCode(folder, type);
    } catch (const EFileError& e) {
        const std::string& text = e.Message();
        if (text.find(BootstrapCodeFileName) == std::string::npos && text.find(LoaderCodeFileName) == std::string::npos)
            std::abort();
        return false;
    }
    if (code.Bootstrap.size() != (NeedsBootstrap(type) ? BootstrapCodeSize : 0)
        || code.Loader.size() != (NeedsLoader(type) ? LoaderCodeSize : 0))
        std::abort();

    const std::string again = BootCodeFolder("boot-out");
    WriteBootCodeFile(again + "/" + BootstrapCodeFileName, BootCodeHexText(code.Bootstrap));
    WriteBootCodeFile(again + "/" + LoaderCodeFileName, BootCodeHexText(code.Loader));
    const TBootCode read = LoadBootCode(again, type);
    if (read.Bootstrap != code.Bootstrap || read.Loader != code.Loader)
        std::abort();
    return true;
}

} // namespace vexafuzz
