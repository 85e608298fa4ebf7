// Save As with the text filter: the application is written as a text report
// and the document stays what it was.

#include "tool/documents/DocumentController.h"

#include "ScriptedUserInteraction.h"
#include "TempDir.h"
#include "model/ApplInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "reports/ApplTextReport.h"
#include "tool/ToolProperties.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace vexa;

namespace {

// Reads the file in binary, without line-end translation, so the report's "\r\n" can be checked as
// written.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Fixture: an application-file document whose description changed after it was set, so it counts
// as unsaved. The save hook records each dialog offer, forces the text filter and answers from the
// queued choices, cancelling once the queue is empty.
class TextExportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets the shared tool properties so settings from one test do not reach the next.
        ToolProperties = {};
        docs.Hooks.chooseFileToSave = [this](TSaveDialogState& state) -> std::optional<std::string> {
            offers.push_back(state);
            state.filterIndex = sfText;
            if (choices.empty())
                return std::nullopt;
            std::string choice = choices.front();
            choices.pop_front();
            return choice;
        };
        docs.Hooks.exportText = [this](const std::string& fileName) {
            // Notes whether the export ran while the scripted user was in a busy section.
            busyWhileExporting = user.busyDepth > 0;
            ExportText(appl, fileName);
        };
        docs.Hooks.filePathChanged = [this](const std::string& folder) { filePaths.push_back(folder); };
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        appl.SetDescription("Plant");
        docs.SetDocument(dkApplicationFile, dir.File("plant.idt"), true);
        // Changing the description after the document was set leaves it modified, which the tests
        // expect the export to keep.
        appl.SetDescription("Plant, changed");
        docs.UpdateSaveButton(false);
    }

    TempDir dir;
    ScriptedUserInteraction user;
    TApplInfo appl;
    // The controller starts with "/" as its file path, which the failure test expects to remain.
    TDocumentController docs{appl, nullptr, nullptr, {}, "/"};
    std::deque<std::string> choices;
    std::vector<TSaveDialogState> offers;
    std::vector<std::string> filePaths;
    bool busyWhileExporting = false;
};

} // namespace

TEST_F(TextExportCommandTest, WritesTheReportAndKeepsTheDocument)
{
    // The first choice has a wrong extension and must be refused before the second is used.
    choices = {dir.File("x.dat"), dir.File("x.txt")};
    EXPECT_TRUE(docs.SaveAsCommand());

    // The wrong extension is refused and .txt offered again under the text filter.
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Text, "\"" + dir.File("x.dat") + "\" does not have a valid extension.");
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[1].filterIndex, sfText);
    EXPECT_EQ(offers[1].fileName, dir.File("x.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.dat")));

    // rfind with position 0 checks that the report begins with the changed description line.
    EXPECT_EQ(ReadText(dir.File("x.txt")).rfind("Application description=Plant, changed\r\n", 0), 0u);
    EXPECT_TRUE(busyWhileExporting);
    EXPECT_EQ(user.busyDepth, 0);
    // Kind, name and modified mark stay; the folder becomes the documents' folder.
    EXPECT_EQ(docs.DocumentKind(), dkApplicationFile);
    EXPECT_EQ(docs.DocumentName(), dir.File("plant.idt"));
    EXPECT_FALSE(appl.Saved);
    EXPECT_TRUE(docs.SaveButtonEnabled());
    EXPECT_EQ(docs.FilePath(), dir.Path() + "/");
    EXPECT_EQ(filePaths, (std::vector<std::string>{dir.Path() + "/"}));
    // The history stays empty because the document itself was never replaced.
    EXPECT_TRUE(docs.History().empty());
}

TEST_F(TextExportCommandTest, FailureShowsTheFileAndTheReason)
{
    // The folder does not exist, so the write fails. The error names the file and the system's
    // reason, and neither the document nor the file path changes.
    const std::string target = dir.File("missing/x.txt");
    choices = {target};
    EXPECT_FALSE(docs.SaveAsCommand());
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Kind, mkError);
    EXPECT_EQ(user.boxes[0].Text, "Cannot save file \"" + target + "\". No such file or directory.");
    EXPECT_EQ(docs.DocumentName(), dir.File("plant.idt"));
    EXPECT_EQ(docs.FilePath(), "/");
    EXPECT_TRUE(filePaths.empty());
    EXPECT_EQ(user.busyDepth, 0);
}
