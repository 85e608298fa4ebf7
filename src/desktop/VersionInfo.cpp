/*
 * Builds the program's version data from compile-time macros instead of reading a resource, and
 * answers texts and packed version numbers from it. BuildData splits the version into four 16-bit
 * parts and names the strings; the constructor turns each string into a "key=value" line, and
 * GetText looks keys up in those lines. High and Low pack two parts into each 32-bit half, which
 * ProgramVersionFromFile and ProgramBuildFromFile unpack again.
 */
#include "desktop/VersionInfo.h"

#include <array>
#include <filesystem>
#include <system_error>

#ifndef VEXA_VERSION_MAJOR
#error "the build passes VEXA_VERSION_MAJOR, VEXA_VERSION_MINOR and VEXA_BUILD_NUMBER"
#endif

namespace vexa {

namespace {

constexpr const char* NotAvailable = "--not available--";

// Indexed like GetText; slot 0 is never looked up, because index 0 answers the executable name.
constexpr std::array<const char*, 11> TextKeys = {
    "",              "CompanyName",      "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
    "LegalTrademarks", "OriginalFilename", "ProductName",     "ProductVersion", "Comments",
};

std::string RunningExecutable()
{
    std::error_code error;
    // The Linux link /proc/self/exe names the running binary; any error gives an empty name.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

int64_t High(const uint16_t (&parts)[4])
{
    return (int64_t(parts[0]) << 16) | parts[1];
}

int64_t Low(const uint16_t (&parts)[4])
{
    return (int64_t(parts[2]) << 16) | parts[3];
}

TVersionInfo::Data BuildData(const std::string& executable)
{
    static_assert(VEXA_VERSION_MAJOR < 100 && VEXA_VERSION_MINOR < 100, "versions have two digits per part");
    static_assert(VEXA_BUILD_NUMBER >= 0 && VEXA_BUILD_NUMBER <= 0xFFFF, "the build number has 16 bits");
    TVersionInfo::Data data;
    const uint16_t parts[4] = {VEXA_VERSION_MAJOR, VEXA_VERSION_MINOR / 10, VEXA_VERSION_MINOR % 10,
                               VEXA_BUILD_NUMBER};
    std::string versionText;
    for (int i = 0; i < 4; ++i) {
        data.fileVersion[i] = data.productVersion[i] = parts[i];
        versionText += (i ? "." : "") + std::to_string(parts[i]);
    }
    const std::string fileName = std::filesystem::path(executable).filename().string();
    data.strings = {
        {"CompanyName", "VEXA"},
        {"FileDescription", "VEXA tool suite"},
        {"FileVersion", versionText},
        {"InternalName", std::filesystem::path(executable).stem().string()},
        {"OriginalFilename", fileName},
        {"ProductName", "VEXA"},
        {"ProductVersion", versionText},
    };
    return data;
}

} // namespace

TVersionInfo::TVersionInfo() : TVersionInfo(RunningExecutable(), BuildData(RunningExecutable())) {}

TVersionInfo::TVersionInfo(std::string executableFileName, std::optional<Data> data)
    : executableFileName_(std::move(executableFileName)), data_(std::move(data))
{
    if (data_)
        for (const auto& [key, value] : data_->strings)
            keys_.push_back(key + "=" + value);
}

std::string TVersionInfo::GetText(int index) const
{
    if (!data_)
        return NotAvailable;
    if (index == 0)
        return executableFileName_;
    if (index < 0 || index >= static_cast<int>(TextKeys.size()))
        return {};
    const std::string key = TextKeys[static_cast<size_t>(index)];
    for (const std::string& line : keys_) {
        const size_t equals = line.find('=');
        // The first line whose text before its first "=" is exactly the key wins; the value itself
        // may contain "=".
        if (equals != std::string::npos && line.compare(0, equals, key) == 0 && equals == key.size())
            return line.substr(equals + 1);
    }
    return {};
}

int64_t TVersionInfo::FileVersionHigh() const
{
    return data_ ? High(data_->fileVersion) : -1;
}

int64_t TVersionInfo::FileVersionLow() const
{
    return data_ ? Low(data_->fileVersion) : -1;
}

int64_t TVersionInfo::ProductVersionHigh() const
{
    return data_ ? High(data_->productVersion) : -1;
}

int64_t TVersionInfo::ProductVersionLow() const
{
    return data_ ? Low(data_->productVersion) : -1;
}

TVersion TVersionInfo::ProgramVersionFromFile() const
{
    const auto ms = static_cast<uint32_t>(FileVersionHigh());
    const auto ls = static_cast<uint32_t>(FileVersionLow());
    // Continuing 5.23 build 17: the high half is 0x00050002 and the low half 0x00030011, giving
    // major 5 and minor (10 x 2 + 3) % 256 = 23.
    return TVersion(ms >> 16, (10 * (ms & 0xFFFFu) + (ls >> 16)) % 256);
}

int TVersionInfo::ProgramBuildFromFile() const
{
    // For 5.23 build 17 the low word of 0x00030011 is 0x11, that is build 17.
    return static_cast<int>(static_cast<uint32_t>(FileVersionLow()) & 0xFFFFu);
}

} // namespace vexa
