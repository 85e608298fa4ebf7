// The file-open macro that other programs send to the tool.

#include "tool/simlink/FileOpenMacro.h"
#include "tool/simlink/SimulatorNotice.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(FileOpenMacro, OpensOnlyWhatBeginsWithTheOpeningAndHasTheClosing)
{
    struct Case {
        const char* text;
        std::optional<QString> path;
    };
    const Case cases[] = {
        {"[FileOpen(\"/home/ann/Crane.idt\")]", QStringLiteral("/home/ann/Crane.idt")},
        {"[FileOpen(\"/srv/my apps/a.idt\")]", QStringLiteral("/srv/my apps/a.idt")},
        // The first closing part ends the path; what follows it is not looked at.
        {"[FileOpen(\"/a.idt\")][FileOpen(\"/b.idt\")]", QStringLiteral("/a.idt")},
        {"[FileOpen(\"/a.idt\")]\nmore", QStringLiteral("/a.idt")},
        {"[FileOpen(\"\")]", QString()},
        // Without the opening bracket, or with any character before it: nothing.
        {"FileOpen(\"/a.idt\")]", std::nullopt},
        {" [FileOpen(\"/a.idt\")]", std::nullopt},
        {"x[FileOpen(\"/a.idt\")]", std::nullopt},
        // An opening part without a closing part: nothing.
        {"[FileOpen(\"/a.idt\"", std::nullopt},
        {"[FileOpen(\"/a.idt\")", std::nullopt},
        {"[FileOpen(\"/a.idt\"]", std::nullopt},
        // The macro's name is taken as written.
        {"[fileopen(\"/a.idt\")]", std::nullopt},
        {"[FileSave(\"/a.idt\")]", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileOpenMacroPath(QString::fromUtf8(c.text)), c.path) << c.text;
}

TEST(SimulatorNotice, CarriesTheFileOrTheReasonAfterABar)
{
    EXPECT_EQ(FileNoticeText(QStringLiteral("/run/backup.idt"), QStringLiteral("Kran Süd.idt")),
              QStringLiteral("/run/backup.idt|Kran Süd.idt").toUtf8());
    EXPECT_EQ(ErrorNoticeText(QStringLiteral("Cannot write to file")), QByteArray("*ERROR*|Cannot write to file"));
}
