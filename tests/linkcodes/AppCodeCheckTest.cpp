/*
 * Tests for the application-code check and its settings. Each fixture test sets the expected code,
 * a transform or nothing, then calls Judge with a typed code and checks the verdict. An accepted
 * code changes two pieces of shared global state: it is added once to KnownAppCodes, and its
 * transform is added to AppCodeTable as the current code. Both are reset in SetUp, so each test
 * starts from an empty list and a fresh table. The last test checks where the pass text setting
 * and the known-codes file are read from.
 */
#include "link/AppCodeCheck.h"
#include "link/AppCodeSettings.h"

#include "model/AppCodeCipher.h"
#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"
#include "model/CodeTransform.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <chrono>
#include <cstdlib>

using namespace vexa;
using namespace std::chrono_literals;

namespace {

TAppCodeList ListOfCodes(std::initializer_list<const char*> codes)
{
    TAppCodeList list;
    for (const char* code : codes)
        list.Add(code);
    return list;
}

struct AppCodeCheckTest : ::testing::Test {
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    // The clock callable returns the fixture's fixed `now`, so Remaining reflects only the delay
    // that Judge sets, never time passing. The second callable ignores its argument.
    TAppCodeCheck check{MakeCodeTransform, TWrongCodeDelay([this] { return now; }, [](auto) {})};

    void SetUp() override
    {
        // The list and the table are globals that the check writes to, so without this reset one
        // test's learnt codes would carry into the next.
        KnownAppCodes.Clear();
        AppCodeTable = TAppCodeTable();
    }
};

} // namespace

TEST_F(AppCodeCheckTest, RightCodeIsKnownAndCurrentAfterwards)
{
    check.ExpectCode("Gate4");
    // The comparison is case-sensitive: "gate4" against "Gate4" is Wrong and leaves a 500 ms wait
    // pending.
    EXPECT_EQ(check.Judge("gate4"), TAppCodeCheck::TVerdict::Wrong);
    EXPECT_EQ(check.Remaining(), 500ms);
    EXPECT_EQ(check.Judge("Gate4"), TAppCodeCheck::TVerdict::Accepted);
    EXPECT_EQ(KnownAppCodes.Items(), std::vector<std::string>{"Gate4"});
    EXPECT_EQ(AppCodeTable.CurrentAppCode(), 1);
    EXPECT_EQ(AppCodeTable.CurrentTransform(), MakeCodeTransform("Gate4"));
    // After the accept, the next delay is still 500 ms, but the pending wait has dropped to zero.
    EXPECT_EQ(check.NextDelay(), 500ms);
    EXPECT_EQ(check.Remaining(), 0ms);
}

TEST_F(AppCodeCheckTest, RightCodeAlreadyKnownIsNotListedTwice)
{
    // Known codes are compared without regard to letter case.
    KnownAppCodes.Add("GATE4");
    check.ExpectCode("Gate4");
    EXPECT_EQ(check.Judge("Gate4"), TAppCodeCheck::TVerdict::Accepted);
    EXPECT_EQ(KnownAppCodes.Items(), std::vector<std::string>{"GATE4"});
    // The table still gets the transform of what was typed.
    EXPECT_EQ(AppCodeTable.CurrentTransform(), MakeCodeTransform("Gate4"));
}

TEST_F(AppCodeCheckTest, RightCodeWithAFullTableReplacesTheLastSlot)
{
    // A fresh table already counts one code (see the test without a check), so adding SlotCount -
    // 1 more fills it: 1 + 19 = 20.
    for (int i = 1; i < TAppCodeTable::SlotCount; ++i)
        AppCodeTable.AddCodeToTable(MakeCodeTransform("c" + std::to_string(i)));
    check.ExpectTransform(MakeCodeTransform("newest"));
    EXPECT_EQ(check.Judge("newest"), TAppCodeCheck::TVerdict::Accepted);
    EXPECT_EQ(AppCodeTable.AppCodeCount(), 20);
    EXPECT_EQ(AppCodeTable.CurrentAppCode(), 19);
    EXPECT_EQ(AppCodeTable.Slot(19), MakeCodeTransform("newest"));
}

TEST_F(AppCodeCheckTest, WithoutACheckAnythingPassesAndNothingIsLearnt)
{
    check.ExpectAnything();
    EXPECT_EQ(check.Judge("whatever"), TAppCodeCheck::TVerdict::Accepted);
    EXPECT_TRUE(KnownAppCodes.Empty());
    EXPECT_EQ(AppCodeTable.AppCodeCount(), 1);
}

TEST(AppCodeSettingsTest, PassTextIsASettingWithTheBuiltInDefault)
{
    // The settings of this test live in a folder of its own.
    TempDir config;
    // QSettings and AppCodesFolder both follow XDG_CONFIG_HOME, so this points them at the
    // temporary folder.
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    EXPECT_EQ(AppCodesFolder(), config.Path() + "/VEXA");
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "VEXA", "VEXAdevelop");
    // With the key removed, AppCodePassText has to fall back to the built-in default.
    settings.remove("AppCodes/PassText");
    settings.sync();
    EXPECT_EQ(AppCodePassText(), std::string(DefaultAppCodePassText));
    settings.setValue("AppCodes/PassText", "our own pass text");
    settings.sync();
    EXPECT_EQ(AppCodePassText(), "our own pass text");
    settings.remove("AppCodes/PassText");
    settings.sync();

    // The known codes come from the file in that folder, under that pass text.
    SaveAppCodes(ListOfCodes({"north", "south"}), AppCodesFolder(), "our own pass text");
    settings.setValue("AppCodes/PassText", "our own pass text");
    settings.sync();
    // The list is preloaded with "north" to show that after the load it appears only once.
    KnownAppCodes = ListOfCodes({"north"});
    LoadKnownAppCodes();
    EXPECT_EQ(KnownAppCodes.Items(), (std::vector<std::string>{"north", "south"}));
}
