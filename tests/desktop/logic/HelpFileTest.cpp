// Where the manual is looked for.

#include "desktop/HelpFile.h"

#include "TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// This creates the file's folders and then an empty file; a failing ASSERT here returns only from
// this helper, not from the calling test.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(HelpFileTest, TheManualIsNamedLikeTheProgram)
{
    EXPECT_EQ(ManualName("/opt/vexa/bin/vexadev"), "vexadev.pdf");
    // The program's own extension is dropped before .pdf is added.
    EXPECT_EQ(ManualName("/opt/vexa/bin/vexadev.bin"), "vexadev.pdf");
}

TEST(HelpFileTest, BesideTheProgramFirstThenTheDocumentationFolder)
{
    TempDir dir;
    const QString root = QString::fromStdString(dir.Path());
    const QString program = root + "/bin/vexadev";
    const QStringList folders = ManualFolders(root + "/bin");
    ASSERT_EQ(folders.size(), 2);
    // From the program's bin folder, the second place is share/doc/vexa beside bin, given as a
    // cleaned path.
    EXPECT_EQ(folders[1], QDir::cleanPath(root + "/share/doc/vexa"));
    EXPECT_TRUE(FindManual(program, folders).isEmpty());

    Touch(root + "/share/doc/vexa/vexadev.pdf");
    EXPECT_EQ(FindManual(program, folders), QDir::cleanPath(root + "/share/doc/vexa/vexadev.pdf"));
    // Once the manual also lies beside the program, that copy wins over the documentation folder.
    Touch(root + "/bin/vexadev.pdf");
    EXPECT_EQ(FindManual(program, folders), QDir::cleanPath(root + "/bin/vexadev.pdf"));
}

} // namespace
