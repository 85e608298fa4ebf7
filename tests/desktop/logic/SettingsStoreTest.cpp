/*
 * Tests the per-program settings store: each named program gets its own QSettings file in a "VEXA"
 * folder, and using the store before a program is named throws. Values reach disk when the store
 * is closed or when another program is named. A damaged or unreadable file is reported through
 * SettingsStoreProblem, its readable values are used, and the file is left untouched. SetUp points
 * the XDG folders and QSettings' user path at a temporary folder, and TearDown clears the program
 * name so no store carries over between tests.
 */
#include "desktop/SettingsStore.h"

#include <QDir>
#include <QFile>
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
        // The store and the test's own QSettings readers both resolve to files under root_, so
        // nothing touches the user's real configuration.
        qputenv("XDG_CONFIG_HOME", root_.path().toUtf8());
        // The cache folder sits under root_ so the damaged-file test can check that its working
        // copy is gone.
        qputenv("XDG_CACHE_HOME", QDir(root_.path()).filePath(QStringLiteral("cache")).toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root_.path());
    }
    void TearDown() override
    {
        // Clearing the name lets the next test start with no program named.
        SetSettingsProgram(QString());
    }
    QTemporaryDir root_;
};

TEST_F(SettingsStoreTest, UsedBeforeItsProgramIsNamedItRaises)
{
    SetSettingsProgram(QString());
    // With no program named, constructing the store throws std::logic_error.
    EXPECT_THROW(SettingsStore(), std::logic_error);
}

TEST_F(SettingsStoreTest, EachProgramHasItsOwnStore)
{
    SetSettingsProgram(QStringLiteral("VEXAdevelop"));
    EXPECT_EQ(SettingsProgram().toStdString(), "VEXAdevelop");
    WriteInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 640);
    // A NativeFormat store here is "<program>.conf" inside a "VEXA" folder.
    EXPECT_EQ(QFileInfo(SettingsStore().fileName()).fileName().toStdString(), "VEXAdevelop.conf");
    EXPECT_EQ(QFileInfo(SettingsStore().fileName()).dir().dirName().toStdString(), "VEXA");

    // Naming another program closes the first store (its values are on disk).
    SetSettingsProgram(QStringLiteral("VEXAsimulate"));
    // The new program's store holds no Width yet, so the given default 767 comes back.
    EXPECT_EQ(ReadInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 767), 767);
    WriteInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 800);
    EXPECT_EQ(QFileInfo(SettingsStore().fileName()).fileName().toStdString(), "VEXAsimulate.conf");
    CloseSettingsStore();

    // Reads each file directly, with the same organization and application names, to show the two
    // values landed in separate files.
    QSettings tool(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VEXA"), QStringLiteral("VEXAdevelop"));
    EXPECT_EQ(tool.value(QStringLiteral("MainWindow/Width")).toInt(), 640);
    QSettings simulator(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VEXA"),
                        QStringLiteral("VEXAsimulate"));
    EXPECT_EQ(simulator.value(QStringLiteral("MainWindow/Width")).toInt(), 800);
    EXPECT_EQ(SettingsFolder(), QFileInfo(simulator.fileName()).absolutePath());
}

// Gives an empty array when the file cannot be opened, so a comparison fails instead of throwing.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(SettingsStoreTest, DamagedFileIsNamedItsReadableLinesUsedAndTheFileKept)
{
    QDir(root_.path()).mkpath(QStringLiteral("VEXA"));
    const QString path = QDir(root_.path()).filePath(QStringLiteral("VEXA/VEXAdevelop.conf"));
    static const char text[] = "[MainWindow]\nWidth=640\nHeight\x01\x02=\x00\x7f\nthis is no setting\n[Paths]\nDir=/x\n";
    const QByteArray damaged(text, sizeof text - 1);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    SetSettingsProgram(QStringLiteral("VEXAdevelop"));
    const std::string problem = SettingsStoreProblem().toStdString();
    EXPECT_NE(problem.find("\"" + path.toStdString() + "\""), std::string::npos) << problem;
    // Unreadable lines are named by their 1-based numbers, separated by commas.
    EXPECT_NE(problem.find("holds lines that cannot be read (line 3, 4)"), std::string::npos) << problem;
    EXPECT_NE(problem.find("The file is left as it is"), std::string::npos) << problem;
    EXPECT_EQ(SettingsFileName(), path);
    EXPECT_EQ(SettingsFolder(), QFileInfo(path).absolutePath());
    // What could be read is used; the rest starts from its default.
    EXPECT_EQ(ReadInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 0), 640);
    EXPECT_EQ(ReadString(QStringLiteral("Paths"), QStringLiteral("Dir"), QString()), QStringLiteral("/x"));
    // Height sits on a damaged line, so it is not read and the default 480 comes back.
    EXPECT_EQ(ReadInteger(QStringLiteral("MainWindow"), QStringLiteral("Height"), 480), 480);

    // The end of the run writes its settings, but not into the damaged file.
    WriteInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 800);
    CloseSettingsStore();
    // After close the file is byte-for-byte as written, so the 800 went elsewhere; the cache/VEXA
    // folder, hidden files included, must then be empty.
    EXPECT_EQ(FileBytes(path), damaged);
    EXPECT_TRUE(QDir(QDir(root_.path()).filePath(QStringLiteral("cache/VEXA")))
                    .entryList(QDir::Files | QDir::Hidden)
                    .isEmpty())
        << "the working copy is removed";
}

TEST_F(SettingsStoreTest, UnreadableFileGivesTheDefaultsAndIsKept)
{
    // A folder where the file belongs cannot be read as one.
    const QString path = QDir(root_.path()).filePath(QStringLiteral("VEXA/VEXAsimulate.conf"));
    // Creating "<path>/inner" makes the .conf path a directory.
    QDir().mkpath(path + QStringLiteral("/inner"));
    SetSettingsProgram(QStringLiteral("VEXAsimulate"));
    const std::string problem = SettingsStoreProblem().toStdString();
    // The message quotes the path, then gives a reason in parentheses.
    EXPECT_NE(problem.find("The settings file \"" + path.toStdString() + "\" cannot be read ("), std::string::npos)
        << problem;
    EXPECT_EQ(ReadInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 767), 767);
    WriteInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 800);
    CloseSettingsStore();
    // Closing leaves the directory in place.
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inner")).isDir());

    // A sound file says nothing.
    QDir(path).removeRecursively();
    SetSettingsProgram(QStringLiteral("VEXAdevelop"));
    WriteInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), 640);
    CloseSettingsStore();
    // Naming a program whose file reads cleanly leaves no problem text behind.
    EXPECT_EQ(SettingsStoreProblem(), QString());
}

} // namespace
} // namespace vexa
