// A save never replaces a file that the user may not write: a file the user
// made read-only, or one of another user's, is refused with its name and the
// reason, and the file and its previous copy stay as they were. The tests run
// as root too: the calling thread then gives up its capability to write any
// file while it saves.

#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"
#include "model/ApplInfo.h"
#include "model/ErrorLog.h"
#include "model/Exceptions.h"
#include "model/GraphInfo.h"
#include "model/IniFile.h"
#include "model/MeasureSettingsFile.h"
#include "model/SafeSave.h"
#include "TempDir.h"
#include "UnreadableFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace vexa;

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// What the file held: text that every reader of the saves takes as it is.
const std::string OldContent = "[Old]\r\nText=old file\r\n";

struct TSaveCase {
    const char* Name;
    const char* FileName;
    // The previous copy the save keeps, empty when it keeps none.
    const char* Backup;
    // The save refuses a read-only file by its permissions alone, with its own text.
    bool ChecksReadOnly;
    std::function<void(const std::string& path)> Save;
};

const TSaveCase SaveCases[] = {
    {"application", "app.idt", "app.id%", true, [](const std::string& path) { TApplInfo().SaveToFile(path); }},
    {"graph log", "log.idl", "", true,
     [](const std::string& path) {
         TApplInfo appl;
         TGraphInfo graph;
         graph.ApplInfo = &appl;
         graph.HasData = true;
         graph.SaveToFile(path);
     }},
    {"error log", "log.ide", "", true,
     [](const std::string& path) {
         TApplInfo appl;
         TErrorLog().SaveToFile(path, appl);
     }},
    {"error log text", "log.txt", "", true,
     [](const std::string& path) {
         TApplInfo appl;
         TErrorLog().ExportText(path, 3, appl);
     }},
    {"measure settings", "graph.idm", "", true,
     [](const std::string& path) {
         TApplInfo appl;
         TGraphInfo graph;
         graph.ApplInfo = &appl;
         WriteMeasureSettingsFile(graph, path);
     }},
    {"ini file", "values.ini", "", false,
     [](const std::string& path) {
         TIniFile ini;
         ini.WriteString("Section", "Name", "new");
         ini.SaveToFile(path);
     }},
    {"application codes", "AppCodes.ini", "", false,
     [](const std::string& path) {
         TAppCodeList codes;
         codes.Add("NEW");
         SaveAppCodes(codes, path.substr(0, path.rfind('/')));
     }},
    {"any file", "any.iss", "any.id%", false,
     [](const std::string& path) {
         SaveFileSafely(path, [](TFileWriter& writer) { writer.Write("new", 3); }, ".id%");
     }},
    {"file written by its name (printing)", "pages.pdf", "", false,
     [](const std::string& path) {
         const std::string temporary = CreateTemporaryBeside(path);
         WriteText(temporary, "new");
         ReplaceWithTemporary(temporary, path);
     }},
};

// Whose file the save meets, and what the user is told of it.
struct TProtection {
    const char* Name;
    mode_t Mode;
    // Owner of the file: this process's user, or another.
    bool OtherUser;
};

const TProtection Protections[] = {
    {"made read-only by its owner", 0444, false},
    {"another user's, writable by that user alone", 0644, true},
};

} // namespace

TEST(ProtectedFileSaveTest, AFileTheUserMayNotWriteIsRefusedAndKept)
{
    for (const TSaveCase& save : SaveCases) {
        for (const TProtection& protection : Protections) {
            SCOPED_TRACE(std::string(save.Name) + ", " + protection.Name);
            TempDir dir;
            const std::string path = dir.File(save.FileName);
            const std::string backup = *save.Backup ? dir.File(save.Backup) : std::string();
            WriteText(path, OldContent);
            if (!backup.empty())
                WriteText(backup, "old backup");
            ASSERT_EQ(::chmod(path.c_str(), protection.Mode), 0);
            if (protection.OtherUser && ::geteuid() != 0)
                continue; // only root gives a file away
            if (protection.OtherUser) {
                ASSERT_EQ(::chown(path.c_str(), ::getuid() + 4321, ::getgid() + 4321), 0);
            }
            std::vector<std::string> entries = dir.Entries();
            std::sort(entries.begin(), entries.end());

            std::string refusal;
            {
                const test::TWithoutReadOverride withoutOverride;
                try {
                    save.Save(path);
                } catch (const EFileError& failure) {
                    refusal = failure.Message();
                } catch (const std::exception& failure) {
                    refusal = std::string("(not a file error) ") + failure.what();
                }
            }
            const std::string expected = save.ChecksReadOnly && !protection.OtherUser
                                             ? "Cannot save file \"" + path + "\". File is read-only."
                                             : "Cannot write to file \"" + path + "\": Permission denied";
            EXPECT_EQ(refusal, expected);
            EXPECT_EQ(ReadText(path), OldContent);
            if (!backup.empty()) {
                EXPECT_EQ(ReadText(backup), "old backup");
            }
            struct stat info {};
            ASSERT_EQ(::stat(path.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, protection.Mode);
            std::vector<std::string> after = dir.Entries();
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, entries) << "no temporary is left, no file is added";
        }
    }
}

// Once the user may write the file again, the same save replaces it.
TEST(ProtectedFileSaveTest, AWritableFileIsSavedAgain)
{
    TempDir dir;
    const std::string path = dir.File("any.iss");
    WriteText(path, "old file");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const auto save = [&] {
        const test::TWithoutReadOverride withoutOverride;
        SaveFileSafely(path, [](TFileWriter& writer) { writer.Write("new", 3); }, ".id%");
    };
    EXPECT_THROW(save(), EFileError);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    save();
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_EQ(ReadText(dir.File("any.id%")), "old file");
}
