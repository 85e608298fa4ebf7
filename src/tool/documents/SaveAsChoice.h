#pragma once
// The rules of the Save As dialog: what it offers first and what it makes of
// the name the user chose. A name whose extension does not fit the chosen file
// type is refused and offered again with the right extension, so a file is
// never written under a name the tool would not open as the same type.

#include "model/GraphInfo.h"

#include <string>

namespace vexa {

// The save dialog's filters, in the order shown (1-based, as the dialog counts).
enum TSaveFilter : int { sfApplication = 1, sfGraphLog = 2, sfText = 3 };

inline constexpr const char* SaveDialogFilter =
    "Application file (*.idt)|*.idt|Graph file (*.idl)|*.idl|Text file (*.txt)|*.txt";

struct TSaveDialogState {
    int filterIndex = sfApplication;
    std::string defaultExtension;  // without the point
    std::string fileName;          // without folder
    std::string initialFolder;
};

// A graph-log document, or any document while the graph log holds data, is
// offered as a graph file; everything else as an application file. The name is
// the document's without folder, with the offered type's extension.
TSaveDialogState FirstSaveDialogState(bool graphDocument, bool graphLogHasData, const std::string& documentName,
                                      const std::string& folder);

struct TSaveAsStep {
    enum TAction { ShowAgain, WriteDocument, ExportText };
    TAction action = ShowAgain;
    // ShowAgain: the error shown before the dialog comes back.
    std::string message;
    // WriteDocument and ExportText: the name to write.
    std::string fileName;
};

// What follows the user's choice of chosenName under state.filterIndex. For
// ShowAgain the state is changed to what the dialog offers next.
TSaveAsStep CheckSaveAsChoice(TSaveDialogState& state, const std::string& chosenName, bool graphLogEmpty);

// "<name>" does not have a valid extension.
std::string InvalidExtensionText(const std::string& fileName);

} // namespace vexa
