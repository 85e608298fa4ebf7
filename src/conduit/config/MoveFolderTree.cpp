/*
 * Moves a folder tree depth-first using renames that never overwrite. Sub-folders are emptied into
 * their counterparts first, then whatever remains is renamed across, and emptied source folders
 * are removed. Listing errors simply end a listing.
 */
#include "conduit/config/MoveFolderTree.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace vexa {

namespace fs = std::filesystem;

namespace {

struct TEntry {
    std::string name;
    bool folder = false;
};

// The entries of folder in name order; a symbolic link counts as a file.
std::vector<TEntry> EntriesOf(const std::string& folder)
{
    std::vector<TEntry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // symlink_status does not follow the link, so a link to a folder is renamed as one entry
        // rather than descended into.
        const bool isFolder = it->symlink_status(typeError).type() == fs::file_type::directory;
        entries.push_back({it->path().filename().string(), isFolder});
    }
    std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.name < b.name; });
    return entries;
}

// A rename that never replaces what exists under the new name.
bool RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only a kernel or file system without RENAME_NOREPLACE falls back; any other error, such as
    // EEXIST, counts as a failure.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: look first.
    struct stat st {};
    // Anything already at to, or an lstat error other than not-found, refuses the move.
    if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT)
        return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

bool MoveFolderTree(const std::string& source, const std::string& dest)
{
    bool moved = true;
    for (const TEntry& entry : EntriesOf(source)) {
        if (!entry.folder)
            continue;
        if (!MoveFolderTree(source + entry.name + "/", dest + entry.name + "/")) {
            moved = false;
            break;
        }
    }
    std::error_code ec;
    fs::create_directories(dest, ec);
    if (ec)
        return false;
    // A sub-folder emptied by its recursive move has already been removed. One still present is
    // renamed whole, which fails because dest already holds that name.
    for (const TEntry& entry : EntriesOf(source))
        if (!RenameWithoutReplacing(source + entry.name, dest + entry.name))
            moved = false;
    if (EntriesOf(source).empty())
        fs::remove(source, ec);
    return moved;
}

} // namespace vexa
