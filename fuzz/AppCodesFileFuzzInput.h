#pragma once
// One input of the "AppCodes.ini" fuzz target: the bytes are the file of known
// application codes as the program finds it at start-up. A file that reads
// gives codes that are neither empty nor held twice (letter case aside); the
// codes are then saved into a copy of the file (its other sections kept) and
// must read back the same, in order. A file that does not read is refused
// with the program's own error and a text. Anything else (another exception, a
// sanitizer report, codes that change on the round trip) is a finding. Shared
// by the libFuzzer target and the corpus replay test.

#include "FuzzScratchFile.h"

#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"
#include "model/Exceptions.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vexafuzz {

inline std::string AppCodesScratchFolder(const std::string& name)
{
    const std::filesystem::path folder = ScratchFolder() / name;
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Returns whether the file read.
inline bool FuzzAppCodesFile(const uint8_t* data, size_t size)
{
    using namespace vexa;
    const std::string folder = AppCodesScratchFolder("appcodes-in");
    const std::string file = AppCodesFileName(folder);
    WriteScratchFile("appcodes-in/" + std::string(AppCodesFileTitle), data, size);
    TAppCodeList list;
    try {
        LoadAppCodes(list, folder);
    } catch (const EAppCodeError& e) {
        if (e.Message().empty())
            std::abort();
        return false;
    } catch (const EFileError& e) {
        if (e.Message().empty())
            std::abort();
        return false;
    }
    TAppCodeList unique;
    for (const std::string& code : list.Items())
        if (code.empty() || !unique.Add(code))
            std::abort();

    const std::string copyFolder = AppCodesScratchFolder("appcodes-out");
    std::filesystem::copy_file(file, AppCodesFileName(copyFolder), std::filesystem::copy_options::overwrite_existing);
    SaveAppCodes(list, copyFolder);
    TAppCodeList again;
    LoadAppCodes(again, copyFolder);
    if (again.Items() != list.Items())
        std::abort();
    return true;
}

} // namespace vexafuzz
