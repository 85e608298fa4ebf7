/*
 * Splits file names at the last "/" and at the last point after it to get folders, names and
 * extensions. It changes extensions in the letter case the user typed and recognises the private
 * backup file. It also checks a file before opening it: existence and regular-file status are
 * tested before the extension, so a missing file is reported as missing whatever its name.
 */
#include "tool/documents/DocumentFiles.h"

#include "model/Exceptions.h"
#include "model/RegularFile.h"
#include "model/TempPaths.h"
#include "model/Utf8Text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace vexa {

namespace {

size_t NameStart(std::string_view fileName)
{
    const size_t slash = fileName.find_last_of('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Position of the extension's point, npos when the name part has none.
size_t ExtensionStart(std::string_view fileName)
{
    const size_t point = fileName.find_last_of('.');
    // A point in a folder part is no extension: in "a.b/c" the last point lies before the name
    // start, so the name has none and ChangeFileExtension appends to it.
    if (point == std::string_view::npos || point < NameStart(fileName))
        return std::string_view::npos;
    return point;
}

// A folder is no file to be found, as ever; any other name that is there is
// one a user may hand over.
bool ExistsAndIsNoFolder(const std::string& fileName)
{
    // The error-code overload does not throw, and a name that cannot be examined reports no
    // existence, so it counts as not found.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(std::filesystem::path(fileName), error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

} // namespace

std::string FileExtension(std::string_view fileName)
{
    const size_t point = ExtensionStart(fileName);
    return point == std::string_view::npos ? std::string() : std::string(fileName.substr(point));
}

std::string ChangeFileExtension(std::string_view fileName, std::string_view extension)
{
    const size_t point = ExtensionStart(fileName);
    std::string changed(point == std::string_view::npos ? fileName : fileName.substr(0, point));
    changed += extension;
    return changed;
}

std::string ChangeFileExtensionAsTyped(std::string_view fileName, std::string_view extension)
{
    const std::string current = FileExtension(fileName);
    if (SameFileText(current, extension))
        return std::string(fileName);
    // Capitals means at least one letter and no lower-case letter: ".DAT" and ".D1" count, ".Dat"
    // and an empty extension do not. So "B.D1" becomes "B.IDT" and "A" becomes "A.idt".
    const bool hasLetters = std::any_of(current.begin(), current.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    const bool capitals = hasLetters && std::none_of(current.begin(), current.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    std::string changed(extension);
    if (capitals)
        std::transform(changed.begin(), changed.end(), changed.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return ChangeFileExtension(fileName, changed);
}

std::string DocumentFileFor(const std::string& documentName)
{
    // "Run.idl" is saved as it is, while "Log.ide" becomes "Log.idt" and "LOG.IDE" becomes
    // "LOG.IDT".
    if (SameFileText(FileExtension(documentName), GraphLogExtension))
        return documentName;
    return ChangeFileExtensionAsTyped(documentName, ApplicationExtension);
}

std::string ReplaceFileQuestion(const std::string& fileName)
{
    return FileNameWithoutFolder(fileName) + " already exists.\nDo you want to replace it?";
}

std::string FileFolder(std::string_view fileName) { return std::string(fileName.substr(0, NameStart(fileName))); }

std::string FileNameWithoutFolder(std::string_view fileName)
{
    return std::string(fileName.substr(NameStart(fileName)));
}

bool SameFileText(std::string_view a, std::string_view b) { return SameTextIgnoringCase(a, b); }

bool IsBackupFile(const std::string& fileName)
{
    // The cheap name test comes first, so the backup's folder is looked up only for a name
    // "backup.idt". A folder that cannot be found means no match.
    if (FileNameWithoutFolder(fileName) != BackupFileBaseName)
        return false;
    std::string backup;
    try {
        backup = BackupFileName();
    } catch (const EFileError&) {
        return false;
    }
    std::error_code error;
    // The comparison is made on the files themselves, so another spelling of the same path still
    // matches. A comparison that fails counts as no match.
    return std::filesystem::equivalent(std::filesystem::path(fileName), std::filesystem::path(backup), error) &&
           !error;
}

TDocumentFileType CheckFileToOpen(const std::string& fileName)
{
    if (fileName.empty() || !ExistsAndIsNoFolder(fileName))
        throw EFileError("Cannot find file: " + fileName);
    // This check comes before the extension is looked at, so a pipe or device named like a
    // document is refused before its type is judged.
    RefuseUnlessRegularFile(fileName);
    const std::string extension = FileExtension(fileName);
    if (SameFileText(extension, GraphLogExtension))
        return TDocumentFileType::GraphLog;
    if (SameFileText(extension, ErrorLogExtension))
        return TDocumentFileType::ErrorLog;
    if (SameFileText(extension, UpdateExtension))
        return TDocumentFileType::Update;
    if (SameFileText(extension, ApplicationExtension))
        return TDocumentFileType::Application;
    throw Exception("Unknown file type: " + extension);
}

} // namespace vexa
