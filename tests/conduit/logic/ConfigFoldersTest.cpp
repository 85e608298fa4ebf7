// Moving the desktop folders when the configuration chooses another target
// folder: the tree move, the questions, and what stays where.

#include "TempDir.h"

#include "conduit/config/MoveFolderTree.h"
#include "conduit/config/TargetDirChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace vexa;
namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, so a test can write a deeply nested file in a single call.
void Write(const std::string& file, const std::string& text)
{
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file) << text;
}

std::string Read(const std::string& file)
{
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file under folder, relative, with its text.
std::vector<std::string> Tree(const std::string& folder)
{
    std::vector<std::string> files;
    if (!fs::exists(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), folder).string() + "=" + Read(entry.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(MoveFolderTree, MovesNestedSubFoldersAndFilesAndRemovesTheSource)
{
    TempDir root;
    const std::string source = root.File("old/To Palm/");
    Write(source + "a.idt", "a");
    Write(source + "sub/b.ido", "b");
    Write(source + "sub/deep/c.idt", "c");
    Write(source + "sub2/d.idt", "d");
    fs::create_directories(source + "empty");
    // The snapshot is taken before the move so it can be compared with the destination afterwards.
    const std::vector<std::string> before = Tree(source);

    // Neither new nor new/x exists yet, so MoveFolderTree must create the destination's parents
    // itself.
    EXPECT_TRUE(MoveFolderTree(source, root.File("new/x/To Palm/")));

    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(Tree(root.File("new/x/To Palm/")), before);
    EXPECT_TRUE(fs::is_directory(root.File("new/x/To Palm/empty")));
}

// On a name clash MoveFolderTree returns false. The clashing file stays in the source and the
// destination's copy is kept, while other files still move.
TEST(MoveFolderTree, ANameInTheDestinationIsNeverReplaced)
{
    TempDir root;
    const std::string source = root.File("old/");
    const std::string dest = root.File("new/");
    Write(source + "same.idt", "moving");
    Write(source + "other.idt", "other");
    Write(dest + "same.idt", "kept");

    EXPECT_FALSE(MoveFolderTree(source, dest));

    EXPECT_EQ(Read(source + "same.idt"), "moving");
    EXPECT_EQ(Read(dest + "same.idt"), "kept");
    EXPECT_EQ(Read(dest + "other.idt"), "other");
    EXPECT_FALSE(fs::exists(source + "other.idt"));
}

// aa fails on a clashing x.idt, so bb, which already exists empty in the destination, is left
// whole in the source.
TEST(MoveFolderTree, AfterAFailingSubFolderTheLaterOnesAreNotMerged)
{
    TempDir root;
    const std::string source = root.File("old/");
    const std::string dest = root.File("new/");
    Write(source + "aa/x.idt", "new x");
    Write(dest + "aa/x.idt", "old x");
    Write(source + "bb/y.idt", "y");
    fs::create_directories(dest + "bb");

    EXPECT_FALSE(MoveFolderTree(source, dest));

    // bb is not descended into; as a whole it cannot take the place of the existing bb.
    EXPECT_EQ(Read(source + "bb/y.idt"), "y");
    EXPECT_TRUE(fs::is_empty(dest + "bb"));
    EXPECT_EQ(Read(source + "aa/x.idt"), "new x");
    EXPECT_EQ(Read(dest + "aa/x.idt"), "old x");
}

namespace {

// Records every question, notice and refusal text in the order it arrives, and answers each
// Confirm with yes. The lambdas capture this, so the TAnswers must outlive the questions it
// returns.
struct TAnswers {
    bool yes = true;
    std::vector<std::string> asked;
    std::vector<std::string> informed;
    std::vector<std::string> refused;

    TTargetDirQuestions Questions()
    {
        TTargetDirQuestions questions;
        questions.Confirm = [this](const std::string& q) {
            asked.push_back(q);
            return yes;
        };
        questions.Inform = [this](const std::string& t) { informed.push_back(t); };
        questions.Refuse = [this](const std::string& t) { refused.push_back(t); };
        return questions;
    }
};

// The exact texts that Confirm receives; the tests compare whole strings.
const std::string AskToPalm = "Some files were found in the To Palm directory, do you want to move them?";
const std::string AskFromPalm = "Some files were found in the From Palm directory, do you want to move them?";

} // namespace

// With yes, To Palm is asked about before From Palm, and each tree arrives under the new folder
// with its sub-folders intact.
TEST(TargetDirChange, YesMovesBothDesktopFoldersTrees)
{
    TempDir root;
    const std::string oldDir = root.File("old");
    const std::string newDir = root.File("new place");
    Write(oldDir + "/To Palm/app.idt", "app");
    Write(oldDir + "/To Palm/sub/nested/os.ido", "os");
    Write(oldDir + "/From Palm/back.idt", "back");
    TAnswers answers;

    // The return value is the target folder now in force: the new one when the change succeeds.
    EXPECT_EQ(ChangeTargetDir(oldDir, newDir, answers.Questions()), newDir);

    EXPECT_EQ(answers.asked, (std::vector<std::string> {AskToPalm, AskFromPalm}));
    EXPECT_TRUE(answers.informed.empty());
    EXPECT_EQ(Tree(newDir + "/To Palm"), (std::vector<std::string> {"app.idt=app", "sub/nested/os.ido=os"}));
    EXPECT_EQ(Tree(newDir + "/From Palm"), (std::vector<std::string> {"back.idt=back"}));
    EXPECT_FALSE(fs::exists(oldDir + "/To Palm"));
    EXPECT_FALSE(fs::exists(oldDir + "/From Palm"));
}

// With no, only To Palm is asked about, since From Palm is empty. Its files stay, yet both desktop
// folders are still created under the new folder and the new folder is returned.
TEST(TargetDirChange, NoLeavesTheFilesAndTheNewFolderHoldsAnyway)
{
    TempDir root;
    const std::string oldDir = root.File("old");
    const std::string newDir = root.File("new");
    Write(oldDir + "/To Palm/app.idt", "app");
    fs::create_directories(oldDir + "/From Palm");
    TAnswers answers;
    answers.yes = false;

    EXPECT_EQ(ChangeTargetDir(oldDir, newDir, answers.Questions()), newDir);

    EXPECT_EQ(answers.asked, (std::vector<std::string> {AskToPalm}));
    EXPECT_EQ(Read(oldDir + "/To Palm/app.idt"), "app");
    EXPECT_TRUE(fs::is_directory(newDir + "/To Palm"));
    EXPECT_TRUE(fs::is_directory(newDir + "/From Palm"));
    // The empty old folder goes without a question.
    EXPECT_FALSE(fs::exists(oldDir + "/From Palm"));
}

// Confirm answers yes by default here. The clash produces a single notice naming the old To Palm
// folder with a trailing slash, and the new folder is still returned.
TEST(TargetDirChange, ANameAlreadyThereIsTheNoticeAndBothFilesStay)
{
    TempDir root;
    const std::string oldDir = root.File("old");
    const std::string newDir = root.File("new");
    Write(oldDir + "/To Palm/app.idt", "old one");
    Write(newDir + "/To Palm/app.idt", "new one");
    TAnswers answers;

    EXPECT_EQ(ChangeTargetDir(oldDir, newDir, answers.Questions()), newDir);

    EXPECT_EQ(answers.informed, (std::vector<std::string> {"Some files could not be move from " + oldDir + "/To Palm/"}));
    EXPECT_EQ(Read(oldDir + "/To Palm/app.idt"), "old one");
    EXPECT_EQ(Read(newDir + "/To Palm/app.idt"), "new one");
}

// The new folder would lie under a regular file, so To Palm cannot be created. The old folder is
// returned, one refusal is given and nothing is asked.
TEST(TargetDirChange, AFolderWhoseDesktopFoldersCannotBeMadeIsRefused)
{
    TempDir root;
    const std::string oldDir = root.File("old");
    Write(oldDir + "/To Palm/app.idt", "app");
    Write(root.File("a file"), "x");
    const std::string newDir = root.File("a file/inside");
    TAnswers answers;

    EXPECT_EQ(ChangeTargetDir(oldDir, newDir, answers.Questions()), oldDir);

    ASSERT_EQ(answers.refused.size(), 1u);
    // An rfind at position 0 that returns 0 is a starts-with test, because the text after the
    // colon is the system's reason.
    EXPECT_EQ(answers.refused[0].rfind("The folder " + newDir + "/To Palm/ cannot be made: ", 0), 0u)
        << answers.refused[0];
    EXPECT_TRUE(answers.asked.empty());
    EXPECT_EQ(Read(oldDir + "/To Palm/app.idt"), "app");
}

// The same folder written with a trailing slash asks nothing and moves nothing. The string is
// returned as given, and a missing From Palm is still created.
TEST(TargetDirChange, TheSameFolderOtherwiseWrittenMovesNothing)
{
    TempDir root;
    const std::string oldDir = root.File("old");
    Write(oldDir + "/To Palm/app.idt", "app");
    TAnswers answers;

    EXPECT_EQ(ChangeTargetDir(oldDir, oldDir + "/", answers.Questions()), oldDir + "/");

    EXPECT_TRUE(answers.asked.empty());
    EXPECT_EQ(Read(oldDir + "/To Palm/app.idt"), "app");
    EXPECT_TRUE(fs::is_directory(oldDir + "/From Palm"));
}
