#pragma once
// TVersionInfo: the running program's version data. The build stamps in the
// version and build number (there is no version resource to read); the fixed
// file version is laid out so that it reads back as ProgramVersion and
// ProgramBuild: major.(minor / 10).(minor % 10).build.

#include "model/Version.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexa {

class TVersionInfo {
public:
    struct Data {
        uint16_t fileVersion[4] = {0, 0, 0, 0};     // most significant part first
        uint16_t productVersion[4] = {0, 0, 0, 0};
        std::vector<std::pair<std::string, std::string>> strings;  // key, value
    };

    // The running program, with the version data of this build.
    TVersionInfo();
    // Given data; none stands for a program without version data.
    TVersionInfo(std::string executableFileName, std::optional<Data> data);

    bool HasVersionData() const { return data_.has_value(); }

    // Texts by index: 0 the executable file name, 1-10 the strings below;
    // "--not available--" without version data, empty for a missing string.
    std::string GetText(int index) const;
    std::string ExecutableFileName() const { return GetText(0); }
    std::string CompanyName() const { return GetText(1); }
    std::string FileDescription() const { return GetText(2); }
    std::string FileVersion() const { return GetText(3); }
    std::string InternalName() const { return GetText(4); }
    std::string LegalCopyright() const { return GetText(5); }
    std::string LegalTrademarks() const { return GetText(6); }
    std::string OriginalFilename() const { return GetText(7); }
    std::string ProductName() const { return GetText(8); }
    std::string ProductVersion() const { return GetText(9); }
    std::string Comments() const { return GetText(10); }

    // The 32-bit halves of the fixed versions; -1 without version data.
    int64_t FileVersionHigh() const;
    int64_t FileVersionLow() const;
    int64_t ProductVersionHigh() const;
    int64_t ProductVersionLow() const;

    // One line "key=value" per string.
    const std::vector<std::string>& Keys() const { return keys_; }

    // The program version read from the fixed file version: major = high word
    // of the high half, minor = (10 x low word of the high half + high word of
    // the low half) kept to 8 bits; the build is the low word of the low half.
    TVersion ProgramVersionFromFile() const;
    int ProgramBuildFromFile() const;

private:
    std::string executableFileName_;
    std::optional<Data> data_;
    std::vector<std::string> keys_;
};

} // namespace vexa
