#pragma once
// File names of the tool's documents: extensions, folders, and the check made
// before a file is opened, which changes nothing when it fails.

#include <string>
#include <string_view>

namespace vexa {

// The name of a document that has no file of its own.
inline constexpr const char* NoNameFileName = "NoName.idt";

inline constexpr const char* ApplicationExtension = ".idt";
inline constexpr const char* GraphLogExtension = ".idl";
inline constexpr const char* ErrorLogExtension = ".ide";
inline constexpr const char* UpdateExtension = ".ido";
inline constexpr const char* TextExtension = ".txt";
// The name of the private backup file, without its folder.
inline constexpr const char* BackupFileBaseName = "backup.idt";

enum class TDocumentFileType { GraphLog, Application, ErrorLog, Update };

// The extension with its point (".idt"); empty when the last part of the name
// has no point.
std::string FileExtension(std::string_view fileName);
// The name with its extension replaced by (or, without one, followed by) the given one.
std::string ChangeFileExtension(std::string_view fileName, std::string_view extension);
// As ChangeFileExtension, in the letter case the user typed: a name whose
// extension is the given one in another case keeps it as it is ("A.IDT"), and
// an extension in capitals is replaced in capitals ("A.DAT" becomes "A.IDT").
std::string ChangeFileExtensionAsTyped(std::string_view fileName, std::string_view extension);
// The file a document of that name is saved to: a graph-log name as it is,
// any other as the application file of that name (an error/event log's
// application goes beside it).
std::string DocumentFileFor(const std::string& documentName);
// The question before a save replaces a file that exists, as the save dialog
// asks it: the name without its folder, "already exists." and, on a line of
// its own, "Do you want to replace it?".
std::string ReplaceFileQuestion(const std::string& fileName);

// The folder part, ending in "/"; empty for a bare name.
std::string FileFolder(std::string_view fileName);
// The name without its folder part.
std::string FileNameWithoutFolder(std::string_view fileName);
// Equality of two extensions or names without regard to letter case.
bool SameFileText(std::string_view a, std::string_view b);

// True when the name is the private backup file ("backup.idt" in the private
// temporary folder), under whatever name it is reached.
bool IsBackupFile(const std::string& fileName);

// The type of a file that is to be opened. Raises EFileError "Cannot find file: "
// and the name for an empty name, a name that does not exist or a folder,
// EFileError naming any other name that is no regular file (a named pipe, a
// device, a socket: model/RegularFile), and the general exception "Unknown file type: "
// and the extension (empty for none) for any extension but .idl, .ide, .ido
// and .idt (in any letter case).
TDocumentFileType CheckFileToOpen(const std::string& fileName);

} // namespace vexa
