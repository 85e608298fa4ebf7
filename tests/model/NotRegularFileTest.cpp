// Every reader of a file takes regular files only: a named pipe, a device, a
// socket or a folder handed to it is refused at once with its name, and a
// named pipe is never opened (its open would wait for a writer).

#include "model/ApplInfo.h"
#include "model/ErrorLog.h"
#include "model/Exceptions.h"
#include "model/GraphInfo.h"
#include "model/IniFile.h"
#include "model/MappedFile.h"
#include "model/MeasureSettingsFile.h"
#include "model/SeqReader.h"
#include "model/omKT.h"
#include "SpecialFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vexa;
using namespace vexa::test;

namespace {

struct TReaderCase {
    const char* Name;
    const char* Extension;
    std::function<void(const std::string&)> Read;
    // The system's text for a folder, where the reader gives that one (the
    // settings files, whose saves meet a folder the same way).
    const char* FolderText = nullptr;
};

const TReaderCase ReaderCases[] = {
    {"mapped file", ".idt", [](const std::string& name) { TMappedFile file(name); }},
    {"sequential reader", ".idt", [](const std::string& name) { TSeqReader file(name); }},
    {"file header", ".idt", [](const std::string& name) { CheckFileHeader(name, false); }},
    {"application", ".idt", [](const std::string& name) { TApplInfo().LoadFromFile(name, false); }},
    {"graph log", ".idl",
     [](const std::string& name) {
         TApplInfo appl;
         TGraphInfo graph;
         graph.ApplInfo = &appl;
         graph.LoadFromFile(name, false);
     }},
    {"error log", ".ide",
     [](const std::string& name) {
         TApplInfo appl;
         TErrorLog log;
         log.LoadFromFile(name, appl, false);
     }},
    {"measure settings", ".idm",
     [](const std::string& name) {
         TApplInfo appl;
         TGraphInfo graph;
         graph.ApplInfo = &appl;
         ReadMeasureSettingsFile(graph, name);
     }},
    {"update file", ".ido",
     [](const std::string& name) {
         TomKT update;
         update.FileName = name;
         update.CheckUpdateFile(false);
     }},
    {"ini file", ".ini", [](const std::string& name) { TIniFile::LoadFromFile(name); }, "Is a directory"},
};

} // namespace

TEST(NotRegularFileTest, EveryReaderRefusesWhatIsNoRegularFile)
{
    TempDir dir;
    for (const TReaderCase& reader : ReaderCases) {
        for (const TSpecialFileKind kind : AllSpecialFileKinds) {
            SCOPED_TRACE(std::string(reader.Name) + ", " + SpecialFileKindName(kind));
            const TSpecialFile file(kind, dir.File(std::string("handed") + reader.Extension));
            ASSERT_TRUE(file.Made());
            try {
                reader.Read(file.Path());
                ADD_FAILURE() << "read";
            } catch (const EFileError& failure) {
                if (kind == TSpecialFileKind::Folder && reader.FolderText)
                    EXPECT_EQ(failure.Message(), reader.FolderText);
                else
                    EXPECT_EQ(failure.Message(), NotRegularFileRefusal(file.Path(), kind));
            } catch (const std::exception& failure) {
                ADD_FAILURE() << "refused as " << typeid(failure).name() << ": " << failure.what();
            }
            EXPECT_FALSE(file.ReaderWaited());
        }
    }
}

// A regular file reached through a symbolic link is read as ever, and a
// missing one still gives the system's text.
TEST(NotRegularFileTest, RegularFilesAndMissingOnesAreAsBefore)
{
    TempDir dir;
    TApplInfo written;
    written.SetDescription("Linked");
    written.SaveToFile(dir.File("real.idt"));
    ASSERT_EQ(::symlink(dir.File("real.idt").c_str(), dir.File("link.idt").c_str()), 0);
    TApplInfo read;
    read.LoadFromFile(dir.File("link.idt"), false);
    EXPECT_EQ(read.GetDescription(), "Linked");
    try {
        TMappedFile file(dir.File("gone.idt"));
        ADD_FAILURE() << "opened";
    } catch (const EFileError& failure) {
        EXPECT_EQ(failure.Message(), "No such file or directory");
    }
}
