// The text fields of handheld records: code page 850 on the wire, Windows-1252
// in the record, and the comment's carriage returns.

#include "conduit/RecordTexts.h"

#include "model/IDPCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vexa;

TEST(RecordTextsTest, CarriageReturnRules)
{
    const struct {
        const char* Text;
        const char* Stored;
    } cases[] = {
        {"a\r\nb", "a\nb"},
        {"a\r\r\nb", "a\r\nb"},     // the one right behind a removed one stays
        {"a\rb", "ab"},
        {"\r", ""},
        {"no returns", "no returns"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveCarriageReturns(c.Text), c.Stored) << c.Text;
    EXPECT_EQ(AddCarriageReturns("a\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(AddCarriageReturns("a\r\nb"), "a\r\r\nb");
}

TEST(RecordTextsTest, FieldsConvertBetweenCodePagesBothWays)
{
    // "ä" is 0x84 in code page 850 and 0xE4 in Windows-1252.
    struct Case {
        uint16_t Command;
        size_t At;
        size_t Size;
    } cases[] = {
        {cmdApplInfo, 16, 20}, {cmdApplInfo, 294, 40}, {cmdApplInfo, 334, 32}, {cmdApplInfoShort, 16, 20},
        {cmdApplInfoShort, 38, 40}, {cmdApplInfoShort, 78, 32}, {cmdModule, 2, 16}, {cmdModule, 18, 16},
        {cmdChannel, 4, 26}, {cmdChannel, 30, 26},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data(400, 0);
        data[c.At] = 0x84;
        data[c.At + 1] = 'x';
        data[399] = 0x84; // beyond every field
        RecordTextsToAnsi(c.Command, data);
        EXPECT_EQ(data[c.At], 0xE4) << c.Command << "@" << c.At;
        EXPECT_EQ(data[c.At + 1], 'x');
        EXPECT_EQ(data[399], 0x84);
        RecordTextsToOem(c.Command, data);
        EXPECT_EQ(data[c.At], 0x84) << c.Command << "@" << c.At;
    }
    // Other commands travel byte for byte.
    std::vector<uint8_t> fmi(100, 0x84);
    RecordTextsToAnsi(cmdFmiTexts, fmi);
    EXPECT_EQ(fmi, std::vector<uint8_t>(100, 0x84));
}

TEST(RecordTextsTest, CommentLosesAndRegainsItsCarriageReturnsWithinItsField)
{
    std::vector<uint8_t> data(376, 0);
    const char* comment = "Zeile 1\r\nZeile 2";
    std::memcpy(&data[38], comment, std::strlen(comment));
    RecordTextsToAnsi(cmdApplInfo, data);
    EXPECT_STREQ(reinterpret_cast<const char*>(&data[38]), "Zeile 1\nZeile 2");
    RecordTextsToOem(cmdApplInfo, data);
    EXPECT_STREQ(reinterpret_cast<const char*>(&data[38]), "Zeile 1\r\nZeile 2");

    // A comment of 255 line feeds keeps to its 256 bytes: 127 pairs and one more CR.
    std::vector<uint8_t> full(376, 0);
    std::fill(full.begin() + 38, full.begin() + 38 + 255, '\n');
    full[294] = 'K';
    RecordTextsToOem(cmdApplInfo, full);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(&full[38])), 255u);
    EXPECT_EQ(full[38 + 255], 0);
    EXPECT_EQ(full[294], 'K');
}
