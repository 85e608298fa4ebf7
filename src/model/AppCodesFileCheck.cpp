#include "model/AppCodesFileCheck.h"

#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/SafeSave.h"
#include "model/SettingsFileCheck.h"
#include "model/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vexa {

namespace {

constexpr unsigned PrivateFileMode = 0600;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool ReadAll(int fd, std::string& bytes)
{
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

std::vector<int> UnreadableLines(std::string_view bytes)
{
    if (bytes.starts_with(ByteOrderMark))
        bytes.remove_prefix(ByteOrderMark.size());
    return UnreadableSettingsLines(bytes);
}

std::string Named(const std::string& fileName) { return "The application code file \"" + fileName + "\""; }

} // namespace

std::string CheckAppCodesFile(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    std::string bytes;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !ReadAll(fd, bytes)) {
        ::close(fd);
        return {};
    }
    std::string notice;
    if ((info.st_mode & 077) != 0) {
        if (info.st_uid == ::getuid() && ::fchmod(fd, PrivateFileMode) == 0)
            notice = Named(fileName) + " could be read by other users; now only you may read it.";
        else
            notice = Named(fileName) + " can be read by other users and cannot be made private: " + LastErrorText()
                     + ".";
    }
    ::close(fd);
    if (const std::vector<int> lines = UnreadableLines(bytes); !lines.empty()) {
        if (!notice.empty())
            notice += "\n\n";
        notice += Named(fileName) + " holds lines that cannot be read (line " + LineNumbersText(lines)
                  + "); they are passed over, and the codes they may hold are not known. The file is left as it "
                    "is; when codes are saved, it is first kept as \""
                  + fileName + DamagedAppCodesFileSuffix + "\".";
    }
    return notice;
}

void KeepDamagedAppCodesFile(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return;
        throw EFileError(Named(fileName) + " cannot be read: " + LastErrorText());
    }
    struct stat info {};
    std::string bytes;
    const bool read = ::fstat(fd, &info) == 0 && (!S_ISREG(info.st_mode) || ReadAll(fd, bytes));
    const std::string failure = read ? std::string() : LastErrorText();
    ::close(fd);
    if (!read)
        throw EFileError(Named(fileName) + " cannot be read: " + failure);
    if (UnreadableLines(bytes).empty())
        return;
    SaveFileSafely(fileName + DamagedAppCodesFileSuffix,
                   [&bytes](TFileWriter& writer) { writer.Write(bytes.data(), bytes.size()); }, "", PrivateFileMode);
}

} // namespace vexa
