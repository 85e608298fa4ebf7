/*
 * Checks how an application code becomes its 16-byte transform: the code is taken in the file's
 * single-byte code page, put into a zeroed 15-byte field and encrypted, and only the first
 * length+1 bytes of the result are kept, the rest zeroed. FieldTransform builds the uncut result,
 * so the tests can compare a prefix of it.
 */
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/CodeTransform.h"
#include "model/Codepage.h"
#include "platform/protect/Encrypt.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace vexa;

namespace {

// The all-zero transform, which the empty code yields.
const TAppCodeTransform NoCode{};

// The transform of the whole 15-byte, NUL-padded field, before any byte is cleared.
TAppCodeTransform FieldTransform(const std::string& ansiCode)
{
    uint8_t field[15] = {};
    // Codes longer than 15 bytes are cut; the rest of the field stays NUL.
    std::copy_n(ansiCode.begin(), std::min<size_t>(ansiCode.size(), 15), field);
    TAppCodeTransform out{};
    Encrypt(field, 15, out.data(), out.size());
    return out;
}

} // namespace

TEST(CodeTransformTest, EmptyCodeIsSixteenZeroBytes)
{
    EXPECT_EQ(MakeCodeTransform(""), NoCode);
}

TEST(CodeTransformTest, ShortCodeKeepsLengthPlusOneBytes)
{
    const TAppCodeTransform t = MakeCodeTransform("abc");
    const TAppCodeTransform whole = FieldTransform("abc");
    // Three characters keep four bytes: "abc" matches the field's transform at 0 to 3 and is zero
    // from 4 to 15.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(t[i], whole[i]) << i;
    for (size_t i = 4; i < 16; ++i)
        EXPECT_EQ(t[i], 0) << i;
    EXPECT_NE(t, NoCode);
    EXPECT_EQ(MakeCodeTransform("abc"), t);
    EXPECT_NE(MakeCodeTransform("abd"), t);
    EXPECT_NE(MakeCodeTransform("ABC"), t);
}

TEST(CodeTransformTest, LongCodesUseFifteenBytes)
{
    const std::string fifteen = "ABCDEFGHIJKLMNO";
    EXPECT_EQ(MakeCodeTransform(fifteen), FieldTransform(fifteen));
    // Fourteen characters keep fifteen bytes, so only the last byte of the field transform is
    // cleared; fifteen characters keep all sixteen.
    EXPECT_EQ(MakeCodeTransform("fourteen-chars"), [] {
        TAppCodeTransform t = FieldTransform("fourteen-chars");
        t[15] = 0;
        return t;
    }());
    // Characters beyond the fifteenth make no difference.
    EXPECT_EQ(MakeCodeTransform(fifteen + "XYZ"), MakeCodeTransform(fifteen));
}

TEST(CodeTransformTest, CodeIsTakenInTheFilesCodePage)
{
    // "Ü" is one byte (0xDC) in Windows-1252: a two-character code.
    const TAppCodeTransform t = MakeCodeTransform("Üb");
    // "Üb" is three bytes in UTF-8 but two in the code page, so three transform bytes are kept,
    // not four.
    const TAppCodeTransform whole = FieldTransform("\xDC" "b");
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(t[i], whole[i]) << i;
    for (size_t i = 3; i < 16; ++i)
        EXPECT_EQ(t[i], 0) << i;
}

TEST(CodeTransformTest, CodeTableIsFilledWithTheTransform)
{
    TAppCodeList codes;
    codes.Add("first");
    codes.Add("second");
    TAppCodeTable table;
    table.FillFromCodes(codes);
    // Two codes give a count of three; the codes take slots 1 and 2.
    ASSERT_EQ(table.AppCodeCount(), 3);
    EXPECT_EQ(table.Slot(1), MakeCodeTransform("first"));
    EXPECT_EQ(table.Slot(2), MakeCodeTransform("second"));
    EXPECT_TRUE(table.HoldsTransform(MakeCodeTransform("second")));
    EXPECT_FALSE(table.HoldsTransform(MakeCodeTransform("third")));
}

TEST(CodeTransformTest, SingleCharacterCodesAreAllDistinct)
{
    // Only two bytes of a one-character code's transform are kept; ours still
    // tells every one of them apart.
    std::set<TAppCodeTransform> transforms;
    for (int c = 1; c < 256; ++c)
        transforms.insert(MakeCodeTransform(AnsiToUtf8(std::string(1, static_cast<char>(c)))));
    EXPECT_EQ(transforms.size(), 255u);
}
