/*
 * Builds the first Save As dialog state and judges each name the user picks. A choice either sends
 * the dialog back with a message and a corrected name, or is written as a document, or is exported
 * as text. Every return that shows the dialog again goes through ShowAgain, which puts the next
 * filter and name into the state.
 */
#include "tool/documents/SaveAsChoice.h"

#include "tool/documents/DocumentFiles.h"

namespace vexa {

namespace {

TSaveAsStep ShowAgain(TSaveDialogState& state, std::string message, int filterIndex, std::string offeredName)
{
    state.filterIndex = filterIndex;
    state.fileName = std::move(offeredName);
    return {TSaveAsStep::ShowAgain, std::move(message), {}};
}

} // namespace

TSaveDialogState FirstSaveDialogState(bool graphDocument, bool graphLogHasData, const std::string& documentName,
                                      const std::string& folder)
{
    const bool graph = graphDocument || graphLogHasData;
    TSaveDialogState state;
    state.filterIndex = graph ? sfGraphLog : sfApplication;
    state.defaultExtension = graph ? "idl" : "idt";
    // For "/d/Run.IDT" with data in the graph log, the dialog offers "Run.IDL" under the graph
    // filter.
    state.fileName = ChangeFileExtensionAsTyped(FileNameWithoutFolder(documentName),
                                         graph ? GraphLogExtension : ApplicationExtension);
    state.initialFolder = folder;
    return state;
}

std::string InvalidExtensionText(const std::string& fileName)
{
    return "\"" + fileName + "\" does not have a valid extension.";
}

TSaveAsStep CheckSaveAsChoice(TSaveDialogState& state, const std::string& chosenName, bool graphLogEmpty)
{
    switch (state.filterIndex) {
    case sfGraphLog:
        // A graph file of an empty log is refused: the application filter is offered instead, with
        // the name moved to ".idt".
        if (graphLogEmpty)
            return ShowAgain(state, EmptyGraphLogText, sfApplication,
                             ChangeFileExtensionAsTyped(chosenName, ApplicationExtension));
        break;
    case sfText:
        if (!SameFileText(FileExtension(chosenName), TextExtension))
            return ShowAgain(state, InvalidExtensionText(chosenName), sfText,
                             ChangeFileExtensionAsTyped(chosenName, TextExtension));
        return {TSaveAsStep::ExportText, {}, chosenName};
    default:
        // Any other index is taken as the application filter.
        state.filterIndex = sfApplication;
        break;
    }
    const std::string expected =
        ChangeFileExtensionAsTyped(chosenName, state.filterIndex == sfGraphLog ? GraphLogExtension : ApplicationExtension);
    // The name passes only when it already ends in the filter's extension, in any case. So "a.idt"
    // is written, while "a.dat" or "a" comes back offered as "a.idt".
    if (SameFileText(chosenName, expected))
        return {TSaveAsStep::WriteDocument, {}, chosenName};
    return ShowAgain(state, InvalidExtensionText(chosenName), state.filterIndex, expected);
}

} // namespace vexa
