#include "model/SafeSave.h"

#include "model/Exceptions.h"
#include "model/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vexa {

std::string ExtractFileName(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return fileName.substr(dot);
}

std::string ChangeFileExt(const std::string& fileName, const std::string& newExtension)
{
    const std::string ext = ExtractFileExt(fileName);
    return fileName.substr(0, fileName.size() - ext.size()) + newExtension;
}

namespace {

// Copies the bytes of one file to another (used when a hard link is impossible).
void CopyFileContent(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw EFileError(LastErrorText());
    TFileWriter out(to);
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(in);
            throw EReadError(ReadErrorText);
        }
        if (n == 0)
            break;
        out.Write(buffer.data(), static_cast<size_t>(n));
    }
    ::close(in);
    out.Commit();
}

} // namespace

void SaveFileSafely(const std::string& fileName, const std::function<void(TFileWriter&)>& write,
                    const std::string& backupExtension, std::optional<unsigned> fileMode)
{
    std::string tempName = fileName + ".XXXXXX";
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0)
        throw EFileError(LastErrorText());

    struct stat existing {};
    const bool targetExists = ::stat(fileName.c_str(), &existing) == 0;
    // The new file keeps the permissions of the one it replaces, unless told otherwise.
    // mkstemp made it 0600, so a private file is never readable by others meanwhile.
    const mode_t mode = fileMode ? static_cast<mode_t>(*fileMode & 07777)
                                 : (targetExists ? (existing.st_mode & 07777) : 0644);
    ::fchmod(fd, mode);

    try {
        TFileWriter writer = TFileWriter::FromDescriptor(fd, tempName);
        write(writer);
        writer.Commit();

        if (targetExists && !backupExtension.empty()) {
            const std::string backupName = ChangeFileExt(fileName, backupExtension);
            ::unlink(backupName.c_str());
            if (::link(fileName.c_str(), backupName.c_str()) != 0)
                CopyFileContent(fileName, backupName);
        }
        if (::rename(tempName.c_str(), fileName.c_str()) != 0)
            throw EFileError(LastErrorText());
    } catch (...) {
        ::unlink(tempName.c_str());
        throw;
    }
}

} // namespace vexa
