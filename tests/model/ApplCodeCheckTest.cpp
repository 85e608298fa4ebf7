/*
 * Tests the application-code checks: transforms looked up in AppCodeTable, scrambled codes of
 * older formats decoded by OldCodeFromField, old text codes matched against KnownAppCodes, and
 * CheckFileWritable. The scripted code entry records each question in askedForTransforms or
 * askedForCodes and replies from its queued answers.
 */
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/ApplCodeCheck.h"
#include "model/CheckFileWritable.h"
#include "model/Descrambler.h"
#include "model/Exceptions.h"

#include "CodeTablesTest.h"
#include "ScriptedAppCodeEntry.h"
#include "ScriptedUserInteraction.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

using namespace vexa;

namespace {

TAppCodeTransform Transform(uint8_t first)
{
    // Only the first two bytes are set, so different first values give distinct transforms.
    TAppCodeTransform t{};
    t[0] = first;
    t[1] = 0x42;
    return t;
}

// Scrambles as the old tools did with the given constants.
std::vector<uint8_t> Scramble(const std::string& plain, const TScrambleKey& key = OldCodeScrambleKey)
{
    // A 16-bit state starts at the key's StartKey. Each plain byte is XORed with the state's high
    // byte, and the state then advances from the scrambled byte as (state + c) * Multiplier +
    // Addend, kept to 16 bits. The output is as long as the input.
    std::vector<uint8_t> out;
    uint16_t state = key.StartKey;
    for (char ch : plain) {
        const auto c = static_cast<uint8_t>(static_cast<uint8_t>(ch) ^ (state >> 8));
        out.push_back(c);
        state = static_cast<uint16_t>((uint32_t{state} + c) * key.Multiplier + key.Addend);
    }
    return out;
}

class ApplCodeCheckTest : public appltest::CodeTablesTest {
protected:
    ScriptedUserInteraction user;
    ScriptedAppCodeEntry codes;
};

} // namespace

TEST_F(ApplCodeCheckTest, NoCodeAndKnownCodesPassWithoutAQuestion)
{
    CheckApplicationCode(TAppCodeTransform{}, "a.idt");
    AppCodeTable.AddCodeToTable(Transform(7));
    CheckApplicationCode(Transform(7), "a.idt");
    // An empty record means neither call asked the user.
    EXPECT_TRUE(codes.askedForTransforms.empty());
}

TEST_F(ApplCodeCheckTest, UnknownCodeAsksTheUser)
{
    codes.answers = {{mrOk, ""}};
    CheckApplicationCode(Transform(9), "a.idt");
    ASSERT_EQ(codes.askedForTransforms.size(), 1u);
    EXPECT_EQ(codes.askedForTransforms[0], Transform(9));

    codes.answers = {{mrCancel, ""}};
    try {
        // A cancelled answer raises EIdError naming the file.
        CheckApplicationCode(Transform(9), "/x/a.idt");
        FAIL() << "no failure";
    } catch (const EIdError& e) {
        EXPECT_STREQ(e.what(), "You do not have permission to open file \"/x/a.idt\". Wrong application code.");
    }
}

TEST_F(ApplCodeCheckTest, OldCodeOfBothLayouts)
{
    // Six characters padded with nine zero bytes fill the 15 scrambled bytes that start at byte 0
    // in the 1.18 and 2.6 layouts.
    const std::vector<uint8_t> scrambled = Scramble(std::string("OLDONE") + std::string(9, '\0'));
    TAppCodeTransform field{};
    std::copy(scrambled.begin(), scrambled.end(), field.begin());
    EXPECT_EQ(OldCodeFromField(field, TVersion(1, 18), "f"), "OLDONE");
    EXPECT_EQ(OldCodeFromField(field, TVersion(2, 6), "f"), "OLDONE");

    const std::vector<uint8_t> shortCode = Scramble("ABC");
    TAppCodeTransform lengthField{};
    lengthField[0] = 3;
    // The older layout has a length byte first and the scrambled code behind it.
    std::copy(shortCode.begin(), shortCode.end(), lengthField.begin() + 1);
    lengthField[4] = 0x77; // behind the length: not part of the code
    EXPECT_EQ(OldCodeFromField(lengthField, TVersion(1, 17), "f"), "ABC");

    lengthField[0] = 0;
    EXPECT_EQ(OldCodeFromField(lengthField, TVersion(1, 15), "f"), "");
}

TEST_F(ApplCodeCheckTest, OldCodeLengthAbove15IsCorrupt)
{
    TAppCodeTransform field{};
    field[0] = 15;
    // A length of 15 is the largest accepted. A length of 16 throws EStreamReadError naming the
    // file.
    EXPECT_NO_THROW(OldCodeFromField(field, TVersion(1, 17), "f"));
    field[0] = 16;
    try {
        OldCodeFromField(field, TVersion(1, 17), "bad.idt");
        FAIL() << "no failure";
    } catch (const EStreamReadError& e) {
        EXPECT_STREQ(e.what(), "This file is corrupt. File name: \"bad.idt\"");
    }
}

TEST_F(ApplCodeCheckTest, OldCodeKnownIgnoringCaseOrAsked)
{
    CheckOldApplicationCode("", "a.idt");
    KnownAppCodes.Add("secret");
    // "SECRET" matches the stored "secret", so the match ignores case.
    CheckOldApplicationCode("SECRET", "a.idt");
    EXPECT_TRUE(codes.askedForCodes.empty());

    codes.answers = {{mrOk, ""}, {mrCancel, ""}};
    CheckOldApplicationCode("OTHER", "a.idt");
    // The first, accepted answer does not make the second call skip the question. The cancelled
    // second answer throws.
    EXPECT_THROW(CheckOldApplicationCode("OTHER", "a.idt"), EIdError);
    EXPECT_EQ(codes.askedForCodes, (std::vector<std::string>{"OTHER", "OTHER"}));
}

TEST(CheckFileWritableTest, RefusesOnlyAnExistingReadOnlyFile)
{
    TempDir dir;
    const std::string name = dir.File("app.idt");
    EXPECT_NO_THROW(CheckFileWritable(name));
    std::ofstream(name) << "x";
    EXPECT_NO_THROW(CheckFileWritable(name));
    ::chmod(name.c_str(), 0444);
    try {
        // A file that does not exist and a writable file both pass. Only the file made read-only
        // is refused.
        CheckFileWritable(name);
        FAIL() << "no failure";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot save file \"" + name + "\". File is read-only.");
    }
}
