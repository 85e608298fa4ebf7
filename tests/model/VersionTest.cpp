/*
 * Checks version parsing, printing, wrapping and comparison, the preset version globals, and which
 * exception classes belong to the program's own family. A version here equals major times 100 plus
 * minor and prints with two minor digits, so 3.15 is 315.
 */
#include "model/Exceptions.h"
#include "model/Version.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(VersionTest, TextsParseToNumberAndBack)
{
    struct Case {
        const char* text;
        uint16_t number;
        const char* printed;
    };
    // "3.5" reads as 3.50 (350), not 3.05; ".7" gives 70, "1." gives 100, and "-1" gives 0 without
    // raising.
    const Case cases[] = {
        {"3.15", 315, "3.15"}, {"3.5", 350, "3.50"}, {"3.05", 305, "3.05"}, {"12", 1200, "12.00"},
        {".7", 70, "0.70"},    {"1.", 100, "1.00"},  {"0", 0, "0.00"},      {"99.99", 9999, "99.99"},
        {"-1", 0, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TVersion v = TVersion::CreateFromText(c.text);
        EXPECT_EQ(v.GetNumber(), c.number);
        EXPECT_EQ(v.GetText(), c.printed);
    }
}

TEST(VersionTest, InvalidTextsRaiseAndResetToZero)
{
    // Texts with three digits on either side, letters or nothing at all are refused.
    for (const char* text : {"123", "1.234", "1234.5", "a.b", "", "1.x", "x"}) {
        SCOPED_TRACE(text);
        TVersion v(4, 20);
        try {
            v.SetText(text);
            FAIL() << "no exception";
        } catch (const EVersionError& e) {
            EXPECT_STREQ(e.what(), "Invalid version.");
        }
        // The failed SetText resets the version to 0 instead of keeping 4.20.
        EXPECT_EQ(v.GetNumber(), 0);
    }
}

TEST(VersionTest, NumbersAndPartsWrapToZeroAt100)
{
    EXPECT_EQ(TVersion::CreateFromNumber(315).GetText(), "3.15");
    EXPECT_EQ(TVersion::CreateFromNumber(9999).GetText(), "99.99");
    EXPECT_EQ(TVersion(1, 5).GetText(), "1.05");

    TVersion v(5, 5);
    // 100 wraps to 0 and 255 also gives 0, while 263 keeps only its low byte, 7.
    v.SetMajor(100);
    EXPECT_EQ(v.Major(), 0);
    v.SetMinor(255);
    EXPECT_EQ(v.Minor(), 0);
    v.SetMinor(256 + 7); // only the low byte counts
    EXPECT_EQ(v.Minor(), 7);
}

TEST(VersionTest, ComparesByNumber)
{
    EXPECT_LT(TVersion(1, 14), TVersion(1, 15));
    EXPECT_GT(TVersion(2, 0), TVersion(1, 99));
    EXPECT_EQ(TVersion(3, 15), WriteFormatVersion);
}

TEST(VersionTest, GlobalsStartAsDocumented)
{
    EXPECT_EQ(WriteFormatVersion.GetText(), "3.15");
    EXPECT_EQ(ExpectedIdpVersions[0].GetText(), "6.03");  // HVQ
    EXPECT_EQ(ExpectedIdpVersions[7].GetText(), "6.03");  // WYK8
    EXPECT_EQ(ExpectedIdpVersions[10].GetText(), "6.02"); // WYK2
    EXPECT_EQ(ExpectedIdpVersions[11].GetNumber(), 0);
}

TEST(ExceptionsTest, FamilyMembershipDecidesHandling)
{
    // Derivation from EVEXAExcept is what separates these: EStreamReadError carries the same text
    // as EReadError yet stands outside the family.
    const auto inFamily = [](const Exception& e) { return dynamic_cast<const EVEXAExcept*>(&e) != nullptr; };
    EXPECT_TRUE(inFamily(EReadError("Cannot read from file")));
    EXPECT_TRUE(inFamily(EGetError("x")));
    EXPECT_FALSE(inFamily(EStreamReadError("Cannot read from file")));
    EXPECT_FALSE(inFamily(EConvertError("x")));

    try {
        // EWriteError is caught as EFileError and keeps the help context it was given.
        throw EWriteError(WriteErrorText, 17);
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), "Cannot write to file");
        EXPECT_EQ(e.HelpContext(), 17);
    }
}
