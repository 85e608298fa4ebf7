// The simulator's recent files and the letters of Ctrl+Shift+letter.
#include "model/MaxChannels.h"
#include "model/ModuleTypes.h"
#include "simulator/ChannelKeys.h"
#include "simulator/FileHistory.h"

#include <Qt>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::sim;

namespace {

// The cases require the path part to match letter for letter, while the extension is compared
// without regard to case; a dot in a folder name, as in "a.b", is not treated as an extension, so
// "a.B" stays a different file.
TEST(FileHistoryTest, SameFileByNameAsWrittenAndExtensionInAnyCase)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"/home/ann/crane.ist", "/home/ann/crane.ist", true},
        {"/home/ann/crane.ist", "/home/ann/crane.IST", true},
        {"/home/ann/Crane.ist", "/home/ann/crane.ist", false},
        {"/home/Ann/crane.ist", "/home/ann/crane.ist", false},
        {"/home/ann/crane.ist", "/home/ann/crane.iss", false},
        {"/home/ann/crane", "/home/ann/crane", true},
        {"/home/ann/crane", "/home/ann/crane.ist", false},
        {"/home/a.b/crane", "/home/a.B/crane", false},
    };
    // The two names are streamed with any failure, so the failing pair can be seen.
    for (const auto& c : cases)
        EXPECT_EQ(SameHistoryFile(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.same) << c.a << " " << c.b;
}

TEST(FileHistoryTest, FourNewestFirstWithoutDuplicates)
{
    TFileHistory history;
    // Five names go into a history that keeps four, so the oldest, "/f/1.idt", drops off the end.
    for (const char* name : {"/f/1.idt", "/f/2.idt", "/f/3.ist", "/f/4.idt", "/f/5.idt"})
        history.Add(QString::fromLatin1(name));
    EXPECT_EQ(history.Entries(), (QStringList{"/f/5.idt", "/f/4.idt", "/f/3.ist", "/f/2.idt"}));
    // The same file again moves to the top; the name is the one given last.
    history.Add(QStringLiteral("/f/3.IST"));
    EXPECT_EQ(history.Entries(), (QStringList{"/f/3.IST", "/f/5.idt", "/f/4.idt", "/f/2.idt"}));
    // Another letter case of the name is another file.
    history.Add(QStringLiteral("/f/4.IDT"));
    EXPECT_EQ(history.Entries(), (QStringList{"/f/4.IDT", "/f/3.IST", "/f/5.idt", "/f/2.idt"}));
    // An empty name is ignored and leaves the count at four.
    history.Add(QString());
    EXPECT_EQ(history.Count(), 4);
}

TEST(FileHistoryTest, TakeRemovesTheEntry)
{
    // Built from five names, the history keeps the first four in the order given.
    TFileHistory history({"/a.idt", "/b.idt", "/c.idt", "/d.idt", "/e.idt"});
    EXPECT_EQ(history.Count(), 4);
    // Take returns the entry at that index and removes it, so the later entries move up by one.
    EXPECT_EQ(history.Take(1), QStringLiteral("/b.idt"));
    EXPECT_EQ(history.Entries(), (QStringList{"/a.idt", "/c.idt", "/d.idt"}));
    // Index 3 lies past the three entries that are left and -1 lies before them; both give an
    // empty string and remove nothing.
    EXPECT_TRUE(history.Take(3).isEmpty());
    EXPECT_TRUE(history.Take(-1).isEmpty());
    EXPECT_EQ(history.Count(), 3);
}

// The key is a Qt key code: for VIN and DIN, A is channel 0 and C is channel 2, while DAC starts
// at X, so Z is channel 2 and letters before X give nothing.
TEST(ChannelKeysTest, LettersWithinTheKindsChannels)
{
    const struct {
        TChannelType kind;
        uint8_t moduleType;
        int key;
        std::optional<int> number;
    } cases[] = {
        {ctVIN, mtGJA, Qt::Key_C, 2},
        {ctVIN, mtGJA, Qt::Key_A, 0},
        {ctDIN, mtGJE, Qt::Key_B, 1},
        {ctDAC, mtNuv, Qt::Key_X, 0},
        {ctDAC, mtNuv, Qt::Key_Y, 1},
        {ctDAC, mtNuv, Qt::Key_Z, 2},
        {ctDAC, mtNuv, Qt::Key_A, std::nullopt},  // before X: no negative number
        {ctDAC, mtNuv, Qt::Key_W, std::nullopt},
        {ctVIN, mtGJA, Qt::Key_0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LetterChannelNumber(c.kind, c.moduleType, c.key), c.number) << int(c.kind) << " " << c.key;
    // The last letter within the kind's channels is taken, the next is not.
    const int vins = MaxChannels[ctVIN][mtGJA];
    ASSERT_GT(vins, 0);
    // Fewer than 26 channels keeps Key_A + vins on a letter, so the check of the first letter past
    // the channels is meaningful.
    ASSERT_LT(vins, 26);
    EXPECT_EQ(LetterChannelNumber(ctVIN, mtGJA, Qt::Key_A + vins - 1), vins - 1);
    EXPECT_EQ(LetterChannelNumber(ctVIN, mtGJA, Qt::Key_A + vins), std::nullopt);
}

} // namespace
