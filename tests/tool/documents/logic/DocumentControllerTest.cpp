#include "tool/documents/DocumentController.h"

#include "ScriptedUserInteraction.h"
#include "SpecialFile.h"
#include "TempDir.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ErrorLog.h"
#include "model/GraphInfo.h"
#include "model/Exceptions.h"
#include "model/MappedFile.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"
#include "tool/ToolProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace vexa;
using Names = std::vector<std::string>;

namespace {

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Caption(const std::string& name) { return "VEXAdevelop - " + name; }

} // namespace

class DocumentControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToolProperties = {};
        docs.Hooks.chooseFileToOpen = [this](const std::string& folder) -> std::optional<std::string> {
            openFolders.push_back(folder);
            return NextChoice();
        };
        docs.Hooks.chooseFileToSave = [this](TSaveDialogState& state) -> std::optional<std::string> {
            saveOffers.push_back(state);
            if (!saveFilters.empty()) {
                state.filterIndex = saveFilters.front();
                saveFilters.pop_front();
            }
            return NextChoice();
        };
        docs.Hooks.errorLogWindowShowing = [this] { return logWindowShowing; };
        docs.Hooks.showErrorLogWindow = [this] { ++logWindowShown; };
        docs.SetDocument(dkEmpty, {}, true);
    }

    std::optional<std::string> NextChoice()
    {
        if (choices.empty())
            return std::nullopt;
        std::string choice = choices.front();
        choices.pop_front();
        if (choice.empty())
            return std::nullopt;
        return choice;
    }

    // An application file with one master module and the description.
    std::string Application(const std::string& name, const std::string& description)
    {
        TApplInfo appl;
        appl.AddModule(TModuleId(mtHVQ << 8));
        appl.SetDescription(description);
        const std::string path = dir.File(name);
        appl.SaveToFile(path);
        return path;
    }

    // An error/event log file that embeds an application with the description.
    std::string ErrorLogFile(const std::string& name, const std::string& description)
    {
        TApplInfo embedded;
        embedded.AddModule(TModuleId(mtHVQ << 8));
        embedded.SetDescription(description);
        const std::string path = dir.File(name);
        TErrorLog().SaveToFile(path, embedded);
        return path;
    }

    // A graph-log file of one measured channel with that many samples.
    std::string GraphLogFile(const std::string& name, const std::string& description, int32_t samples)
    {
        TApplInfo embedded;
        embedded.AddModule(TModuleId(mtHVQ << 8));
        embedded.SetDescription(description);
        auto input = std::make_unique<TChannel>(ctVIN);
        input->ModuleType = mtHVQ;
        TChannel* channel = embedded.AddChannel(std::move(input));
        embedded.AddMeasuredChannel(channel);
        TGraphInfo graph;
        graph.ApplInfo = &embedded;
        graph.ChannelCount = 1;
        graph.Channels[0] = channel;
        for (int32_t i = 0; i < samples; ++i)
            graph.Samples[0].Put(i, static_cast<float>(i));
        graph.StartTime = 46000.5;
        graph.FinishLog(samples - 1);
        const std::string path = dir.File(name);
        graph.SaveToFile(path);
        return path;
    }

    void Change() { appl.SetDescription(appl.Description + "+"); }

    std::string LastBox() const { return user.boxes.empty() ? std::string() : user.boxes.back().Text; }

    TempDir dir;
    ScriptedUserInteraction user;
    TApplInfo appl;
    TErrorLog errorLog;
    bool logWindowShowing = false;
    int logWindowShown = 0;
    TGraphInfo graphLog;
    TDocumentController docs{appl, &graphLog, &errorLog, {}, dir.Path() + "/"};
    std::deque<std::string> choices;  // file dialog answers; "" cancels
    std::deque<int> saveFilters;      // the filter the user picks in the save dialog
    std::vector<std::string> openFolders;
    std::vector<TSaveDialogState> saveOffers;
};

TEST_F(DocumentControllerTest, StartsEmpty)
{
    EXPECT_EQ(docs.DocumentKind(), dkEmpty);
    EXPECT_EQ(docs.Caption(), "VEXAdevelop - NoName.idt");
    EXPECT_EQ(appl.FileName, "NoName.idt");
    EXPECT_FALSE(docs.SaveButtonEnabled());
}

TEST_F(DocumentControllerTest, OpenCases)
{
    const std::string previous = Application("previous.idt", "Previous");
    const std::string good = Application("good.idt", "Plant");
    const std::string upper = Application("UPPER.IDT", "Upper");

    std::vector<char> bytes = ReadBytes(good);
    bytes[24] ^= 0x01;
    const std::string corrupt = dir.File("corrupt.idt");
    WriteBytes(corrupt, bytes);

    bytes = ReadBytes(good);
    bytes[17] = 16;
    bytes[18] = 6;
    bytes[19] = 1;
    bytes[20] = 42;
    bytes[21] = bytes[22] = bytes[23] = 0;
    const std::string newer = dir.File("newer.idt");
    WriteBytes(newer, bytes);

    const std::string notes = dir.File("notes.txt");
    std::ofstream(notes) << "text";
    const std::string backup = dir.File("good.id%");
    std::filesystem::copy_file(good, backup);
    const std::string missing = dir.File("missing.idt");
    const std::string log = ErrorLogFile("log.ide", "Logged");
    const std::string logUpper = ErrorLogFile("LOG2.IDE", "Logged 2");
    bytes = ReadBytes(log);
    bytes.resize(bytes.size() - 3);
    const std::string shortLog = dir.File("short.ide");
    WriteBytes(shortLog, bytes);
    bytes = ReadBytes(good);
    bytes.resize(bytes.size() / 2);
    const std::string shortApplication = dir.File("short.idt");
    WriteBytes(shortApplication, bytes);
    SampleInterval = 20;
    const std::string graph = GraphLogFile("run.idl", "Measured", 30);
    const std::string graphUpper = GraphLogFile("RUN2.IDL", "Measured 2", 30);
    const std::string oneSample = GraphLogFile("one.idl", "One", 2);

    const struct {
        std::string file;
        uint8_t kind;
        std::string name;
        std::string description;
        std::string message;
    } cases[] = {
        {good, dkApplicationFile, good, "Plant", ""},
        {upper, dkApplicationFile, upper, "Upper", ""},
        {corrupt, dkEmpty, "NoName.idt", "", "This file is corrupt. File name: \"" + corrupt + "\""},
        {newer, dkEmpty, "NoName.idt", "",
         "\"" + newer + "\" is created with VEXAdevelop version 6.01 build 42. Please update your version of " +
             ApplicationTitle() + "."},
        {missing, dkApplicationFile, previous, "Previous", "Cannot find file: " + missing},
        {notes, dkApplicationFile, previous, "Previous", "Unknown file type: .txt"},
        {backup, dkApplicationFile, previous, "Previous", "Unknown file type: .id%"},
        {log, dkApplicationFile, log, "Logged", ""},
        {logUpper, dkApplicationFile, logUpper, "Logged 2", ""},
        {shortLog, dkEmpty, "NoName.idt", "", std::string(ReadErrorText) + ": " + shortLog},
        {shortApplication, dkEmpty, "NoName.idt", "", std::string(ReadErrorText) + ": " + shortApplication},
        {graph, dkGraphFile, graph, "Measured", ""},
        {graphUpper, dkGraphFile, graphUpper, "Measured 2", ""},
        {oneSample, dkEmpty, "NoName.idt", "", std::string(NoLogDataText) + " File name: \"" + oneSample + "\""},
        {dir.File("missing.idl"), dkApplicationFile, previous, "Previous",
         "Cannot find file: " + dir.File("missing.idl")},
        {dir.File("missing.ide"), dkApplicationFile, previous, "Previous",
         "Cannot find file: " + dir.File("missing.ide")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(docs.OpenAndReport(previous));
        user.boxes.clear();
        choices = {c.file};
        docs.OpenCommand();
        EXPECT_EQ(docs.DocumentKind(), c.kind);
        EXPECT_EQ(docs.Caption(), Caption(c.name));
        EXPECT_EQ(appl.Description, c.description);
        EXPECT_EQ(appl.IsEmpty(), c.kind == dkEmpty);
        EXPECT_EQ(LastBox(), c.message);
        if (!c.message.empty()) {
            EXPECT_EQ(user.boxes.back().Kind, mkError);
            EXPECT_EQ(user.boxes.back().Buttons, unsigned(mbOK));
        }
        EXPECT_EQ(user.busyDepth, 0);
        EXPECT_EQ(graphLog.HasData, c.kind == dkGraphFile);
        // The current document never stands in the history.
        for (const std::string& entry : docs.History())
            EXPECT_NE(entry, docs.DocumentName());
    }
    EXPECT_EQ(logWindowShown, 2);  // once for each log opened
    // The folder of the last file opened through the dialog is where the next dialog starts.
    EXPECT_EQ(docs.FilePath(), dir.Path() + "/");
    EXPECT_EQ(openFolders.back(), dir.Path() + "/");
}

TEST_F(DocumentControllerTest, ErrorLogOpenedWhileTheLogWindowShowsKeepsTheDocument)
{
    const std::string previous = Application("previous.idt", "Previous");
    const std::string log = ErrorLogFile("log.ide", "Logged");
    ASSERT_TRUE(docs.OpenAndReport(previous));
    logWindowShowing = true;
    EXPECT_FALSE(docs.OpenAndReport(log));
    EXPECT_EQ(LastBox(), LogWindowShowingText);
    EXPECT_EQ(docs.DocumentName(), previous);
    EXPECT_EQ(appl.Description, "Previous");
    EXPECT_EQ(logWindowShown, 0);
}

TEST_F(DocumentControllerTest, SaveQuestionAndItsAnswers)
{
    const std::string file = Application("plant.idt", "Plant");
    ASSERT_TRUE(docs.OpenAndReport(file));
    Change();
    const std::string question = "Your changes are not saved. Do you want to save your changes to \"" + file + "\"?";

    user.answers = {mrCancel};
    EXPECT_FALSE(docs.QuerySaveChanges(true));
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Text, question);
    EXPECT_EQ(user.boxes[0].Kind, mkConfirmation);
    EXPECT_EQ(user.boxes[0].Buttons, unsigned(mbYes | mbNo | mbCancel));

    user.answers = {mrNo};
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    TApplInfo onDisk;
    onDisk.LoadFromFile(file, true);
    EXPECT_EQ(onDisk.Description, "Plant");

    user.answers = {mrYes};
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    onDisk.LoadFromFile(file, true);
    EXPECT_EQ(onDisk.Description, "Plant+");
    EXPECT_TRUE(appl.Saved);
    EXPECT_FALSE(docs.SaveButtonEnabled());
    EXPECT_EQ(user.boxes.size(), 3u);

    // Nothing to save: no question.
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    EXPECT_EQ(user.boxes.size(), 3u);
}

// The question names the file that its Yes writes, the one Ctrl+S writes: an
// error/event log's application goes into the application file beside it, and
// the log is left as it was.
TEST_F(DocumentControllerTest, SaveQuestionNamesTheFileItsYesWrites)
{
    const struct {
        const char* opened;
        const char* written;
    } cases[] = {
        {"plant.idt", "plant.idt"},
        {"log1.ide", "log1.idt"},
        {"CRANE.IDE", "CRANE.IDT"},
        {"run.idl", "run.idl"},
    };
    SampleInterval = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        const std::string opened = dir.File(c.opened);
        const std::string written = dir.File(c.written);
        const std::string extension = FileExtension(opened);
        if (SameFileText(extension, ".ide"))
            ErrorLogFile(c.opened, "Logged");
        else if (SameFileText(extension, ".idl"))
            GraphLogFile(c.opened, "Logged", 30);
        else
            Application(c.opened, "Logged");
        const std::vector<char> openedBytes = ReadBytes(opened);
        ASSERT_TRUE(docs.OpenAndReport(opened));
        Change();
        user.boxes.clear();
        user.answers = {mrYes};
        EXPECT_TRUE(docs.QuerySaveChanges(true));
        ASSERT_FALSE(user.boxes.empty());
        EXPECT_EQ(user.boxes[0].Text, std::string(NotSavedQuestion) + "\"" + written + "\"?");
        EXPECT_EQ(user.boxes.size(), 1u) << LastBox();
        EXPECT_EQ(docs.DocumentName(), written);
        TApplInfo onDisk;
        if (SameFileText(extension, ".idl")) {
            TGraphInfo graph;
            graph.ApplInfo = &onDisk;
            graph.LoadFromFile(written, false);
        } else {
            onDisk.LoadFromFile(written, true);
        }
        EXPECT_EQ(onDisk.Description, "Logged+");
        if (opened != written) {
            EXPECT_EQ(ReadBytes(opened), openedBytes) << "the log is left as it was";
        }
    }
}

TEST_F(DocumentControllerTest, SaveQuestionOfANewApplicationGoesToSaveAs)
{
    appl.AddModule(TModuleId(mtHVQ << 8));
    ASSERT_FALSE(appl.Saved);
    user.answers = {mrYes};
    choices = {""};  // the Save As dialog is cancelled
    EXPECT_FALSE(docs.QuerySaveChanges(true));
    ASSERT_EQ(saveOffers.size(), 1u);
    EXPECT_EQ(saveOffers[0].fileName, "NoName.idt");

    user.answers = {mrYes};
    choices = {dir.File("first.idt")};
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    EXPECT_EQ(docs.DocumentKind(), dkApplicationFile);
    EXPECT_TRUE(std::filesystem::exists(dir.File("first.idt")));
}

TEST_F(DocumentControllerTest, SendQuestion)
{
    int sends = 0;
    bool online = true;
    docs.Hooks.linkOnline = [&] { return online; };
    docs.Hooks.send = [&] {
        ++sends;
        return true;
    };
    appl.Sent = false;
    const std::string question(NotSentQuestion);

    EXPECT_TRUE(docs.QuerySaveChanges(false));  // the get command does not ask
    EXPECT_TRUE(user.boxes.empty());

    user.answers = {mrCancel};
    EXPECT_FALSE(docs.QuerySaveChanges(true));
    EXPECT_EQ(LastBox(), question);
    user.answers = {mrYes};
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    EXPECT_EQ(sends, 1);
    user.answers = {mrNo};
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    EXPECT_TRUE(appl.Sent);
    EXPECT_TRUE(docs.QuerySaveChanges(true));  // not asked again
    EXPECT_EQ(user.boxes.size(), 3u);

    appl.Sent = false;
    online = false;
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    online = true;
    ToolProperties.sendWarnings = false;
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    EXPECT_EQ(user.boxes.size(), 3u);
    EXPECT_EQ(sends, 1);
}

// The send offered before a replacement is a command of its own: its abort
// or failure ends the send, and the replacement still goes on.
TEST_F(DocumentControllerTest, ASendThatDoesNotSucceedStillLetsTheCommandGoOn)
{
    const std::string file = Application("kept.idt", "Kept");
    ASSERT_TRUE(docs.OpenAndReport(file));
    docs.Hooks.linkOnline = [] { return true; };
    int sends = 0;
    docs.Hooks.send = [&] {
        ++sends;
        return false;
    };
    ToolProperties.sendWarnings = true;
    appl.Sent = false;
    const std::string other = Application("other.idt", "Other");

    user.answers = {mrYes};
    docs.DropFilesCommand({other});
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(LastBox(), NotSentQuestion);
    EXPECT_EQ(docs.DocumentName(), other);
    EXPECT_EQ(appl.Description, "Other");
}

TEST_F(DocumentControllerTest, NoSendQuestionWithoutASendCommand)
{
    // Online, unsent and warnings on, but nothing could send: Yes would do
    // nothing and the document would be replaced all the same.
    docs.Hooks.linkOnline = [] { return true; };
    ToolProperties.sendWarnings = true;
    appl.Sent = false;
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    EXPECT_TRUE(user.boxes.empty());
    EXPECT_FALSE(appl.Sent);
}

TEST_F(DocumentControllerTest, OlderFormatIsWrittenOnlyAfterTheWarning)
{
    const std::string file = Application("old.idt", "Old");
    ASSERT_TRUE(docs.OpenAndReport(file));
    Change();
    appl.FileFormatVersion = TVersion(2, 50);
    const auto before = ReadBytes(file);

    user.answers = {mrCancel};
    EXPECT_FALSE(docs.SaveCommand());
    EXPECT_EQ(LastBox(), OlderFormatWarning);
    EXPECT_EQ(user.boxes.back().Kind, mkInformation);
    EXPECT_EQ(user.boxes.back().Buttons, unsigned(mbOK | mbCancel));
    EXPECT_EQ(ReadBytes(file), before);

    user.answers = {mrOk};
    EXPECT_TRUE(docs.SaveCommand());
    EXPECT_NE(ReadBytes(file), before);
    EXPECT_EQ(appl.FileFormatVersion, WriteFormatVersion);
    EXPECT_TRUE(docs.SaveCommand());  // written in the current format: no warning again
    EXPECT_EQ(user.boxes.size(), 2u);
}

TEST_F(DocumentControllerTest, SaveAsCorrectsTheExtension)
{
    appl.AddModule(TModuleId(mtHVQ << 8));
    choices = {dir.File("plant.dat"), dir.File("plant.idt")};
    EXPECT_TRUE(docs.SaveCommand());  // a new application is saved through Save As
    ASSERT_EQ(saveOffers.size(), 2u);
    EXPECT_EQ(saveOffers[0].filterIndex, sfApplication);
    EXPECT_EQ(saveOffers[0].fileName, "NoName.idt");
    EXPECT_EQ(saveOffers[0].initialFolder, dir.Path() + "/");
    EXPECT_EQ(user.boxes[0].Text, "\"" + dir.File("plant.dat") + "\" does not have a valid extension.");
    EXPECT_EQ(saveOffers[1].fileName, dir.File("plant.idt"));
    EXPECT_EQ(docs.DocumentKind(), dkApplicationFile);
    EXPECT_EQ(docs.DocumentName(), dir.File("plant.idt"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("plant.dat")));
    EXPECT_TRUE(docs.History().empty());  // not in the history until another document replaces it

    // The graph filter with an empty log comes back with the application filter.
    saveFilters = {sfGraphLog};
    choices = {dir.File("run.idl"), ""};
    EXPECT_FALSE(docs.SaveAsCommand());
    EXPECT_EQ(user.boxes.back().Text, EmptyGraphLogText);
    EXPECT_EQ(saveOffers.back().filterIndex, sfApplication);
    EXPECT_EQ(saveOffers.back().fileName, dir.File("run.idt"));
    EXPECT_EQ(docs.DocumentName(), dir.File("plant.idt"));

    choices = {dir.File("copy.idt")};
    EXPECT_TRUE(docs.SaveAsCommand());
    EXPECT_EQ(docs.History(), (Names{dir.File("plant.idt")}));
    EXPECT_EQ(user.busyDepth, 0);
}

TEST_F(DocumentControllerTest, AFileOpenedAsNewIsAnUnnamedChangedDocument)
{
    const std::string previous = Application("previous.idt", "Previous");
    ASSERT_TRUE(docs.OpenAndReport(previous));
    const std::string backup = Application("backup.idt", "Backup");
    docs.OpenFileAsNew(backup);
    EXPECT_EQ(docs.DocumentKind(), dkNoFile);
    EXPECT_EQ(docs.DocumentName(), "NoName.idt");
    EXPECT_EQ(docs.Caption(), Caption("NoName.idt"));
    EXPECT_EQ(appl.FileName, "NoName.idt");
    EXPECT_EQ(appl.Description, "Backup");
    EXPECT_FALSE(appl.Saved);
    EXPECT_TRUE(docs.SaveButtonEnabled());
    EXPECT_EQ(docs.History(), Names{previous});

    // Save asks for a name, as for a new application; the file opened stays as it was.
    const std::vector<char> before = ReadBytes(backup);
    choices = {dir.File("kept.idt")};
    EXPECT_TRUE(docs.SaveCommand());
    ASSERT_EQ(saveOffers.size(), 1u);
    EXPECT_EQ(saveOffers[0].fileName, "NoName.idt");
    EXPECT_EQ(docs.DocumentKind(), dkApplicationFile);
    EXPECT_EQ(docs.DocumentName(), dir.File("kept.idt"));
    EXPECT_EQ(ReadBytes(backup), before);
    EXPECT_EQ(docs.History(), Names{previous});

    // The close query asks to save it before anything else replaces it.
    docs.OpenFileAsNew(backup);
    user.answers = {mrCancel};
    EXPECT_FALSE(docs.QuerySaveChanges(true));
    EXPECT_EQ(LastBox(), std::string(NotSavedQuestion) + "\"NoName.idt\"?");

    // A missing file is refused before anything changes.
    EXPECT_THROW(docs.OpenFileAsNew(dir.File("gone.idt")), EFileError);
    EXPECT_EQ(docs.DocumentKind(), dkNoFile);
}

TEST_F(DocumentControllerTest, SavingKeepsTheExtensionAsTyped)
{
    const std::string upper = Application("My Crane APP.IDT", "Crane");
    ASSERT_TRUE(docs.OpenAndReport(upper));
    Change();
    EXPECT_TRUE(docs.SaveCommand());
    EXPECT_EQ(docs.DocumentName(), upper);
    // Save As offers the name as it is: accepting it writes the same file again.
    choices = {dir.File("My Crane APP.IDT")};
    EXPECT_TRUE(docs.SaveAsCommand());
    EXPECT_EQ(saveOffers.back().fileName, "My Crane APP.IDT");
    EXPECT_EQ(docs.DocumentName(), upper);
    EXPECT_FALSE(std::filesystem::exists(dir.File("My Crane APP.idt")));

    // An error/event log in capitals is saved as the application file beside it, in capitals too.
    ASSERT_TRUE(docs.OpenAndReport(ErrorLogFile("CRANE.IDE", "Logged")));
    EXPECT_TRUE(docs.SaveCommand());
    EXPECT_EQ(docs.DocumentName(), dir.File("CRANE.IDT"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("CRANE.IDT")));
}

TEST_F(DocumentControllerTest, ApplicationOfAnErrorLogIsSavedBesideIt)
{
    appl.AddModule(TModuleId(mtHVQ << 8));
    docs.SetDocument(dkApplicationFile, dir.File("log.ide"), true);
    EXPECT_TRUE(docs.SaveCommand());
    EXPECT_EQ(docs.DocumentName(), dir.File("log.idt"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("log.idt")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("log.ide")));
}

TEST_F(DocumentControllerTest, FailedSaveIsReportedAndKeepsTheDocument)
{
    appl.AddModule(TModuleId(mtHVQ << 8));
    choices = {dir.File("no-such-folder/plant.idt")};
    EXPECT_FALSE(docs.SaveAsCommand());
    EXPECT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Kind, mkError);
    EXPECT_EQ(docs.DocumentKind(), dkEmpty);
    EXPECT_FALSE(appl.IsEmpty());
    EXPECT_EQ(user.busyDepth, 0);
}

TEST_F(DocumentControllerTest, HistoryCommand)
{
    const std::string a = Application("A.idt", "A");
    const std::string b = Application("B.idt", "B");
    const std::string c = Application("C.idt", "C");
    const struct {
        const char* what;
        std::function<void()> prepareB;
        Names history;
        std::string document;
    } cases[] = {
        {"B opens", [] {}, {c, a}, b},
        {"B fails to load", [&] { WriteBytes(b, {'x', 'y'}); }, {c, a}, "NoName.idt"},
        {"B is gone", [&] { std::filesystem::remove(b); }, {a}, c},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        Application("B.idt", "B");
        TDocumentController controller(appl, &graphLog, &errorLog, {a, b}, dir.Path() + "/");
        controller.SetDocument(dkEmpty, {}, true);
        ASSERT_TRUE(controller.OpenAndReport(c));
        tc.prepareB();
        user.boxes.clear();
        controller.HistoryCommand(1);
        EXPECT_EQ(controller.History(), tc.history);
        EXPECT_EQ(controller.DocumentName(), tc.document);
        EXPECT_EQ(user.boxes.size(), tc.document == b ? 0u : 1u);
    }
}

// Names given relative to the folder the tool was started in (a command line,
// a dialog that answers relative to its start folder, a drop) are kept
// absolute: the document, the recent files and the folder of documents still
// name the files once the tool runs in another folder.
TEST_F(DocumentControllerTest, NamesTakenRelativeToTheStartFolderAreKeptAbsolute)
{
    const std::string a = Application("A.idt", "A");
    const std::string b = Application("B.idt", "B");
    std::filesystem::create_directory(dir.File("sub"));
    TempDir elsewhere;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    std::vector<std::string> folders;
    TDocumentController controller(appl, &graphLog, &errorLog, {}, "./");
    controller.Hooks = docs.Hooks;
    controller.Hooks.filePathChanged = [&](const std::string& folder) { folders.push_back(folder); };
    controller.SetDocument(dkEmpty, {}, true);

    // The command line.
    controller.OpenFile("./A.idt");
    EXPECT_EQ(controller.DocumentName(), a);
    EXPECT_EQ(controller.Caption(), Caption(a));
    // The open dialog.
    choices = {"sub/../B.idt"};
    controller.OpenCommand();
    EXPECT_EQ(controller.DocumentName(), b);
    EXPECT_EQ(controller.FilePath(), dir.Path() + "/");
    // Save As.
    choices = {"./sub/Neu.idt"};
    EXPECT_TRUE(controller.SaveAsCommand());
    EXPECT_EQ(controller.DocumentName(), dir.File("sub/Neu.idt"));
    EXPECT_EQ(controller.FilePath(), dir.File("sub/"));
    EXPECT_EQ(folders, (Names{dir.Path() + "/", dir.File("sub/")}));
    // A drop.
    controller.DropFilesCommand({"A.idt"});
    EXPECT_EQ(controller.DocumentName(), a);
    EXPECT_EQ(controller.History(), (Names{dir.File("sub/Neu.idt"), b}));
    EXPECT_TRUE(user.boxes.empty()) << LastBox();

    // From another folder every entry opens, and each file is there once.
    std::filesystem::current_path(elsewhere.Path());
    controller.HistoryCommand(0);
    EXPECT_EQ(controller.DocumentName(), dir.File("sub/Neu.idt"));
    controller.HistoryCommand(1);
    EXPECT_EQ(controller.DocumentName(), b);
    EXPECT_EQ(controller.HistoryForExit(), (Names{b, dir.File("sub/Neu.idt"), a}));
    EXPECT_TRUE(user.boxes.empty()) << LastBox();
    std::filesystem::current_path(previous);
}

TEST_F(DocumentControllerTest, NewAsksAndEmpties)
{
    const std::string file = Application("plant.idt", "Plant");
    ASSERT_TRUE(docs.OpenAndReport(file));
    Change();
    user.answers = {mrCancel};
    docs.NewCommand();
    EXPECT_EQ(docs.DocumentName(), file);
    user.answers = {mrNo};
    docs.NewCommand();
    EXPECT_EQ(docs.DocumentKind(), dkEmpty);
    EXPECT_TRUE(appl.IsEmpty());
    EXPECT_EQ(docs.History(), (Names{file}));
}

TEST_F(DocumentControllerTest, OnlyTheFirstDroppedFileOpens)
{
    const std::string first = Application("first.idt", "First");
    const std::string second = Application("second.idt", "Second");
    docs.DropFilesCommand({first, second, dir.File("third.idt")});
    EXPECT_EQ(docs.DocumentName(), first);
    EXPECT_TRUE(user.boxes.empty());
    docs.DropFilesCommand({dir.File("gone.idt"), second});
    EXPECT_EQ(docs.DocumentName(), first);
    EXPECT_EQ(LastBox(), "Cannot find file: " + dir.File("gone.idt"));
}

// A name that is no regular file, of any type the tool opens, is refused at
// once in every way a document is opened, naming it; the document stays, and a
// named pipe is never opened (its open would hold the tool until some process
// writes into it).
TEST_F(DocumentControllerTest, ANameThatIsNoRegularFileIsRefusedInEveryWay)
{
    const std::string previous = Application("previous.idt", "Previous");
    bool updateStarted = false;
    docs.Hooks.updateSystemSoftware = [&](const std::string&) { updateStarted = true; };
    for (const char* way : {"command line", "open dialog", "recent files", "drop"}) {
        for (const char* extension : {".idt", ".idl", ".ide", ".ido"}) {
            for (const test::TSpecialFileKind kind : test::HandedSpecialFileKinds) {
                SCOPED_TRACE(std::string(way) + ", " + extension + ", " + test::SpecialFileKindName(kind));
                const test::TSpecialFile file(kind, dir.File(std::string("handed") + extension));
                ASSERT_TRUE(file.Made());
                TDocumentController controller(appl, &graphLog, &errorLog, {file.Path()}, dir.Path() + "/");
                controller.Hooks = docs.Hooks;
                controller.SetDocument(dkEmpty, {}, true);
                ASSERT_TRUE(controller.OpenAndReport(previous));
                user.boxes.clear();
                if (way == std::string("command line")) {
                    EXPECT_FALSE(controller.OpenAndReport(file.Path()));
                } else if (way == std::string("open dialog")) {
                    choices = {file.Path()};
                    controller.OpenCommand();
                } else if (way == std::string("recent files")) {
                    controller.HistoryCommand(0);
                } else {
                    controller.DropFilesCommand({file.Path()});
                }
                EXPECT_EQ(user.boxes.size(), 1u);
                EXPECT_EQ(LastBox(), file.Refusal());
                EXPECT_FALSE(file.ReaderWaited());
                EXPECT_EQ(controller.DocumentKind(), dkApplicationFile);
                EXPECT_EQ(controller.Caption(), Caption(previous));
                EXPECT_EQ(appl.Description, "Previous");
                EXPECT_FALSE(updateStarted);
            }
        }
    }
}

TEST_F(DocumentControllerTest, SetDocumentKindsAndSaveButton)
{
    std::vector<int> measureControls;
    docs.Hooks.setMeasureControls = [&](int state) { measureControls.push_back(state); };
    appl.AddModule(TModuleId(mtHVQ << 8));
    docs.SetDocument(dkNoFile, "ignored", false);  // received from the master
    EXPECT_EQ(docs.DocumentName(), "NoName.idt");
    EXPECT_FALSE(appl.IsEmpty());
    EXPECT_TRUE(docs.SaveButtonEnabled());
    docs.SetDocument(9, {}, false);  // an unknown kind shows no document but empties nothing
    EXPECT_EQ(docs.DocumentKind(), dkEmpty);
    EXPECT_FALSE(appl.IsEmpty());
    docs.SetDocument(dkEmpty, {}, true);
    EXPECT_TRUE(appl.IsEmpty());
    EXPECT_FALSE(docs.SaveButtonEnabled());
    EXPECT_TRUE(docs.UpdateSaveButton(false));
    EXPECT_EQ(measureControls, (std::vector<int>{1, 0, 0}));
}

TEST_F(DocumentControllerTest, GraphLogIsSavedAsGraphFile)
{
    SampleInterval = 20;
    const std::string run = GraphLogFile("run.idl", "Measured", 30);
    ASSERT_TRUE(docs.OpenAndReport(run));
    choices = {dir.File("copy.idl")};
    EXPECT_TRUE(docs.SaveAsCommand());
    ASSERT_EQ(saveOffers.size(), 1u);
    EXPECT_EQ(saveOffers[0].filterIndex, sfGraphLog);
    EXPECT_EQ(saveOffers[0].defaultExtension, "idl");
    EXPECT_EQ(saveOffers[0].fileName, "run.idl");
    EXPECT_EQ(docs.DocumentKind(), dkGraphFile);
    EXPECT_EQ(docs.DocumentName(), dir.File("copy.idl"));
    EXPECT_EQ(docs.History(), (Names{run}));

    TApplInfo readBack;
    TGraphInfo copy;
    copy.ApplInfo = &readBack;
    copy.LoadFromFile(dir.File("copy.idl"), true);
    EXPECT_TRUE(copy.HasData);
    EXPECT_EQ(readBack.Description, "Measured");

    // The application of a graph log saved under the application filter is an application file.
    saveFilters = {sfApplication};
    choices = {dir.File("plant.idt")};
    EXPECT_TRUE(docs.SaveAsCommand());
    EXPECT_EQ(docs.DocumentKind(), dkApplicationFile);
    EXPECT_TRUE(std::filesystem::exists(dir.File("plant.idt")));
}

// A measured log that was never saved: the three ways it could be lost.
class MeasuredLogTest : public DocumentControllerTest {
protected:
    // The application has a measured channel; the graph log holds a finished
    // measurement of it, and measuring marked the application changed.
    void Measure()
    {
        if (appl.MeasuredChannels().empty()) {
            if (appl.Modules().empty())
                appl.AddModule(TModuleId(mtHVQ << 8));
            auto input = std::make_unique<TChannel>(ctVIN);
            input->ModuleType = mtHVQ;
            appl.AddMeasuredChannel(appl.AddChannel(std::move(input)));
        }
        graphLog.Clear();
        graphLog.ApplInfo = &appl;
        graphLog.ChannelCount = 1;
        graphLog.Channels[0] = appl.MeasuredChannels().front();
        for (int32_t i = 0; i < 40; ++i)
            graphLog.Samples[0].Put(i, static_cast<float>(i));
        graphLog.FinishLog(39);
        appl.Saved = false;
        docs.UpdateSaveButton(false);
    }

    bool AskedAboutTheLog(size_t box) const { return box < user.boxes.size() && user.boxes[box].Text == LogNotSavedQuestion; }
};

TEST_F(MeasuredLogTest, AStartAsksBeforeTheLogIsCleared)
{
    SampleInterval = 50;
    Measure();
    ASSERT_FALSE(graphLog.Saved);

    // Cancel: the measurement does not start.
    user.answers = {mrCancel};
    EXPECT_FALSE(docs.QuerySaveGraphLog());
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Text, "The graph log has not been saved. Do you want to save it?");
    EXPECT_EQ(user.boxes[0].Kind, mkConfirmation);
    EXPECT_EQ(user.boxes[0].Buttons, unsigned(mbYes | mbNo | mbCancel));

    // Yes, and the save dialog cancelled: nothing starts either.
    user.answers = {mrYes};
    choices = {""};
    EXPECT_FALSE(docs.QuerySaveGraphLog());
    EXPECT_FALSE(graphLog.Saved);

    // Yes: the log goes into a graph log file; a name of another type is refused first.
    user.answers = {mrYes};
    choices = {dir.File("run.idt"), dir.File("run.idl")};
    EXPECT_TRUE(docs.QuerySaveGraphLog());
    EXPECT_TRUE(graphLog.Saved);
    EXPECT_FALSE(std::filesystem::exists(dir.File("run.idt")));
    EXPECT_EQ(saveOffers.front().filterIndex, sfGraphLog);
    TApplInfo readBack;
    TGraphInfo copy;
    copy.ApplInfo = &readBack;
    copy.LoadFromFile(dir.File("run.idl"), true);
    EXPECT_EQ(copy.SampleCount(), 40);
    // Saved: the next start asks nothing.
    const size_t asked = user.boxes.size();
    EXPECT_TRUE(docs.QuerySaveGraphLog());
    EXPECT_EQ(user.boxes.size(), asked);

    // No: the start goes on and the log may go.
    Measure();
    user.answers = {mrNo};
    EXPECT_TRUE(docs.QuerySaveGraphLog());
    EXPECT_TRUE(AskedAboutTheLog(user.boxes.size() - 1));
}

TEST_F(MeasuredLogTest, BesideAnApplicationFileTheLogHasItsOwnQuestion)
{
    SampleInterval = 50;
    const std::string file = Application("plant.idt", "Plant");
    ASSERT_TRUE(docs.OpenAndReport(file));
    Measure();

    // The application is not saved (No), the log question follows; Cancel keeps everything.
    user.answers = {mrNo, mrCancel};
    EXPECT_FALSE(docs.QuerySaveChanges(true));
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_TRUE(AskedAboutTheLog(1));

    // Yes to the log: it is saved as a graph log file and the document stays the application file.
    user.answers = {mrNo, mrYes};
    choices = {dir.File("run.idl")};
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    EXPECT_TRUE(std::filesystem::exists(dir.File("run.idl")));
    EXPECT_TRUE(graphLog.Saved);
    EXPECT_EQ(docs.DocumentKind(), dkApplicationFile);
    EXPECT_EQ(docs.DocumentName(), file);

    // Saved once, never asked again; an application saved without changes asks nothing at all.
    user.answers = {mrYes};
    const size_t asked = user.boxes.size();
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    EXPECT_EQ(user.boxes.size(), asked + 1);
    EXPECT_FALSE(AskedAboutTheLog(asked));
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    EXPECT_EQ(user.boxes.size(), asked + 1);

    // With the application unchanged the log still gets its question (New and Open ask the same).
    Measure();
    appl.Saved = true;
    user.answers = {mrCancel};
    EXPECT_FALSE(docs.QuerySaveChanges(true));
    EXPECT_TRUE(AskedAboutTheLog(user.boxes.size() - 1));
    user.answers = {mrCancel};
    docs.NewCommand();
    EXPECT_EQ(docs.DocumentKind(), dkApplicationFile);
    EXPECT_TRUE(AskedAboutTheLog(user.boxes.size() - 1));
}

TEST_F(MeasuredLogTest, TheLogSavedAsTheDocumentIsNotAskedForAgain)
{
    SampleInterval = 50;
    // A new application, measured: the document without a file is the log.
    docs.SetDocument(dkNoFile, "NoName", false);
    Measure();
    ASSERT_TRUE(docs.SaveButtonEnabled());

    // Declining to save that document covers the log: one question.
    user.answers = {mrNo};
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    EXPECT_EQ(user.boxes.size(), 1u);
    EXPECT_FALSE(AskedAboutTheLog(0));

    // Saved as a graph log file: the log and the document are saved, Save is off and nobody asks.
    choices = {dir.File("run.idl")};
    EXPECT_TRUE(docs.SaveAsCommand());
    EXPECT_EQ(docs.DocumentKind(), dkGraphFile);
    EXPECT_TRUE(graphLog.Saved);
    EXPECT_TRUE(appl.Saved);
    EXPECT_FALSE(docs.SaveButtonEnabled());
    const size_t asked = user.boxes.size();
    EXPECT_TRUE(docs.QuerySaveChanges(true));
    EXPECT_TRUE(docs.QuerySaveGraphLog());
    EXPECT_EQ(user.boxes.size(), asked);

    // Saved under the application type instead, the log is still offered on its own.
    docs.SetDocument(dkNoFile, "NoName", false);
    Measure();
    user.answers = {mrYes, mrCancel};
    saveFilters = {sfApplication};
    choices = {dir.File("plant.idt")};
    EXPECT_FALSE(docs.QuerySaveChanges(true));
    EXPECT_TRUE(AskedAboutTheLog(user.boxes.size() - 1));
}

// The log's settings are read from the trigger page before every write of a
// graph log file: a refused field stops the save before anything is written,
// silently (the page said why), and the command that asked for it is undone;
// an application file carries no graph settings and never asks the page.
TEST_F(MeasuredLogTest, ARefusedTriggerFieldStopsEveryWriteOfTheLog)
{
    SampleInterval = 50;
    bool accepted = false;
    int reads = 0;
    docs.Hooks.readTriggerSettings = [&] {
        ++reads;
        return accepted;
    };
    const std::string run = dir.File("run.idl");
    struct Way {
        const char* name;
        // The questions asked before the save.
        size_t questions;
        std::function<bool()> save;
    };
    const std::vector<Way> ways = {
        {"Save as", 0, [&] {
             choices = {run};
             return docs.SaveAsCommand();
         }},
        {"Yes to the log's question", 1, [&] {
             user.answers = {mrYes};
             choices = {run};
             return docs.QuerySaveGraphLog();
         }},
        {"Save of the graph log document", 0, [&] {
             docs.SetDocument(dkGraphFile, run, false);
             return docs.SaveCommand();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::filesystem::remove(run);
        Measure();
        accepted = false;
        reads = 0;
        const size_t shown = user.boxes.size();
        EXPECT_FALSE(way.save());
        EXPECT_EQ(reads, 1);
        EXPECT_FALSE(std::filesystem::exists(run));
        EXPECT_FALSE(graphLog.Saved);
        EXPECT_FALSE(appl.Saved);
        EXPECT_EQ(user.boxes.size() - shown, way.questions);

        accepted = true;
        EXPECT_TRUE(way.save());
        EXPECT_TRUE(std::filesystem::exists(run));
        EXPECT_TRUE(graphLog.Saved);
    }

    reads = 0;
    saveFilters = {sfApplication};
    choices = {dir.File("plant.idt")};
    EXPECT_TRUE(docs.SaveAsCommand());
    EXPECT_EQ(reads, 0);
}

// A graph-log document whose log holds no data has nothing a graph log file
// could hold: every way a save is reached says so, writes nothing, leaves the
// application unsaved and the command that asked for the save undone.
TEST_F(DocumentControllerTest, AGraphLogDocumentWithoutItsLogIsNeverSavedSilently)
{
    SampleInterval = 20;
    struct Way {
        const char* name;
        // The way the save is reached; true when the command went on regardless.
        std::function<bool()> save;
    };
    const std::vector<Way> ways = {
        {"Ctrl+S", [this] { return docs.SaveCommand(); }},
        {"Yes to the question of Open",
         [this] {
             user.answers = {mrYes};
             docs.OpenCommand();
             return !openFolders.empty();
         }},
        {"Yes to the question of New",
         [this] {
             user.answers = {mrYes};
             docs.NewCommand();
             return docs.DocumentKind() != dkGraphFile;
         }},
        {"Yes to the question of a recent file",
         [this] {
             user.answers = {mrYes};
             docs.HistoryCommand(0);
             return docs.DocumentKind() != dkGraphFile;
         }},
        {"Yes to the question of Get and of the log download",
         [this] {
             user.answers = {mrYes};
             return docs.QuerySaveChanges(false);
         }},
        {"Yes to the question of closing",
         [this] {
             user.answers = {mrYes};
             return docs.QuerySaveChanges(true);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        user.boxes.clear();
        openFolders.clear();
        docs.SetDocument(dkEmpty, {}, true);
        const std::string other = Application("other.idt", "Other");
        const std::string run = GraphLogFile("run.idl", "Measured", 30);
        ASSERT_TRUE(docs.OpenAndReport(other));
        ASSERT_TRUE(docs.OpenAndReport(run));
        const std::vector<char> before = ReadBytes(run);
        // The log emptied while the document stays the graph log file, and a change.
        graphLog.Clear();
        Change();
        docs.UpdateSaveButton(false);

        EXPECT_FALSE(way.save()) << "the command went on";
        ASSERT_FALSE(user.boxes.empty());
        EXPECT_EQ(user.boxes.back().Text, std::string(EmptyGraphLogText) + " File name: \"" + run + "\"");
        EXPECT_EQ(user.boxes.back().Kind, mkError);
        EXPECT_FALSE(appl.Saved) << "a save that wrote nothing is no save";
        EXPECT_TRUE(docs.SaveButtonEnabled());
        EXPECT_EQ(docs.DocumentKind(), dkGraphFile);
        EXPECT_EQ(docs.DocumentName(), run);
        EXPECT_EQ(appl.Description, "Measured+");
        EXPECT_EQ(ReadBytes(run), before) << "the file is as it was";

        // And the next question comes again.
        user.answers = {mrCancel};
        EXPECT_FALSE(docs.QuerySaveChanges(true));
        EXPECT_EQ(user.boxes.back().Text,
                  std::string(NotSavedQuestion) + "\"" + run + "\"?");
    }
}

// Ctrl+S on an error/event log writes the application file beside it; a file
// of that name is replaced only after the question the save dialog asks.
TEST_F(DocumentControllerTest, SavingAnErrorLogAsksBeforeItReplacesTheApplicationFileBesideIt)
{
    const std::string log = ErrorLogFile("log.ide", "Logged");
    const std::string beside = Application("log.idt", "Beside");
    const std::vector<char> besideBytes = ReadBytes(beside);
    const std::string question = "log.idt already exists.\nDo you want to replace it?";

    for (const int answer : {int(mrNo), int(mrCancel)}) {
        ASSERT_TRUE(docs.OpenAndReport(log));
        Change();
        user.boxes.clear();
        user.answers = {answer};
        EXPECT_FALSE(docs.SaveCommand());
        ASSERT_EQ(user.boxes.size(), 1u);
        EXPECT_EQ(user.boxes[0].Text, question);
        EXPECT_EQ(user.boxes[0].Kind, mkWarning);
        EXPECT_EQ(user.boxes[0].Buttons, unsigned(mbYes | mbNo));
        EXPECT_EQ(ReadBytes(beside), besideBytes);
        EXPECT_FALSE(appl.Saved);
        EXPECT_EQ(docs.DocumentName(), log);
    }
    // Without an answer the default is No: a hasty Return replaces nothing.
    user.boxes.clear();
    EXPECT_FALSE(docs.SaveCommand());
    EXPECT_EQ(user.Texts(), (Names{question}));
    EXPECT_EQ(ReadBytes(beside), besideBytes);

    // Yes: the application file is written and becomes the document.
    user.answers = {mrYes};
    EXPECT_TRUE(docs.SaveCommand());
    EXPECT_EQ(docs.DocumentName(), beside);
    TApplInfo onDisk;
    onDisk.LoadFromFile(beside, true);
    EXPECT_EQ(onDisk.Description, "Logged+");
    EXPECT_TRUE(appl.Saved);

    // The open document itself is saved without a question.
    user.boxes.clear();
    Change();
    EXPECT_TRUE(docs.SaveCommand());
    EXPECT_TRUE(user.boxes.empty()) << LastBox();

    // Nothing beside the log: nothing to ask.
    std::filesystem::remove(beside);
    ASSERT_TRUE(docs.OpenAndReport(log));
    Change();
    user.boxes.clear();
    EXPECT_TRUE(docs.SaveCommand());
    EXPECT_TRUE(user.boxes.empty()) << LastBox();
    EXPECT_TRUE(std::filesystem::exists(beside));
}

// A document opened through a symbolic link is saved into the file the link
// leads to: the link stays the same link, the file behind it holds the save
// and, for an application file, its previous version lies beside it.
TEST_F(DocumentControllerTest, SavingThroughALinkSavesTheFileItLeadsTo)
{
    SampleInterval = 20;
    std::filesystem::create_directory(dir.File("docs"));
    std::filesystem::create_directory(dir.File("store"));
    struct Case {
        const char* name;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"application file", Application("store/plant.idt", "Plant")},
        {"graph log file", GraphLogFile("store/run.idl", "Measured", 30)},
    };
    Names links;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = dir.File("docs/" + FileNameWithoutFolder(c.stored));
        std::filesystem::create_symlink("../store/" + FileNameWithoutFolder(c.stored), link);
        const std::vector<char> before = ReadBytes(c.stored);
        ASSERT_TRUE(docs.OpenAndReport(link));
        Change();
        EXPECT_TRUE(docs.SaveCommand()) << LastBox();
        EXPECT_EQ(docs.DocumentName(), link);

        EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), "../store/" + FileNameWithoutFolder(c.stored));
        EXPECT_FALSE(std::filesystem::is_symlink(c.stored));
        EXPECT_NE(ReadBytes(c.stored), before) << "the file behind the link holds the save";
        EXPECT_EQ(ReadBytes(link), ReadBytes(c.stored));
        links.push_back(FileNameWithoutFolder(link));
        Names beside;
        for (const auto& entry : std::filesystem::directory_iterator(dir.File("docs")))
            beside.push_back(entry.path().filename().string());
        std::sort(beside.begin(), beside.end());
        EXPECT_EQ(beside, links) << "nothing is made beside the links";

        // Opened again, through the link and from the file itself, it holds the change.
        const std::string description = appl.Description;
        ASSERT_TRUE(docs.OpenAndReport(c.stored));
        EXPECT_EQ(appl.Description, description);
        ASSERT_TRUE(docs.OpenAndReport(link));
        EXPECT_EQ(appl.Description, description);
    }
    // The previous version of the application file, beside the file it belongs to.
    const std::string backup = dir.File("store/plant.id%");
    EXPECT_FALSE(std::filesystem::is_symlink(backup));
    TApplInfo previous;
    previous.LoadFromFile(backup, true);
    EXPECT_EQ(previous.Description, "Plant");
    EXPECT_FALSE(std::filesystem::exists(dir.File("docs/plant.id%")));
}
