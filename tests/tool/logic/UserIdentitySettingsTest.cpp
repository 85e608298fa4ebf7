/*
 * Checks that ApplyUserIdentitySettings copies User/Id and User/Label from an INI file in a
 * temporary folder into the startup key's id and label, and that a missing, blank or removed value
 * leaves what the getters report after a reset.
 */
#include "tool/UserIdentitySettings.h"

#include "platform/protect/StartupKey.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

class UserIdentitySettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Clearing both and recording what the getters then return gives each test its baseline;
        // TearDown clears them again so no test hands its identity to the next.
        SetStartupKeyId("");
        SetStartupKeyLabel("");
        accountId = StartupKeyId();
        accountLabel = StartupKeyLabel();
    }
    void TearDown() override
    {
        SetStartupKeyId("");
        SetStartupKeyLabel("");
    }
    QSettings Settings() { return QSettings(folder.filePath("tool.ini"), QSettings::IniFormat); }

    QTemporaryDir folder;
    std::string accountId;
    std::string accountLabel;
};

TEST_F(UserIdentitySettingsTest, MissingValuesKeepTheAccountsIdentity)
{
    QSettings settings = Settings();
    ApplyUserIdentitySettings(settings);
    EXPECT_EQ(StartupKeyId(), accountId);
    EXPECT_EQ(StartupKeyLabel(), accountLabel);
}

TEST_F(UserIdentitySettingsTest, SetValuesReplaceItCutToTheirLimits)
{
    QSettings settings = Settings();
    settings.setValue("User/Id", "service-7@plant-north");
    settings.setValue("User/Label", QString::fromUtf8("Jörg Ämtmann, hydraulic service Nord-Ost"));
    ApplyUserIdentitySettings(settings);
    EXPECT_EQ(StartupKeyId(), "service-7@plant-north");
    // The id passes whole while the label comes back cut before " Nord-Ost".
    EXPECT_EQ(StartupKeyLabel(), "Jörg Ämtmann, hydraulic service");

    // Emptied again: back to the account.
    settings.setValue("User/Id", "  ");
    // An id of only spaces counts as unset, just like a removed label.
    settings.remove("User/Label");
    ApplyUserIdentitySettings(settings);
    EXPECT_EQ(StartupKeyId(), accountId);
    EXPECT_EQ(StartupKeyLabel(), accountLabel);
}

} // namespace
