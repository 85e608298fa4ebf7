#pragma once
// One input of the "AppCodes.ini" fuzz target: the bytes are the file of known
// application codes as the program finds it at start-up. A file that reads
// gives codes that are neither empty nor held twice (letter case aside); lines
// that cannot be read and entries that cannot be deciphered are passed over
// and named, as is a count that disagrees with the entries (every entry is
// read all the same), and the notice then names the copy kept before codes
// are saved.
// The codes are then saved into a copy of the file (its other sections kept):
// a damaged file must be kept beside it, byte for byte, as the notice said,
// and the codes must read back the same, in order, from entries that all
// decipher. A file that cannot be read is refused with the program's own error
// and a text. Anything else (another exception, a sanitizer report, codes that
// change on the round trip, a damaged file rewritten without its copy) is a
// finding. Shared by the libFuzzer target and the corpus replay test.

#include "FuzzScratchFile.h"

#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"
#include "model/AppCodesFileCheck.h"
#include "model/Exceptions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vexafuzz {

inline std::string AppCodesScratchFolder(const std::string& name)
{
    const std::filesystem::path folder = ScratchFolder() / name;
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Returns whether the file read whole (no line or entry passed over).
inline bool FuzzAppCodesFile(const uint8_t* data, size_t size)
{
    using namespace vexa;
    const std::string folder = AppCodesScratchFolder("appcodes-in");
    const std::string file = AppCodesFileName(folder);
    WriteScratchFile("appcodes-in/" + std::string(AppCodesFileTitle), data, size);
    TAppCodeList list;
    std::string notice;
    try {
        notice = LoadAppCodes(list, folder);
    } catch (const EFileError& e) {
        if (e.Message().empty())
            std::abort();
        return false;
    }
    TAppCodeList unique;
    for (const std::string& code : list.Items())
        if (code.empty() || !unique.Add(code))
            std::abort();
    const bool damaged = notice.find("\"" + file + DamagedAppCodesFileSuffix + "\"") != std::string::npos;

    const std::string copyFolder = AppCodesScratchFolder("appcodes-out");
    const std::string copy = AppCodesFileName(copyFolder);
    const std::string kept = copy + DamagedAppCodesFileSuffix;
    std::filesystem::remove(kept);
    // The copy is written from the input's bytes: a copy by the system (which
    // the fuzzer's alarm signal may interrupt) would be the target's finding,
    // not the store's.
    WriteScratchFile("appcodes-out/" + std::string(AppCodesFileTitle), data, size);
    SaveAppCodes(list, copyFolder);
    if (std::filesystem::exists(kept) != damaged)
        std::abort();
    if (damaged) {
        std::ifstream in(kept, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes != std::string(reinterpret_cast<const char*>(data), size))
            std::abort();
    }
    TAppCodeList again;
    const std::string againNotice = LoadAppCodes(again, copyFolder);
    if (again.Items() != list.Items() || againNotice.find("cannot be deciphered") != std::string::npos)
        std::abort();
    return !damaged;
}

} // namespace vexafuzz
