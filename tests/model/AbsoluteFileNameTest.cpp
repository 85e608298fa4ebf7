// File names made absolute against the current folder and cleaned, as every
// program keeps them.

#include "model/AbsoluteFileName.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vexa;

namespace {

// Runs in the folder for its lifetime, then goes back.
class InFolder {
public:
    // The current folder is taken before it is changed, so the destructor can go back to it.
    // current_path throws if the folder cannot be entered.
    explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    // Restoring in the destructor leaves the temporary folder even when an assertion ends the test
    // early.
    ~InFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

} // namespace

TEST(AbsoluteFileName, RelativeNamesTakeTheCurrentFolderAndEveryNameIsCleaned)
{
    TempDir start;
    const InFolder in(start.Path());
    const std::string here = start.Path();
    // An empty name stays empty rather than becoming the current folder. "." and names ending in
    // "/" keep a trailing slash, so "." gives here + "/". Absolute names are cleaned the same way
    // but ignore the current folder: "//d//Crane.idt" gives "/d/Crane.idt".
    const struct {
        const char* given;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"Neu.idt", here + "/Neu.idt"},
        {"./Neu.idt", here + "/Neu.idt"},
        {"sim/every.idt", here + "/sim/every.idt"},
        {"sim/../sim/./every.idt", here + "/sim/every.idt"},
        {"sim//every.idt", here + "/sim/every.idt"},
        {"./", here + "/"},
        {".", here + "/"},
        {"sim/", here + "/sim/"},
        {"/d/My Apps/test.idt", "/d/My Apps/test.idt"},
        {"/d/./x/../Crane.IDT", "/d/Crane.IDT"},
        {"//d//Crane.idt", "/d/Crane.idt"},
        {"/", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbsoluteFileName(c.given), c.expected) << c.given;
}

TEST(AbsoluteFileName, AnAbsoluteNameStaysTheSameInAnyFolder)
{
    TempDir one;
    TempDir other;
    std::string taken;
    {
        const InFolder in(one.Path());
        // The braces end the first InFolder, so the second one records the starting folder again
        // and restores it.
        taken = AbsoluteFileName("./Neu.idt");
    }
    const InFolder in(other.Path());
    EXPECT_EQ(AbsoluteFileName(taken), taken);
    // taken names the file in the first folder, so the name was resolved when it was taken and not
    // when it is used.
    EXPECT_EQ(taken, one.File("Neu.idt"));
    // The relative name now means a file in the other folder.
    EXPECT_EQ(AbsoluteFileName("./Neu.idt"), other.File("Neu.idt"));
}

TEST(AbsoluteFileName, SameFileWhateverTheFormAndLetterCase)
{
    TempDir start;
    const InFolder in(start.Path());
    // Both sides are compared in their cleaned absolute form without regard to letter case. A
    // different folder or a different extension still gives false.
    EXPECT_TRUE(SameAbsoluteFileName("./Neu.idt", start.File("Neu.idt")));
    EXPECT_TRUE(SameAbsoluteFileName("sim/every.idt", start.File("SIM/Every.IDT")));
    EXPECT_TRUE(SameAbsoluteFileName("/d/a/../b.idt", "/d/b.idt"));
    EXPECT_FALSE(SameAbsoluteFileName("./Neu.idt", "/elsewhere/Neu.idt"));
    EXPECT_FALSE(SameAbsoluteFileName("Neu.idt", "Neu.idl"));
}
