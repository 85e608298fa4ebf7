// The application code: without a code two equal new codes (two empty ones
// too) are accepted; a wrong old code or two different new codes change
// nothing; an empty new code removes the code; twenty known codes make the
// new one replace the last slot; a code the table holds only becomes current.

#include "editors/AppCodeChange.h"

#include "model/ApplInfo.h"
#include "model/CodeTransform.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

constexpr TAppCodeTransform NoCode{};

TApplInfo& Protected(TApplInfo& appl, const std::string& code)
{
    appl.CodeTransform = MakeCodeTransform(code);
    appl.Saved = true;
    return appl;
}

} // namespace

TEST(AppCodeChange, WithoutCodeTwoEqualNewCodesAreAccepted)
{
    for (const std::string code : {"", "Secret"}) {
        TApplInfo appl;
        TAppCodeTable table;
        Protected(appl, "");
        EXPECT_EQ(ChangeApplicationCode(appl, table, "", code, code), TAppCodeChange::Changed) << code;
        EXPECT_EQ(appl.CodeTransform, MakeCodeTransform(code)) << code;
        EXPECT_EQ(table.CurrentTransform(), MakeCodeTransform(code)) << code;
        EXPECT_EQ(table.AppCodeCount(), code.empty() ? 1 : 2) << code;
        EXPECT_FALSE(appl.Saved) << code;
    }
}

TEST(AppCodeChange, WrongOldCodeOrDifferentNewCodesChangeNothing)
{
    struct Case {
        const char* Old;
        const char* New1;
        const char* New2;
        TAppCodeChange Result;
    };
    const Case cases[] = {
        {"secret", "a", "a", TAppCodeChange::WrongOldCode},
        {"", "a", "a", TAppCodeChange::WrongOldCode},
        {"Secret", "Boom", "boom", TAppCodeChange::NewCodesDiffer},
    };
    for (const Case& c : cases) {
        TApplInfo appl;
        TAppCodeTable table;
        Protected(appl, "Secret");
        EXPECT_EQ(ChangeApplicationCode(appl, table, c.Old, c.New1, c.New2), c.Result) << c.Old << c.New2;
        EXPECT_EQ(appl.CodeTransform, MakeCodeTransform("Secret"));
        EXPECT_EQ(table.AppCodeCount(), 1);
        EXPECT_TRUE(appl.Saved);
    }
}

TEST(AppCodeChange, EmptyNewCodeRemovesTheCodeWithoutPushingOneOut)
{
    TApplInfo appl;
    TAppCodeTable table;
    Protected(appl, "Secret");
    table.AddCodeToTable(MakeCodeTransform("Secret"));
    EXPECT_EQ(ChangeApplicationCode(appl, table, "Secret", "", ""), TAppCodeChange::Changed);
    EXPECT_EQ(appl.CodeTransform, NoCode);
    EXPECT_FALSE(appl.HasApplicationCode());
    EXPECT_EQ(table.AppCodeCount(), 2);
    EXPECT_EQ(table.CurrentAppCode(), 0);
    EXPECT_EQ(table.Slot(1), MakeCodeTransform("Secret"));
}

TEST(AppCodeChange, TwentyKnownCodesMakeTheNewOneReplaceTheLast)
{
    TApplInfo appl;
    TAppCodeTable table;
    for (int i = 1; i < TAppCodeTable::SlotCount; ++i)
        table.AddCodeToTable(MakeCodeTransform("code" + std::to_string(i)));
    ASSERT_EQ(table.AppCodeCount(), 20);
    EXPECT_EQ(ChangeApplicationCode(appl, table, "", "Fresh", "Fresh"), TAppCodeChange::Changed);
    EXPECT_EQ(table.AppCodeCount(), 20);
    EXPECT_EQ(table.CurrentAppCode(), 19);
    EXPECT_EQ(table.Slot(19), MakeCodeTransform("Fresh"));
    EXPECT_EQ(table.Slot(18), MakeCodeTransform("code18"));

    // A code the table holds only becomes the one in use.
    Protected(appl, "Fresh");
    EXPECT_EQ(ChangeApplicationCode(appl, table, "Fresh", "code3", "code3"), TAppCodeChange::Changed);
    EXPECT_EQ(table.CurrentAppCode(), 3);
    EXPECT_EQ(table.Slot(19), MakeCodeTransform("Fresh"));
}
