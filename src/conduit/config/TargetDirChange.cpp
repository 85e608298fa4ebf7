/*
 * Moves the desktop folders to a new target folder. Both are made under the new folder first; on
 * failure Refuse is told and the old folder is kept. Each old desktop folder is then removed if
 * empty, or its contents are moved after Confirm, with Inform told of leftovers.
 */
#include "conduit/config/TargetDirChange.h"

#include "conduit/ConduitIdentity.h"
#include "conduit/config/MoveFolderTree.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace vexa {

namespace fs = std::filesystem;

namespace {

std::string DesktopFolder(const std::string& targetDir, const char* name)
{
    std::string folder = targetDir;
    // Adds a slash only when one is missing: "/data" and "/data/" both give "/data/<name>/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder + name + "/";
}

// Whether both name one folder (by text, or by the folder they lead to).
bool SameFolder(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

} // namespace

std::string ChangeTargetDir(const std::string& oldDir, const std::string& newDir,
                            const TTargetDirQuestions& questions)
{
    for (const char* name : {ToHandheldFolderName, FromHandheldFolderName}) {
        const std::string folder = DesktopFolder(newDir, name);
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder)) {
            // The fallback reason covers a call that reported no error while the path is still not
            // a folder.
            const std::string reason = ec ? ec.message() : std::strerror(ENOTDIR);
            questions.Refuse("The folder " + folder + " cannot be made: " + reason);
            return oldDir;
        }
    }
    // Choosing the same folder again stops here, once the folders exist, so nothing is moved onto
    // itself.
    if (SameFolder(oldDir, newDir))
        return newDir;
    for (const char* name : {ToHandheldFolderName, FromHandheldFolderName}) {
        const std::string oldFolder = DesktopFolder(oldDir, name);
        // A successful rmdir means the old folder was empty and is now gone; a missing folder is
        // skipped too. Only a non-empty folder goes on to the question.
        if (::rmdir(oldFolder.c_str()) == 0 || (errno != ENOTEMPTY && errno != EEXIST))
            continue;
        if (!questions.Confirm(std::string("Some files were found in the ") + name +
                               " directory, do you want to move them?"))
            continue;
        if (!MoveFolderTree(oldFolder, DesktopFolder(newDir, name)))
            questions.Inform("Some files could not be move from " + oldFolder);
        ::rmdir(oldFolder.c_str());
    }
    return newDir;
}

} // namespace vexa
