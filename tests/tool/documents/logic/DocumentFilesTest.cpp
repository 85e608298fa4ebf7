/*
 * Tests the path helpers and CheckFileToOpen. CheckFileToOpen maps an existing file's extension to
 * a document type in any letter case, and throws for a missing name or an unknown extension. The
 * dispatch cases write a real file into a TempDir first, because a name without a file behind it
 * is refused.
 */
#include "tool/documents/DocumentFiles.h"

#include "TempDir.h"
#include "model/Exceptions.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vexa;

TEST(DocumentFiles, ExtensionsAndFolders)
{
    // FileExtension keeps the dot and the letter case. A dot in a folder name does not count, so
    // "/a/b.d/plant" has no extension.
    EXPECT_EQ(FileExtension("/a/b/plant.IDT"), ".IDT");
    EXPECT_EQ(FileExtension("/a/b.d/plant"), "");
    EXPECT_EQ(FileExtension("plant."), ".");
    EXPECT_EQ(ChangeFileExtension("/a/log.ide", ".idt"), "/a/log.idt");
    // With no extension the new one is appended. The dot in the folder name is left alone.
    EXPECT_EQ(ChangeFileExtension("/a.b/plant", ".idl"), "/a.b/plant.idl");
    // FileFolder keeps the trailing slash and gives an empty string for a bare name.
    EXPECT_EQ(FileFolder("/home/u/plant.idt"), "/home/u/");
    EXPECT_EQ(FileFolder("plant.idt"), "");
    EXPECT_EQ(FileNameWithoutFolder("/home/u/plant.idt"), "plant.idt");
}

TEST(DocumentFiles, OpenCheckDispatchesOnExtensionInAnyCase)
{
    TempDir dir;
    const struct {
        const char* name;
        TDocumentFileType type;
    } cases[] = {
        {"a.idt", TDocumentFileType::Application}, {"b.IDT", TDocumentFileType::Application},
        {"c.idl", TDocumentFileType::GraphLog},    {"d.Ide", TDocumentFileType::ErrorLog},
        {"e.ido", TDocumentFileType::Update},
    };
    for (const auto& c : cases) {
        // The temporary ofstream writes one byte and closes at the end of the statement, so the
        // file exists before the check.
        std::ofstream(dir.File(c.name)) << "x";
        EXPECT_EQ(CheckFileToOpen(dir.File(c.name)), c.type) << c.name;
    }
}

TEST(DocumentFiles, OpenCheckRefusesMissingAndUnknownFiles)
{
    TempDir dir;
    std::ofstream(dir.File("notes.txt")) << "x";
    std::ofstream(dir.File("backup.id%")) << "x";
    std::ofstream(dir.File("plain")) << "x";
    // Missing names, the empty name and a folder all raise EFileError with "Cannot find file: "
    // and the name. An existing file with an unknown extension raises a plain Exception that names
    // the extension, which is empty for a file without one.
    const struct {
        std::string name;
        std::string message;
        bool fileError;
    } cases[] = {
        {"", "Cannot find file: ", true},
        {dir.File("gone.idt"), "Cannot find file: " + dir.File("gone.idt"), true},
        {dir.Path(), "Cannot find file: " + dir.Path(), true},
        {dir.File("notes.txt"), "Unknown file type: .txt", false},
        {dir.File("backup.id%"), "Unknown file type: .id%", false},
        {dir.File("plain"), "Unknown file type: ", false},
    };
    for (const auto& c : cases) {
        try {
            CheckFileToOpen(c.name);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
            // The dynamic_cast tells the file error apart from the unknown-type error, which
            // shares the base class.
            EXPECT_EQ(dynamic_cast<const EFileError*>(&e) != nullptr, c.fileError) << c.name;
        }
    }
}
