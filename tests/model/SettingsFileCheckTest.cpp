// The lines of a settings file that the settings store cannot read.

#include "model/SettingsFileCheck.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(SettingsFileCheckTest, OnlySectionsValuesCommentsAndBlankLinesAreReadable)
{
    struct Case {
        std::string_view text;
        std::vector<int> unreadable;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"", {}},
        {"[General]\r\nWidth=640\r\n\r\n; note\r\n# note\r\n  Key = value \r\n", {}},
        {"[MainWindow]\nWidth=\n", {}},
        {"[MainWindow]\nno value here\n[Paths\n[]\n=7\n", {2, 3, 4, 5}},
        {"[A]\nKey=a\x01z\nKey2=\x7f\n"sv, {2, 3}},
        {"[A]\nKey=a\0b\nTab=\tx\n"sv, {2}},
        {"[A]\nlast line without end", {2}},
    };
    // The sv literals keep the embedded NUL in the text; a NUL or a control byte other than tab
    // makes its line unreadable, and so does a last line with no line end.
    for (const Case& c : cases)
        EXPECT_EQ(UnreadableSettingsLines(c.text), c.unreadable) << c.text;
}

// At most ten numbers are written; any beyond them become a single ", ...".
TEST(SettingsFileCheckTest, LineNumbersAreListedUpToTen)
{
    EXPECT_EQ(LineNumbersText({3}), "3");
    EXPECT_EQ(LineNumbersText({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
    EXPECT_EQ(LineNumbersText({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, ...");
}
