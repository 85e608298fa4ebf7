#pragma once
// A file of the fuzzing process's own for readers that only take a path: each
// input is written to it before the reader opens it. Shared by the libFuzzer
// targets and the corpus replay tests.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace vexafuzz {

// A folder of this process's own in memory (/dev/shm) where there is one, else
// under the temporary folder: made on first use, removed with everything in it
// when the process ends.
inline const std::filesystem::path& ScratchFolder()
{
    struct TFolder {
        std::filesystem::path Path = (::access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm")
                                                                       : std::filesystem::temp_directory_path()) /
                                     ("vexa-fuzz-" + std::to_string(::getpid()));
        TFolder() { std::filesystem::create_directories(Path); }
        ~TFolder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
    };
    static const TFolder folder;
    return folder.Path;
}

// Writes the bytes as the file `name` of the scratch folder and returns its path.
inline std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = ScratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

} // namespace vexafuzz
