#pragma once
// The PDF file a print writes, asked for at every print on the PDF printer:
// the save dialog begins with the suggested name; a file that exists already
// is replaced only when the user says so, else the dialog comes back with
// that name.

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace vexa {

// The save dialog: the name chosen, or none when the user cancelled.
using TChooseSaveFile = std::function<std::optional<QString>(const QString& suggested)>;

// The question before a file is replaced.
std::string ReplaceFileQuestion(const QString& fileName);

// The file to write, or none when the user cancelled.
std::optional<QString> AskForPdfFile(const QString& suggested, const TChooseSaveFile& chooseFile);

} // namespace vexa
