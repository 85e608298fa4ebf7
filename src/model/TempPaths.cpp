/*
 * Finds the per-user cache folder and creates it and its VEXA subfolder with mode 0700. With lstat
 * it then checks that VEXA is a real directory owned by this user, and it removes any group or
 * other rights. Every call repeats these checks; the backup file names are built on the folder it
 * returns.
 */
#include "model/TempPaths.h"

#include "model/Exceptions.h"
#include "model/SystemError.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

namespace {

std::string HomeFolder()
{
    // A HOME that is set but empty counts as unset; a non-empty HOME is used before the password
    // entry.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()))
        return pw->pw_dir;
    return "/tmp";
}

void MakeFolder(const std::string& path, mode_t mode)
{
    // An existing folder (EEXIST) is accepted as it is, because the mode only takes effect when
    // mkdir creates the folder; the checks after it cover folders that already existed.
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
        throw EFileError(LastErrorText());
}

} // namespace

std::string PrivateTempFolder()
{
    std::string cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        cache = xdg;
    else
        cache = HomeFolder() + "/.cache";
    MakeFolder(cache, 0700);
    const std::string folder = cache + "/VEXA";
    MakeFolder(folder, 0700);

    struct stat st {};
    // lstat does not follow links, so a symbolic link named VEXA fails the S_ISDIR test.
    if (::lstat(folder.c_str(), &st) != 0)
        throw EFileError(LastErrorText());
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        throw EFileError("The temporary folder \"" + folder + "\" does not belong to this user.");
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        throw EFileError(LastErrorText());
    return folder + "/";
}

std::string BackupFileName() { return PrivateTempFolder() + "backup.idt"; }
std::string UpdateBackupFileName() { return PrivateTempFolder() + "UpdateBackupFile.idt"; }

} // namespace vexa
