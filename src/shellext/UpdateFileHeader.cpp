#include "shellext/UpdateFileHeader.h"

#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/ModuleTypes.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vexa {

namespace {

constexpr const char* OpenErrorText = "Could not open file.";
constexpr const char* ShortReadText = "Could not read from file.";
// The description field: a length byte and up to 255 characters.
constexpr size_t DescriptionFieldSize = 256;

// An open file read in exact pieces; closed when it goes.
class HeaderFile {
public:
    explicit HeaderFile(const std::string& fileName) : fd_(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (fd_ < 0)
            throw EFileError(OpenErrorText);
    }
    HeaderFile(const HeaderFile&) = delete;
    HeaderFile& operator=(const HeaderFile&) = delete;
    ~HeaderFile() { ::close(fd_); }

    // Fills count bytes or raises: a short read never yields a value.
    void Read(void* target, size_t count)
    {
        auto* bytes = static_cast<uint8_t*>(target);
        size_t done = 0;
        while (done < count) {
            const ssize_t got = ::read(fd_, bytes + done, count - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                throw EReadError(ShortReadText);
            done += static_cast<size_t>(got);
        }
    }

    template <typename T>
    T ReadLittleEndian()
    {
        uint8_t bytes[sizeof(T)];
        Read(bytes, sizeof bytes);
        T value = 0;
        for (size_t i = sizeof(T); i-- > 0;)
            value = static_cast<T>((value << 8) | bytes[i]);
        return value;
    }

private:
    int fd_;
};

} // namespace

TUpdateFileHeader ReadUpdateFileHeader(const std::string& fileName)
{
    HeaderFile file(fileName);
    TUpdateFileHeader header;
    header.FormatVersion = file.ReadLittleEndian<uint16_t>();
    if (header.FormatVersion < UpdateFileFormat)
        throw EReadError(std::string(ShortReadText) + " Too old.");
    if (header.FormatVersion > UpdateFileFormat)
        throw EReadError(std::string(ShortReadText) + " Too new.");
    header.SystemSoftwareId = file.ReadLittleEndian<uint32_t>();
    header.VersionMajor = file.ReadLittleEndian<uint8_t>();
    header.VersionMinor = file.ReadLittleEndian<uint8_t>();
    header.ProtocolMajor = file.ReadLittleEndian<uint8_t>();
    header.ProtocolMinor = file.ReadLittleEndian<uint8_t>();
    uint8_t description[DescriptionFieldSize];
    file.Read(description, sizeof description);
    const auto* text = reinterpret_cast<const char*>(description + 1);
    header.Description = AnsiToUtf8(std::string_view(text, description[0]));
    return header;
}

std::string UpdateFileIdentity(const TUpdateFileHeader& header)
{
    std::string name = "omKT-Unknown";
    for (size_t type = 0; type < ModuleTypeCount; ++type) {
        if (ModuleTypeOsIds[type] == header.SystemSoftwareId) {
            name = std::string("omKT-") + ModuleTypeNames[type];
            break;
        }
    }
    // Major as stored, minor in two digits: the version bytes are shown as the
    // file holds them.
    char version[16];
    std::snprintf(version, sizeof version, "%u.%02u", unsigned{header.VersionMajor}, unsigned{header.VersionMinor});
    return name + " " + version;
}

} // namespace vexa
