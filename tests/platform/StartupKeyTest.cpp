/*
 * Tests the account identity. StartupKeyId and StartupKeyLabel default to values taken from the
 * current user account, and the setters override them. CutToCharacters cuts both to limits counted
 * in UTF-8 characters, not bytes. The fixture restores the defaults after each test by setting
 * both to empty.
 */
#include "platform/protect/StartupKey.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <string>

using namespace vexa;

namespace {

size_t CharacterCount(const std::string& utf8)
{
    size_t count = 0;
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80;
    return count;
}

// Restores the account's identity after each test.
class StartupKeyTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetStartupKeyId("");
        SetStartupKeyLabel("");
    }
};

} // namespace

TEST_F(StartupKeyTest, AccountIdentityIsStableAndWithinItsLimits)
{
    const std::string id = StartupKeyId();
    const std::string label = StartupKeyLabel();
    EXPECT_FALSE(id.empty());
    EXPECT_FALSE(label.empty());
    EXPECT_LE(CharacterCount(id), StartupKeyIdMaxLength);
    EXPECT_LE(CharacterCount(label), StartupKeyLabelMaxLength);
    EXPECT_EQ(StartupKeyId(), id);
    EXPECT_EQ(StartupKeyLabel(), label);

    if (const passwd* account = getpwuid(geteuid())) {
        const std::string login = account->pw_name;
        EXPECT_EQ(id.rfind(CutToCharacters(login, StartupKeyIdMaxLength), 0), 0u) << id;
        const std::string gecos = account->pw_gecos ? account->pw_gecos : "";
        // The full name is the GECOS field up to its first comma; when it is empty, the label
        // falls back to the login.
        const std::string fullName = gecos.substr(0, gecos.find(','));
        if (fullName.empty()) {
            EXPECT_EQ(label, CutToCharacters(login, StartupKeyLabelMaxLength));
        }
    }
}

TEST_F(StartupKeyTest, SettingsOverrideAndAreCutToTheirLimits)
{
    SetStartupKeyId("workshop-pc-3");
    SetStartupKeyLabel("Service team");
    EXPECT_EQ(StartupKeyId(), "workshop-pc-3");
    EXPECT_EQ(StartupKeyLabel(), "Service team");

    SetStartupKeyId(std::string(50, 'i'));
    SetStartupKeyLabel("Åsa Öberg-Lindqvist von Müllerheim");
    // The expected values show the id cut to 39 characters and the label to 31, with each
    // multi-byte letter counted once.
    EXPECT_EQ(StartupKeyId(), std::string(39, 'i'));
    EXPECT_EQ(StartupKeyLabel(), "Åsa Öberg-Lindqvist von Müllerh");
    EXPECT_EQ(CharacterCount(StartupKeyLabel()), 31u);
}

TEST_F(StartupKeyTest, EmptySettingGoesBackToTheAccount)
{
    const std::string id = StartupKeyId();
    SetStartupKeyId("someone else");
    SetStartupKeyId("");
    EXPECT_EQ(StartupKeyId(), id);
}

TEST(CutToCharactersTest, NeverSplitsACharacter)
{
    EXPECT_EQ(CutToCharacters("abc", 5), "abc");
    EXPECT_EQ(CutToCharacters("abc", 0), "");
    // '€' is three bytes but one character, so a cut to one character keeps all of it.
    EXPECT_EQ(CutToCharacters("€uro", 1), "€");
    EXPECT_EQ(CutToCharacters("a€b", 2), "a€");
}
