/*
 * Reads the scramble key's start key, multiplier and addend from the AppCodes section of a
 * settings store into the global OldCodeScrambleKey, checking each value on its own; the tests use
 * an ini file in a temporary folder.
 */
#include "link/ScrambleKeySettings.h"

#include "model/Descrambler.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

class ScrambleKeySettingsTest : public testing::Test {
protected:
    // OldCodeScrambleKey is global, so each test restores the defaults for the tests that follow.
    void TearDown() override { OldCodeScrambleKey = TScrambleKey{}; }

    QTemporaryDir folder;
    QSettings settings{folder.filePath("tool.ini"), QSettings::IniFormat};
};

TEST_F(ScrambleKeySettingsTest, MissingValuesKeepTheBuiltInConstants)
{
    // Setting other values first shows that missing entries reset the key to its defaults.
    OldCodeScrambleKey = {1, 2, 3};
    ApplyScrambleKeySettings(settings);
    const TScrambleKey builtIn;
    EXPECT_EQ(OldCodeScrambleKey.StartKey, builtIn.StartKey);
    EXPECT_EQ(OldCodeScrambleKey.Multiplier, builtIn.Multiplier);
    EXPECT_EQ(OldCodeScrambleKey.Addend, builtIn.Addend);
}

TEST_F(ScrambleKeySettingsTest, SixteenBitValuesInDecimalOrHexAreTakenOthersRefused)
{
    settings.setValue("AppCodes/ScrambleStartKey", "0x1234");
    settings.setValue("AppCodes/ScrambleMultiplier", "65535");
    // 65536 does not fit in 16 bits, so only the addend falls back to its default.
    settings.setValue("AppCodes/ScrambleAddend", "65536");
    ApplyScrambleKeySettings(settings);
    EXPECT_EQ(OldCodeScrambleKey.StartKey, 0x1234);
    EXPECT_EQ(OldCodeScrambleKey.Multiplier, 0xFFFF);
    EXPECT_EQ(OldCodeScrambleKey.Addend, TScrambleKey{}.Addend);

    settings.setValue("AppCodes/ScrambleStartKey", "key");
    ApplyScrambleKeySettings(settings);
    EXPECT_EQ(OldCodeScrambleKey.StartKey, TScrambleKey{}.StartKey);
}

} // namespace
