#include "model/SafeSave.h"

#include "model/Exceptions.h"
#include "model/RegularFile.h"
#include "model/SystemError.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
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

// Temporaries of a save are named ".vexa-save-<process id>-<random>" in the
// target's folder: short whatever the target's name, and recognisable as ours
// when a killed save left one behind.
constexpr std::string_view TemporaryPrefix = ".vexa-save-";

std::string FolderOf(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : fileName.substr(0, slash);
}

std::string RandomPart()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::uniform_int_distribution<size_t> pick(0, sizeof Letters - 2);
    std::string part(8, ' ');
    for (char& c : part)
        c = Letters[pick(device)];
    return part;
}

std::string TemporaryName(const std::string& folder)
{
    return folder + "/" + std::string(TemporaryPrefix) + std::to_string(::getpid()) + "-" + RandomPart();
}

// Removes what earlier saves of ours in this folder left when they were killed:
// temporaries of ours whose process no longer runs. Failures are ignored, this
// is housekeeping.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(TemporaryPrefix))
            continue;
        const std::string_view rest = name.substr(TemporaryPrefix.size());
        pid_t pid = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (ec != std::errc() || end == rest.data() || *end != '-' || pid <= 0 || pid == self)
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid())
            continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Creates a new temporary beside the target; its name is returned in name.
int CreateTemporary(const std::string& folder, std::string& name, const std::string& fileName)
{
    for (int attempt = 0;; ++attempt) {
        name = TemporaryName(folder);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST || attempt > 100)
            throw EFileError(WriteFailureText(fileName, errno));
    }
}

// Puts a copy of the file from under a new temporary name beside it and returns
// that name: a hard link where the file system has them (no space needed), else
// a copy of the bytes with the same permissions.
std::string CopyToTemporary(const std::string& from, const std::string& folder, const std::string& fileName)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(folder);
        if (::link(from.c_str(), name.c_str()) == 0)
            return name;
        if (errno != EEXIST)
            break;
    }
    int in = -1;
    try {
        in = OpenRegularFileForReading(from);
    } catch (const EFileError& failure) {
        throw EFileError(std::string(WriteErrorText) + " \"" + fileName + "\": " + failure.Message());
    }
    std::string name;
    try {
        struct stat info {};
        ::fstat(in, &info);
        const int fd = CreateTemporary(folder, name, fileName);
        ::fchmod(fd, info.st_mode & 07777);
        TFileWriter out = TFileWriter::FromDescriptor(fd, fileName);
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw EReadError(WriteFailureText(from, errno));
            if (n == 0)
                break;
            out.Write(buffer.data(), static_cast<size_t>(n));
        }
        out.Commit();
    } catch (...) {
        ::close(in);
        if (!name.empty())
            ::unlink(name.c_str());
        throw;
    }
    ::close(in);
    return name;
}

// Forces the folder's entries (the renames) to the disk; not every file system can.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

mode_t NewFileMode()
{
    // The only portable way to read the mask is to set it; /proc tells without that.
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return 0666 & ~static_cast<mode_t>(mask);
    }
    return 0644;
}

namespace {

// As many links as the system itself follows in one name.
constexpr int MaxLinksFollowed = 40;

struct TTarget {
    std::string path;  // the file the save writes: the name, or the file its links lead to
    bool exists = false;
    mode_t mode = 0; // what the new file gets: the old one's permissions, else the usual mode
};

// Removes stale temporaries of ours beside the file the save writes and looks
// at what it will replace: a folder of that name, or a file that this process
// may not write, fails the save before anything is made. The new file goes in
// by a rename, which asks only for the folder's permission: a file the user
// made read-only would be replaced without a word. Failures name fileName, the
// name the user chose.
TTarget PrepareTarget(const std::string& fileName)
{
    TTarget target;
    target.path = SaveTargetOf(fileName);
    RemoveStaleTemporaries(FolderOf(target.path));
    struct stat existing {};
    target.exists = ::stat(target.path.c_str(), &existing) == 0;
    if (target.exists && S_ISDIR(existing.st_mode))
        throw EFileError(WriteFailureText(fileName, EISDIR));
    // With the rights this process has now (its effective user and capabilities).
    if (target.exists && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        throw EFileError(WriteFailureText(fileName, errno));
    target.mode = target.exists ? (existing.st_mode & 07777) : NewFileMode();
    return target;
}

} // namespace

std::string SaveTargetOf(const std::string& fileName)
{
    std::string path = fileName;
    for (int followed = 0; followed <= MaxLinksFollowed; ++followed) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string linked(PATH_MAX + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), linked.data(), linked.size());
        if (length < 0)
            throw EFileError(WriteFailureText(fileName, errno));
        if (static_cast<size_t>(length) >= linked.size())
            throw EFileError(WriteFailureText(fileName, ENAMETOOLONG));
        linked.resize(static_cast<size_t>(length));
        path = linked.starts_with('/') ? linked : FolderOf(path) + "/" + linked;
    }
    throw EFileError(WriteFailureText(fileName, ELOOP));
}

std::string CreateTemporaryBeside(const std::string& fileName)
{
    const TTarget target = PrepareTarget(fileName);
    std::string name;
    const int fd = CreateTemporary(FolderOf(target.path), name, fileName);
    ::fchmod(fd, target.mode);
    ::close(fd);
    return name;
}

void ReplaceWithTemporary(const std::string& temporary, const std::string& fileName)
{
    std::string target;
    try {
        target = SaveTargetOf(fileName);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw EFileError(WriteFailureText(fileName, error));
    }
    SyncFolder(FolderOf(target));
}

void SaveFileSafely(const std::string& fileName, const std::function<void(TFileWriter&)>& write,
                    const std::string& backupExtension, std::optional<unsigned> fileMode)
{
    // The new file keeps the permissions of the one it replaces, unless told
    // otherwise; a new file gets the usual mode for the user's mask. The
    // temporary is created 0600, so a private file is never readable by others
    // meanwhile.
    //
    // Order of the steps: at every moment the folder holds the last good file and
    // its last good backup. The new file goes to a temporary; the backup is made
    // from the old file under a temporary name and renamed over the old backup
    // (which is held under a further temporary until the end); only then is the
    // new file renamed into place. A failure undoes the backup step and removes
    // every temporary.
    //
    // A symbolic link stays a link: the file it leads to gets the save, and its
    // previous version is kept beside that file.
    const TTarget target = PrepareTarget(fileName);
    const std::string& targetName = target.path;
    const std::string folder = FolderOf(targetName);
    const mode_t mode = fileMode ? static_cast<mode_t>(*fileMode & 07777) : target.mode;
    const bool targetExists = target.exists;

    std::string tempName;
    const int fd = CreateTemporary(folder, tempName, fileName);
    ::fchmod(fd, mode);

    const std::string backupName =
        backupExtension.empty() ? std::string() : ChangeFileExt(targetName, backupExtension);
    std::string heldBackup;     // the previous backup, kept until the new file is in place
    bool backupReplaced = false; // the backup name now holds the copy of the old file
    try {
        TFileWriter writer = TFileWriter::FromDescriptor(fd, fileName);
        write(writer);
        writer.Commit();

        if (targetExists && !backupName.empty()) {
            struct stat oldBackup {};
            if (::lstat(backupName.c_str(), &oldBackup) == 0) {
                if (S_ISDIR(oldBackup.st_mode))
                    throw EFileError(WriteFailureText(backupName, EISDIR));
                heldBackup = CopyToTemporary(backupName, folder, fileName);
            }
            const std::string newBackup = CopyToTemporary(targetName, folder, fileName);
            if (::rename(newBackup.c_str(), backupName.c_str()) != 0) {
                const int error = errno;
                ::unlink(newBackup.c_str());
                throw EFileError(WriteFailureText(backupName, error));
            }
            backupReplaced = true;
        }
        if (::rename(tempName.c_str(), targetName.c_str()) != 0)
            throw EFileError(WriteFailureText(fileName, errno));
    } catch (...) {
        ::unlink(tempName.c_str());
        if (backupReplaced) {
            if (!heldBackup.empty())
                ::rename(heldBackup.c_str(), backupName.c_str());
            else
                ::unlink(backupName.c_str());
        }
        if (!heldBackup.empty())
            ::unlink(heldBackup.c_str());
        throw;
    }
    if (!heldBackup.empty())
        ::unlink(heldBackup.c_str());
    SyncFolder(folder);
}

} // namespace vexa
