/*
 * Tests TDocumentState, which holds the current document's kind and name plus a recent-file
 * history that does not hold the current file. Entering a kind and name replaces the document, and
 * a replaced document that came from a file goes to the front of the history. The history keeps at
 * most four entries and compares names without regard to letter case, resolving relative and ".."
 * parts. HistoryForExit puts the current file in front, still capped at four, and equals History
 * when the document has no file.
 */
#include "tool/documents/DocumentState.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vexa;
using Names = std::vector<std::string>;

TEST(DocumentState, StartsWithoutKindAndEntersTheEmptyDocument)
{
    // The constructor takes a stored history. The kind is dkNone until the first Enter.
    TDocumentState state({"/d/A.idt", "/d/B.idt"});
    EXPECT_EQ(state.Kind(), dkNone);
    // For dkEmpty the given name is dropped and NoName.idt is used.
    state.Enter(dkEmpty, "ignored");
    EXPECT_EQ(state.Kind(), dkEmpty);
    EXPECT_EQ(state.Name(), "NoName.idt");
    EXPECT_EQ(state.History(), (Names{"/d/A.idt", "/d/B.idt"}));
    EXPECT_EQ(DocumentCaption("VEXAdevelop", state.Name()), "VEXAdevelop - NoName.idt");
}

TEST(DocumentState, KindsAndNames)
{
    // Unknown kinds, such as 7 and dkNone, fall back to the empty document. Only the application
    // and graph file kinds keep the given name; the others get NoName.idt.
    const struct {
        uint8_t kind;
        uint8_t resultKind;
        const char* resultName;
    } cases[] = {
        {dkEmpty, dkEmpty, "NoName.idt"},          {dkNoFile, dkNoFile, "NoName.idt"},
        {dkApplicationFile, dkApplicationFile, "/d/X.idt"}, {dkGraphFile, dkGraphFile, "/d/X.idt"},
        {7, dkEmpty, "NoName.idt"},                {dkNone, dkEmpty, "NoName.idt"},
    };
    for (const auto& c : cases) {
        TDocumentState state;
        state.Enter(c.kind, "/d/X.idt");
        EXPECT_EQ(state.Kind(), c.resultKind) << int(c.kind);
        EXPECT_EQ(state.Name(), c.resultName) << int(c.kind);
    }
}

TEST(DocumentState, ReplacedFileDocumentGoesInFrontAndCurrentNeverInHistory)
{
    // History A, B; C opened from a file; then B opened: C, A.
    TDocumentState state({"/d/A.idt", "/d/B.idt"});
    state.Enter(dkEmpty, {});
    state.Enter(dkApplicationFile, "/d/C.idt");
    EXPECT_EQ(state.History(), (Names{"/d/A.idt", "/d/B.idt"}));
    state.Enter(dkEmpty, {});
    EXPECT_EQ(state.History(), (Names{"/d/C.idt", "/d/A.idt", "/d/B.idt"}));
    // "/d/b.IDT" matches "/d/B.idt" without regard to case, so B leaves the history as it becomes
    // the document.
    state.Enter(dkApplicationFile, "/d/b.IDT");
    EXPECT_EQ(state.History(), (Names{"/d/C.idt", "/d/A.idt"}));
    EXPECT_EQ(state.HistoryForExit(), (Names{"/d/b.IDT", "/d/C.idt", "/d/A.idt"}));
}

TEST(DocumentState, HistoryKeepsFourMostRecent)
{
    TDocumentState state;
    for (const char* name : {"/1.idt", "/2.idl", "/3.idt", "/4.idt", "/5.idt", "/6.idt"})
        state.Enter(name[3] == 'l' ? dkGraphFile : dkApplicationFile, name);
    // After six opens /6.idt is current, and the four most recent replaced files are kept, newest
    // first, with /1.idt dropped.
    EXPECT_EQ(state.History(), (Names{"/5.idt", "/4.idt", "/3.idt", "/2.idl"}));
    EXPECT_EQ(state.HistoryForExit(), (Names{"/6.idt", "/5.idt", "/4.idt", "/3.idt"}));
    // Documents without a file never enter the history.
    state.Enter(dkNoFile, {});
    state.Enter(dkEmpty, {});
    EXPECT_EQ(state.History(), (Names{"/6.idt", "/5.idt", "/4.idt", "/3.idt"}));
    EXPECT_EQ(state.HistoryForExit(), state.History());
}

TEST(DocumentState, SavedUnderANewNameTheOldFileEntersTheHistory)
{
    TDocumentState state({"/d/A.idt"});
    state.Enter(dkApplicationFile, "/d/C.idt");
    // Entering the same name again is no replacement, so nothing enters the history.
    state.Enter(dkApplicationFile, "/d/C.idt");  // saved again under its own name
    EXPECT_EQ(state.History(), (Names{"/d/A.idt"}));
    state.Enter(dkApplicationFile, "/d/D.idt");  // saved as D
    EXPECT_EQ(state.History(), (Names{"/d/C.idt", "/d/A.idt"}));
    // Removing a name that is not there changes nothing, and removal ignores letter case.
    state.RemoveFromHistory("/d/B.idt");
    EXPECT_EQ(state.History(), (Names{"/d/C.idt", "/d/A.idt"}));
    state.RemoveFromHistory("/D/a.IDT");
    EXPECT_EQ(state.History(), (Names{"/d/C.idt"}));
}

TEST(DocumentState, SavingUnderTheSameNameKeepsAFullHistory)
{
    TDocumentState state({"/1.idt", "/2.idt", "/3.idt", "/4.idt"});
    state.Enter(dkApplicationFile, "/c.idt");
    state.Enter(dkApplicationFile, "/c.idt");
    // A different case and kind still names the same file, so nothing enters the history. The
    // current name takes the newly given case.
    state.Enter(dkGraphFile, "/C.IDT");
    EXPECT_EQ(state.History(), (Names{"/1.idt", "/2.idt", "/3.idt", "/4.idt"}));
    EXPECT_EQ(state.Name(), "/C.IDT");
    state.Enter(dkApplicationFile, "/d.idt");
    // When /d.idt replaces it, "/C.IDT" goes in front and /4.idt falls off the end of the four.
    EXPECT_EQ(state.History(), (Names{"/C.IDT", "/1.idt", "/2.idt", "/3.idt"}));
}

TEST(DocumentState, ARelativeEntryOfOlderSettingsLeavesWhenItsFileBecomesTheDocument)
{
    // Older settings kept names relative to the folder the tool ran in; they
    // stay as they are until the file they name (from the folder the tool
    // runs in now) becomes the document, so the history holds each file once.
    const std::string here = std::filesystem::current_path().string();
    TDocumentState state({"./Neu.idt", "sim/every.idt", "/d/A.idt"});
    state.Enter(dkEmpty, {});
    EXPECT_EQ(state.History(), (Names{"./Neu.idt", "sim/every.idt", "/d/A.idt"}));
    // Relative entries are resolved against the current folder when compared, so "./Neu.idt"
    // matches here/Neu.idt and leaves the history.
    state.Enter(dkApplicationFile, here + "/Neu.idt");
    EXPECT_EQ(state.History(), (Names{"sim/every.idt", "/d/A.idt"}));
    state.Enter(dkApplicationFile, here + "/sim/every.idt");
    // The replaced document enters under the absolute name it was opened with, not as the relative
    // entry it replaced.
    EXPECT_EQ(state.History(), (Names{here + "/Neu.idt", "/d/A.idt"}));
    // The ".." in the name is resolved before comparing, so this removes "/d/A.idt".
    state.RemoveFromHistory("/d/x/../A.idt");
    EXPECT_EQ(state.History(), (Names{here + "/Neu.idt"}));
    // The empty document's name is no file: only an entry written so leaves.
    TDocumentState unnamed({here + "/NoName.idt", "NoName.idt"});
    unnamed.Enter(dkEmpty, {});
    EXPECT_EQ(unnamed.History(), (Names{here + "/NoName.idt"}));
}
