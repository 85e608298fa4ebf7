#include "desktop/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vexa {
namespace {

// Each program's store is QSettings("VEXA", <program>) in the user's
// configuration folder; the folder is a private one for this test.
class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", root_.path().toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root_.path());
    }
    void TearDown() override
    {
        SetSettingsProgram(QString());
    }
    QTemporaryDir root_;
};

TEST_F(SettingsStoreTest, UsedBeforeItsProgramIsNamedItRaises)
{
    SetSettingsProgram(QString());
    EXPECT_THROW(SettingsStore(), std::logic_error);
}

TEST_F(SettingsStoreTest, EachProgramHasItsOwnStore)
{
    SetSettingsProgram(QStringLiteral("VEXAdevelop"));
    EXPECT_EQ(SettingsProgram().toStdString(), "VEXAdevelop");
    WriteInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 640);
    EXPECT_EQ(QFileInfo(SettingsStore().fileName()).fileName().toStdString(), "VEXAdevelop.conf");
    EXPECT_EQ(QFileInfo(SettingsStore().fileName()).dir().dirName().toStdString(), "VEXA");

    // Naming another program closes the first store (its values are on disk).
    SetSettingsProgram(QStringLiteral("VEXAsimulate"));
    EXPECT_EQ(ReadInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 767), 767);
    WriteInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 800);
    EXPECT_EQ(QFileInfo(SettingsStore().fileName()).fileName().toStdString(), "VEXAsimulate.conf");
    CloseSettingsStore();

    QSettings tool(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VEXA"), QStringLiteral("VEXAdevelop"));
    EXPECT_EQ(tool.value(QStringLiteral("MainWindow/Width")).toInt(), 640);
    QSettings simulator(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VEXA"),
                        QStringLiteral("VEXAsimulate"));
    EXPECT_EQ(simulator.value(QStringLiteral("MainWindow/Width")).toInt(), 800);
    EXPECT_EQ(SettingsFolder(), QFileInfo(simulator.fileName()).absolutePath());
}

} // namespace
} // namespace vexa
