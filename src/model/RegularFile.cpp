#include "model/RegularFile.h"

#include "model/Exceptions.h"
#include "model/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

namespace {

const char* KindName(unsigned mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISDIR(mode))
        return "a folder";
    return nullptr;
}

} // namespace

std::string NotRegularFileText(const std::string& fileName, unsigned mode)
{
    const char* kind = KindName(mode);
    return "\"" + fileName + "\" is " + (kind ? std::string(kind) + ", not a regular file," : "not a regular file")
           + " and cannot be opened.";
}

void RefuseUnlessRegularFile(const std::string& fileName)
{
    struct stat info {};
    if (::stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw EFileError(NotRegularFileText(fileName, info.st_mode));
}

int OpenRegularFileForReading(const std::string& fileName)
{
    // Looked at first, so that nothing else is ever opened: opening a device
    // may already do something to it.
    struct stat named {};
    if (::stat(fileName.c_str(), &named) != 0)
        throw EFileError(LastErrorText());
    if (!S_ISREG(named.st_mode))
        throw EFileError(NotRegularFileText(fileName, named.st_mode));
    // Another file may take the name before the open: the open does not wait
    // (for a writer of a named pipe), takes no terminal, and what it opened
    // is looked at again.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw EFileError(LastErrorText());
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        const std::string reason = LastErrorText();
        ::close(fd);
        throw EFileError(reason);
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        throw EFileError(NotRegularFileText(fileName, opened.st_mode));
    }
    // Reads of the regular file wait as reads of files do.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace vexa
