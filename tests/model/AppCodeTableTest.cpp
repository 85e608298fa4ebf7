/*
 * Tests for the slot table of application-code transforms, the case-blind code list that feeds it,
 * and the UTF-8 helpers both depend on. A table begins with one slot, slot 0, which holds an empty
 * transform. FillFromCodes swaps each usable code from the list into a later slot through a
 * caller-supplied transform. AddCodeToTable appends a transform and makes it current. Slot and
 * SetCurrentAppCode refuse indexes outside the slots in use.
 */
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/Utf8Text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vexa;

namespace {

// A stand-in transform for these tests: the code's bytes turned around and
// marked, zero behind them; distinct codes of up to 15 bytes give distinct results.
TAppCodeTransform TestTransform(const std::string& code)
{
    TAppCodeTransform transform{};
    transform[0] = 0xA5;
    // Byte 0 keeps the mark, so the code is copied from its last byte backwards; a longer code
    // loses its leading bytes.
    for (size_t i = 0; i < code.size() && i + 1 < transform.size(); ++i)
        transform[i + 1] = static_cast<uint8_t>(code[code.size() - 1 - i]);
    return transform;
}

TAppCodeList ListOf(const std::vector<std::string>& codes)
{
    TAppCodeList list;
    for (const std::string& code : codes)
        EXPECT_TRUE(list.Add(code)) << code;
    return list;
}

std::vector<std::string> NumberedCodes(size_t count)
{
    std::vector<std::string> codes;
    for (size_t i = 0; i < count; ++i)
        codes.push_back("code-" + std::to_string(i));
    return codes;
}

const TAppCodeTransform NoCode{};

} // namespace

TEST(AppCodeTableTest, StartsWithTheNoCodeSlotOnly)
{
    const TAppCodeTable table;
    EXPECT_EQ(table.AppCodeCount(), 1);
    EXPECT_EQ(table.CurrentAppCode(), 0);
    EXPECT_EQ(table.Slot(0), NoCode);
    EXPECT_TRUE(table.HoldsTransform(NoCode));
    EXPECT_THROW(table.Slot(1), std::out_of_range);
}

TEST(AppCodeTableTest, TwentyFiveCodesFillNineteenSlots)
{
    const std::vector<std::string> codes = NumberedCodes(25);
    const TAppCodeList list = ListOf(codes);
    TAppCodeTable table;
    // The transform added before the fill is gone afterwards (see below), so FillFromCodes
    // replaces the contents instead of adding to them.
    table.AddCodeToTable(TestTransform("earlier"));
    table.FillFromCodes(list, TestTransform);

    // Slot 0 plus nineteen coded slots makes 20; codes 19 to 24 of the list are left out.
    EXPECT_EQ(table.AppCodeCount(), 20);
    EXPECT_EQ(table.CurrentAppCode(), 0);
    EXPECT_EQ(table.Slot(0), NoCode);
    for (int slot = 1; slot < 20; ++slot)
        EXPECT_EQ(table.Slot(slot), TestTransform(codes[static_cast<size_t>(slot - 1)])) << slot;
    for (size_t i = 19; i < codes.size(); ++i)
        EXPECT_FALSE(table.HoldsTransform(TestTransform(codes[i]))) << codes[i];
    EXPECT_FALSE(table.HoldsTransform(TestTransform("earlier")));
    // Filling only reads the list; all 25 codes stay in it.
    EXPECT_EQ(list.Count(), 25u);
}

TEST(AppCodeTableTest, CodesTooLongForATransformStayInTheListOnly)
{
    const std::string sixteen = "ABCDEFGHIJKLMNOP";
    const std::string fifteenWide = "äääääääääääääää";  // 15 characters, 30 bytes
    const TAppCodeList list = ListOf({"first", sixteen, fifteenWide, "last"});
    TAppCodeTable table;
    int calls = 0;
    table.FillFromCodes(list, [&calls](const std::string& code) {
        ++calls;
        // The limit is counted in characters, not bytes, so the 30-byte fifteenWide code still
        // gets through.
        EXPECT_LE(Utf8CharCount(code), MaxAppCodeLength) << code;
        return TestTransform(code);
    });

    // Four codes but three calls: the 16-character code is skipped before the transform is called,
    // and the later codes move up one slot.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(table.AppCodeCount(), 4);
    EXPECT_EQ(table.Slot(1), TestTransform("first"));
    EXPECT_EQ(table.Slot(2), TestTransform(fifteenWide));
    EXPECT_EQ(table.Slot(3), TestTransform("last"));
    EXPECT_FALSE(table.HoldsTransform(TestTransform(sixteen)));
    EXPECT_TRUE(list.Contains(sixteen));
    EXPECT_EQ(list.Count(), 4u);
}

TEST(AppCodeTableTest, AddCodeToTableUsesTheNextSlotThenTheLast)
{
    TAppCodeTable table;
    // Seventeen codes give 18 slots, which leaves room for two more before the table is full.
    table.FillFromCodes(ListOf(NumberedCodes(17)), TestTransform);
    ASSERT_EQ(table.AppCodeCount(), 18);

    table.AddCodeToTable(TestTransform("new 18"));
    EXPECT_EQ(table.AppCodeCount(), 19);
    EXPECT_EQ(table.CurrentAppCode(), 18);
    table.AddCodeToTable(TestTransform("new 19"));
    EXPECT_EQ(table.AppCodeCount(), 20);
    EXPECT_EQ(table.CurrentAppCode(), 19);
    EXPECT_EQ(table.CurrentTransform(), TestTransform("new 19"));

    // The table is full at 20, so this transform overwrites slot 19 instead of adding one, and the
    // current code stays 19.
    table.AddCodeToTable(TestTransform("replaces 19"));
    EXPECT_EQ(table.AppCodeCount(), 20);
    EXPECT_EQ(table.CurrentAppCode(), 19);
    EXPECT_EQ(table.Slot(19), TestTransform("replaces 19"));
    EXPECT_EQ(table.Slot(18), TestTransform("new 18"));
    EXPECT_FALSE(table.HoldsTransform(TestTransform("new 19")));
}

TEST(AppCodeTableTest, SlotsOutsideTheUsedOnesAreRefused)
{
    TAppCodeTable table;
    table.FillFromCodes(ListOf({"a", "b"}), TestTransform);
    // With two codes the slots in use are 0 to 2, so 3 is the first index refused.
    for (int slot : {-1, 3, 19, 20, 1000}) {
        EXPECT_THROW(table.Slot(slot), std::out_of_range) << slot;
        EXPECT_THROW(table.SetCurrentAppCode(slot), std::out_of_range) << slot;
    }
    table.SetCurrentAppCode(2);
    EXPECT_EQ(table.CurrentTransform(), TestTransform("b"));
    EXPECT_EQ(table.CurrentAppCode(), 2);
}

TEST(AppCodeListTest, HoldsEachCodeOnceWithoutRegardToCase)
{
    TAppCodeList list;
    EXPECT_TRUE(list.Add("Machine"));
    EXPECT_FALSE(list.Add("MACHINE"));
    EXPECT_TRUE(list.Add("Größe"));
    EXPECT_FALSE(list.Add("GRÖßE"));
    EXPECT_TRUE(list.Add("Machine2"));
    // A refused duplicate leaves the first spelling in its original position.
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"Machine", "Größe", "Machine2"}));
    EXPECT_EQ(list.IndexOf("größe"), 1u);
    EXPECT_FALSE(list.IndexOf("Machin").has_value());

    EXPECT_TRUE(list.Remove("machine"));
    EXPECT_FALSE(list.Remove("machine"));
    EXPECT_EQ(list.At(0), "Größe");
    EXPECT_THROW(list.At(2), std::out_of_range);
    list.Clear();
    EXPECT_TRUE(list.Empty());
}

TEST(Utf8TextTest, CaseAndLengthOfWindows1252Letters)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"abc", "ABC", true},          {"ÀÉÎÕÜÞ", "àéîõüþ", true}, {"ŠŒŽŸ", "šœžÿ", true},
        {"×", "÷", false},             {"ab", "abc", false},       {"", "", true},
        {"\xFF", "\xFF", true},        {"\xC3", "\xC3\xA4", false}, {"a\xE4", "A\xC4", false},
        {"Ä", "\xE4", false},
    };
    // Case is folded only for well-formed letters; invalid bytes such as a lone \xE4 compare
    // exactly, so "a\xE4" and "A\xC4" differ.
    for (const auto& c : cases)
        EXPECT_EQ(SameTextIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;

    EXPECT_EQ(Utf8CharCount("ABC"), 3u);
    EXPECT_EQ(Utf8CharCount("Größe€"), 6u);
    // Each byte that cannot start a valid sequence counts as one character, giving 2 here.
    EXPECT_EQ(Utf8CharCount("\xFF\xC3"), 2u);
    EXPECT_TRUE(IsValidUtf8("Größe € 𝄞"));
    // These are refused in turn: a lone invalid byte, a cut-off lead byte, an overlong encoding, a
    // surrogate, a value above U+10FFFF and a stray continuation byte.
    for (const char* bad : {"\xFF", "\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}
