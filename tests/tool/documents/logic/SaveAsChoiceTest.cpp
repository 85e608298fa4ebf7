/*
 * Tests the Save As logic without a dialog. FirstSaveDialogState picks the filter, default
 * extension, offered name and folder for the first dialog. CheckSaveAsChoice then judges a chosen
 * name against the selected filter: it writes the document, exports text, or asks to show the
 * dialog again. In the last case it leaves the corrected filter and name in the state it was
 * passed.
 */
#include "tool/documents/SaveAsChoice.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(SaveAsChoice, FirstOffer)
{
    // With both flags false the application filter is chosen. The ".ide" of an error log becomes
    // ".idt", and the folder is dropped from the offered name.
    const TSaveDialogState application = FirstSaveDialogState(false, false, "/d/log.ide", "/d/");
    EXPECT_EQ(application.filterIndex, sfApplication);
    EXPECT_EQ(application.defaultExtension, "idt");
    EXPECT_EQ(application.fileName, "log.idt");
    EXPECT_EQ(application.initialFolder, "/d/");
    // Either flag set chooses the graph log filter, with "idl" as the default extension.
    for (const auto& graph : {FirstSaveDialogState(true, false, "/d/run.idl", "/e/"),
                              FirstSaveDialogState(false, true, "NoName.idt", "/e/")}) {
        EXPECT_EQ(graph.filterIndex, sfGraphLog);
        EXPECT_EQ(graph.defaultExtension, "idl");
        EXPECT_EQ(graph.fileName.substr(graph.fileName.size() - 4), ".idl");
    }
    // The name is offered with its extension in the letter case the user gave
    // it: saving it again must not make a second file beside it.
    EXPECT_EQ(FirstSaveDialogState(false, false, "/d/My Crane APP.IDT", "/d/").fileName, "My Crane APP.IDT");
    EXPECT_EQ(FirstSaveDialogState(false, false, "/d/Plant.Idt", "/d/").fileName, "Plant.Idt");
    // An all-capital extension that does not fit the filter is replaced in capitals, so "LOG.IDE"
    // is offered as "LOG.IDT".
    EXPECT_EQ(FirstSaveDialogState(false, false, "/d/LOG.IDE", "/d/").fileName, "LOG.IDT");
    EXPECT_EQ(FirstSaveDialogState(true, false, "/d/RUN.IDL", "/d/").fileName, "RUN.IDL");
    EXPECT_EQ(FirstSaveDialogState(false, true, "/d/PLANT.IDT", "/d/").fileName, "PLANT.IDL");
}

TEST(SaveAsChoice, ExtensionCorrection)
{
    // A wrong extension keeps the filter and offers the name again with the filter's extension, in
    // capitals if the chosen one was. The application filter refuses ".idl" even when the log has
    // data. Choosing the graph log while the log is empty switches back to the application filter.
    // The text filter exports instead of writing the document.
    const struct {
        int filter;
        bool graphEmpty;
        const char* chosen;
        TSaveAsStep::TAction action;
        const char* message;
        int nextFilter;
        const char* nextName;  // offered again, or written
    } cases[] = {
        {sfApplication, true, "/d/plant.idt", TSaveAsStep::WriteDocument, "", sfApplication, "/d/plant.idt"},
        {sfApplication, true, "/d/plant.IDT", TSaveAsStep::WriteDocument, "", sfApplication, "/d/plant.IDT"},
        {sfApplication, true, "/d/plant.dat", TSaveAsStep::ShowAgain,
         "\"/d/plant.dat\" does not have a valid extension.", sfApplication, "/d/plant.idt"},
        {sfApplication, false, "/d/run.idl", TSaveAsStep::ShowAgain,
         "\"/d/run.idl\" does not have a valid extension.", sfApplication, "/d/run.idt"},
        {sfGraphLog, false, "/d/run.idl", TSaveAsStep::WriteDocument, "", sfGraphLog, "/d/run.idl"},
        {sfGraphLog, false, "/d/run.idt", TSaveAsStep::ShowAgain, "\"/d/run.idt\" does not have a valid extension.",
         sfGraphLog, "/d/run.idl"},
        {sfGraphLog, true, "/d/run.idl", TSaveAsStep::ShowAgain, "Cannot not save as .idl when log is empty.",
         sfApplication, "/d/run.idt"},
        {sfText, true, "/d/report.TXT", TSaveAsStep::ExportText, "", sfText, "/d/report.TXT"},
        {sfApplication, true, "/d/PLANT.DAT", TSaveAsStep::ShowAgain,
         "\"/d/PLANT.DAT\" does not have a valid extension.", sfApplication, "/d/PLANT.IDT"},
        {sfText, true, "/d/REPORT.IDT", TSaveAsStep::ShowAgain,
         "\"/d/REPORT.IDT\" does not have a valid extension.", sfText, "/d/REPORT.TXT"},
        {sfText, true, "/d/report.idt", TSaveAsStep::ShowAgain,
         "\"/d/report.idt\" does not have a valid extension.", sfText, "/d/report.txt"},
    };
    for (const auto& c : cases) {
        // Each case starts from the application default with "first" as the name. The expected
        // name is read from the state on ShowAgain and from the step otherwise.
        TSaveDialogState state{c.filter, "idt", "first", "/d/"};
        const TSaveAsStep step = CheckSaveAsChoice(state, c.chosen, c.graphEmpty);
        EXPECT_EQ(step.action, c.action) << c.chosen;
        EXPECT_EQ(step.message, c.message) << c.chosen;
        EXPECT_EQ(state.filterIndex, c.nextFilter) << c.chosen;
        EXPECT_EQ(step.action == TSaveAsStep::ShowAgain ? state.fileName : step.fileName, c.nextName) << c.chosen;
    }
}
