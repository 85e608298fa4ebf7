// The five file types as the file managers see them: our shared-mime-info XML
// and the standard types are compiled with update-mime-database into one
// temporary database, which Qt's MIME database then reads.

#include "TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QMimeDatabase>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The QMimeDatabase member is made per test, after SetUpTestSuite has built the database and set
// the XDG variables.
class MimeTypesTest : public ::testing::Test {
protected:
    // Qt reads the folders once per process: every test shares one database.
    static void SetUpTestSuite()
    {
        dir = std::make_unique<TempDir>();
        const std::filesystem::path mime = std::filesystem::path(dir->Path()) / "data" / "mime";
        std::filesystem::create_directories(mime / "packages");
        std::filesystem::create_directories(std::filesystem::path(dir->Path()) / "home");
        // The standard package sits beside ours, so glob clashes such as *.idl are resolved as on
        // a desktop.
        std::filesystem::copy_file(VEXA_MIME_XML, mime / "packages" / "vexa-files.xml");
        std::filesystem::copy_file(FREEDESKTOP_MIME_XML, mime / "packages" / "freedesktop.org.xml");
        const std::string command = std::string(UPDATE_MIME_DATABASE) + " '" + mime.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // XDG_DATA_DIRS names only the temporary folder, and XDG_DATA_HOME an empty one, so the
        // machine's own MIME data takes no part.
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(dir->Path() + "/data"));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir->Path() + "/home"));
    }
    static void TearDownTestSuite() { dir.reset(); }

    static std::string File(const std::string& name, const std::vector<char>& bytes)
    {
        const std::string path = dir->File(name);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::unique_ptr<TempDir> dir;
    QMimeDatabase db;
};

std::unique_ptr<TempDir> MimeTypesTest::dir;

// The first bytes of each file type: a 32-bit 0 before the application block
// of the logs, the block's code field and format 3.15 otherwise.
std::vector<char> Header(bool leadingWord)
{
    // For logs, the 4 zero bytes shift the format bytes from offsets 16-17 to 20-21. Bytes from
    // 200 on are filled with 0x11.
    std::vector<char> bytes(leadingWord ? 4 : 0, 0);
    bytes.resize(bytes.size() + 16, 0);
    bytes.push_back(3);
    bytes.push_back(15);
    bytes.resize(200, 0x11);
    return bytes;
}

struct TypeCase {
    const char* extension;
    const char* type;
    bool leadingWord;
};

const TypeCase Types[] = {
    {"idt", "application/x-vexa-application", false}, {"ide", "application/x-vexa-errorlog", true},
    {"idl", "application/x-vexa-graphlog", true},      {"ido", "application/x-vexa-update", false},
    {"ist", "application/x-vexa-simulation", false},
};

TEST_F(MimeTypesTest, EveryExtensionGivesOurTypeInAnyLetterCase)
{
    for (const TypeCase& t : Types) {
        // Three names are tried: "file.idt", "FILE.idt" (the extension stays lower case) and
        // "Mixed.Idt". The last one's first letter is raised by the ASCII offset of 32.
        for (const std::string& name : {std::string("file.") + t.extension, std::string("FILE.") + t.extension,
                                        "Mixed." + std::string(1, static_cast<char>(t.extension[0] - 32))
                                            + (t.extension + 1)}) {
            const std::string path = File(name, Header(t.leadingWord));
            EXPECT_EQ(db.mimeTypeForFile(QString::fromStdString(path)).name().toStdString(), t.type) << name;
            // Each file is removed so that the next name starts from a fresh file.
            QFile::remove(QString::fromStdString(path));
        }
    }
}

TEST_F(MimeTypesTest, TypesCarryTheirNamesAndGlobs)
{
    for (const TypeCase& t : Types) {
        const QMimeType type = db.mimeTypeForName(QString::fromLatin1(t.type));
        ASSERT_TRUE(type.isValid()) << t.type;
        // Each type carries exactly one lower-case glob, so a match for "Mixed.Idt" relies on
        // case-insensitive globbing.
        EXPECT_EQ(type.globPatterns(), QStringList{QStringLiteral("*.") + QString::fromLatin1(t.extension)});
        EXPECT_TRUE(type.comment().startsWith(QStringLiteral("VEXA "))) << t.type;
    }
}

TEST_F(MimeTypesTest, InterfaceDescriptionTextKeepsItsOwnType)
{
    const std::string text = "interface Pump {\n  void start();\n};\n";
    // Both our graph-log type and the standard text type claim *.idl. A text file without our
    // header must still resolve to the standard type.
    const std::string path = File("pump.idl", std::vector<char>(text.begin(), text.end()));
    EXPECT_EQ(db.mimeTypeForFile(QString::fromStdString(path)).name().toStdString(), "text/x-idl");
}

} // namespace
