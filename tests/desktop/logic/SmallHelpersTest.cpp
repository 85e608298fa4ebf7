/*
 * Tests small helpers: HexDigitValue maps only upper-case digits, IntMin and IntMax hold at the
 * int32 extremes, and CheckFileWritable accepts new and writable files but raises EFileError with
 * a fixed message for a read-only one.
 */
#include "desktop/FileHelpers.h"
#include "desktop/SmallHelpers.h"

#include "model/Exceptions.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vexa;

TEST(SmallHelpers, HexDigitValue)
{
    // Each character's index is its value, e.g. 'C' at index 12 gives 12.
    const std::string digits = "0123456789ABCDEF";
    for (size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(HexDigitValue(digits[i]), static_cast<int>(i)) << digits[i];
    // Lower case is not a hexadecimal digit here.
    EXPECT_NE(HexDigitValue('a'), 10);
}

TEST(SmallHelpers, IntMinMax)
{
    EXPECT_EQ(IntMin(-3, 2), -3);
    EXPECT_EQ(IntMax(-3, 2), 2);
    EXPECT_EQ(IntMin(INT32_MIN, INT32_MAX), INT32_MIN);
    EXPECT_EQ(IntMax(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(CheckFileWritable, RefusesReadOnlyFilesOnly)
{
    TempDir dir;
    const std::string name = dir.File("app.idt");
    EXPECT_NO_THROW(CheckFileWritable(name)) << "a new file may be written";
    std::ofstream(name) << "x";
    EXPECT_NO_THROW(CheckFileWritable(name));

    // Leaving out every write bit makes the existing file read-only.
    std::filesystem::permissions(name, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    try {
        CheckFileWritable(name);
        FAIL() << "read-only file accepted";
    } catch (const EFileError& e) {
        // The exact message quotes the file name.
        EXPECT_EQ(e.Message(), "Cannot save file \"" + name + "\". File is read-only.");
    }
}
