#pragma once
// A file of given bytes and access rights, as the tests of files that only
// their owner should read (the application codes) lay them out.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace vexa::test {

// Writes bytes as the file at path (its folder made if need be) and gives it
// mode; false when a step fails.
inline bool WriteFileWithMode(const std::string& path, std::string_view bytes, mode_t mode)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file)
            return false;
    }
    return ::chmod(path.c_str(), mode) == 0;
}

} // namespace vexa::test
