/*
 * Checks the table-driven CRC-32 against the standard check value and table, and the conversions
 * between UTF-8 and the two single-byte code pages: round trips of every byte, '?' for what cannot
 * be mapped, cutting to a byte budget, and reporting which characters a code page lacks.
 */
#include "model/CRC32.h"
#include "model/Codepage.h"

#include <gtest/gtest.h>

#include <string>

using namespace vexa;

TEST(Crc32Test, StandardCheckValueAndTable)
{
    const TCRC32Calculator& calc = StandardCrc32();
    // In the reflected table, entry 128 has only its top bit set, so seven right shifts pass
    // without feedback and the eighth XORs in the reflected polynomial unchanged.
    EXPECT_EQ(calc.TableEntry(1), 0x77073096u);
    EXPECT_EQ(calc.TableEntry(128), 0xEDB88320u);
    EXPECT_EQ(calc.TableEntry(255), 0x2D02EF8Du);
    const std::string text = "123456789";
    // Both paths start from all ones and complement the result, the usual CRC-32 framing;
    // byte-wise and buffered updates must agree.
    uint32_t crc = 0xFFFFFFFF;
    for (char c : text)
        crc = calc.UpdateCrc(static_cast<uint8_t>(c), crc);
    EXPECT_EQ(~crc, 0xCBF43926u);
    EXPECT_EQ(~calc.Update(text.data(), text.size(), 0xFFFFFFFF), 0xCBF43926u);
}

TEST(Crc32Test, NonReflectedTableAndReflectBits)
{
    const TCRC32Calculator msbFirst(TCRC32Calculator::StandardPolynomial, false);
    // Non-reflected, entry 1 is moved to the top bit, and the eighth left shift then feeds in the
    // polynomial itself.
    EXPECT_EQ(msbFirst.TableEntry(1), 0x04C11DB7u);
    EXPECT_EQ(ReflectBits(0x1, 32), 0x80000000u);
    // Reverses only the lowest n bits: 110 read backwards in three bits is 011.
    EXPECT_EQ(ReflectBits(0b110, 3), 0b011u);
}

TEST(CodepageTest, EveryByteRoundTripsThroughUtf8)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
    EXPECT_EQ(Utf8ToOem(OemToUtf8(all)), all);
}

TEST(CodepageTest, KnownCharacters)
{
    EXPECT_EQ(AnsiToUtf8("\x80\xC4\xE9"), "€Äé");
    EXPECT_EQ(OemToUtf8("\x8E\x84\x81\xE1"), "Ääüß");
    EXPECT_EQ(Utf8ToOem("Ääüß°"), "\x8E\x84\x81\xE1\xF8");
    // Characters outside the code page and invalid UTF-8 bytes each become a single '?', even when
    // they take several bytes.
    EXPECT_EQ(Utf8ToAnsi("€ and ☃"), "\x80 and ?");
    EXPECT_EQ(Utf8ToOem("€"), "?");
    EXPECT_EQ(Utf8ToAnsi("bad \xFF byte"), "bad ? byte");
}

TEST(CodepageTest, FixedFieldsCutAfterConversion)
{
    EXPECT_EQ(TruncateUtf8ToBytes("ÄÖÜabc", 4), "ÄÖÜa"); // 4 ANSI bytes, 7 UTF-8 bytes
    EXPECT_EQ(TruncateUtf8ToBytes("ab", 4), "ab");
}

TEST(CodepageTest, SlotTextIsWhatTheWireCarries)
{
    // A slot keeps its NUL: a 5-byte slot carries 4 characters.
    EXPECT_EQ(OemSlotText("Kran \xE2\x80\x93 Nord", 5), "Kran");
    EXPECT_EQ(OemSlotText("A\xE2\x80\x93" "B", 20), "A?B");
    // The result is UTF-8 again: "Ü" exists in code page 850 and passes unchanged, while an
    // embedded NUL ends the text.
    EXPECT_EQ(OemSlotText("\xC3\x9C" "ber", 20), "\xC3\x9C" "ber");
    EXPECT_EQ(OemSlotText(std::string("ab\0cd", 5), 20), "ab");
    EXPECT_EQ(OemSlotText("short", 20), "short");
}

// Which characters a code page holds: Windows-1252 has "€" and "ä" but no
// Polish or Czech letters; code page 850 has "ä" and box lines but neither
// "€" nor those letters.
TEST(CodepageTest, CharactersACodePageLacks)
{
    struct Case {
        const char* text;
        const char* ansiLacks;
        const char* oemLacks;
    };
    const Case cases[] = {
        {"plain ASCII 0-9", "", ""},
        {"Größe", "", ""},
        {"€ 12", "", "€"},
        {"Łódź", "Łź", "Łź"},
        {"Łódź Größe €", "Łź", "Łź€"},
        {"řeka ř", "ř", "ř"},
        {"╬ ░", "╬░", ""},
        {"☃☃", "☃", "☃"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each lacking character is listed once, in order of first appearance.
        EXPECT_EQ(CharactersAnsiLacks(c.text), c.ansiLacks);
        EXPECT_EQ(CharactersOemLacks(c.text), c.oemLacks);
        // A text converts unchanged exactly when its code page lacks nothing of it.
        EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi(c.text)) == c.text, std::string(c.ansiLacks).empty());
        EXPECT_EQ(OemToUtf8(Utf8ToOem(c.text)) == c.text, std::string(c.oemLacks).empty());
    }
    EXPECT_TRUE(AnsiHasCharacter(U'€'));
    EXPECT_FALSE(OemHasCharacter(U'€'));
    EXPECT_FALSE(AnsiHasCharacter(U'Ł'));
    EXPECT_TRUE(AnsiHasCharacter(U'a'));
    EXPECT_TRUE(OemHasCharacter(U'ß'));
}
