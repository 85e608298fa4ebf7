// Every file the model writes, written through a symbolic link: the link
// stays the same link, the file it leads to holds what was saved and reads
// back, and an application file keeps its previous version beside that file.

#include "TempDir.h"
#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ErrorLog.h"
#include "model/GraphInfo.h"
#include "model/MeasureSettingsFile.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

using namespace vexa;

namespace {

// Reads the whole file as raw bytes so the link and the target can be compared byte for byte; a
// file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An application of one master module and one measured input.
void FillApplication(TApplInfo& appl, const std::string& description)
{
    appl.AddModule(TModuleId(mtHVQ << 8));
    auto input = std::make_unique<TChannel>(ctVIN);
    input->ModuleType = mtHVQ;
    // AddChannel takes ownership of the channel, and its result is marked as measured, which is
    // the channel FillLog later takes through MeasuredChannels().front().
    appl.AddMeasuredChannel(appl.AddChannel(std::move(input)));
    // The description is the mark that the application, error log and graph log readers hand back.
    appl.SetDescription(description);
}

// A log of 30 samples of the application's measured channel.
void FillLog(TGraphInfo& graph, TApplInfo& appl)
{
    // The log refers to the application by pointer, so appl has to outlive graph; each writer
    // keeps both in the same lambda.
    graph.ApplInfo = &appl;
    graph.ChannelCount = 1;
    graph.Channels[0] = appl.MeasuredChannels().front();
    // Samples 0 to 29 hold their own index, and FinishLog is given 29, the index of the last one
    // put.
    for (int32_t i = 0; i < 30; ++i)
        graph.Samples[0].Put(i, static_cast<float>(i));
    graph.FinishLog(29);
}

// One kind of file under test: save writes a version tagged with a mark, readBack loads a path and
// returns the mark found there, and fileName names both the stored file and the link.
struct Writer {
    const char* name;
    const char* fileName;
    // Saves a version of the file marked by the text; returns that version's mark as read back.
    std::function<void(const std::string& path, const std::string& mark)> save;
    std::function<std::string(const std::string& path)> readBack;
};

} // namespace

TEST(SaveThroughLinkTest, EveryWriterSavesTheFileTheLinkLeadsTo)
{
    // A global setting, set once before any writer runs and left as it is for every case.
    SampleInterval = 50;
    const std::vector<Writer> writers = {
        {"application file", "plant.idt",
         [](const std::string& path, const std::string& mark) {
             TApplInfo appl;
             FillApplication(appl, mark);
             appl.SaveToFile(path);
         },
         [](const std::string& path) {
             TApplInfo appl;
             appl.LoadFromFile(path, true);
             return appl.Description;
         }},
        {"error/event log file", "log.ide",
         [](const std::string& path, const std::string& mark) {
             TApplInfo appl;
             FillApplication(appl, mark);
             // The error log is saved together with the application and loading fills appl, so the
             // mark comes back through the application's description.
             TErrorLog().SaveToFile(path, appl);
         },
         [](const std::string& path) {
             TApplInfo appl;
             TErrorLog().LoadFromFile(path, appl, true);
             return appl.Description;
         }},
        {"graph log file", "run.idl",
         [](const std::string& path, const std::string& mark) {
             TApplInfo appl;
             FillApplication(appl, mark);
             TGraphInfo graph;
             FillLog(graph, appl);
             graph.SaveToFile(path);
         },
         [](const std::string& path) {
             TApplInfo appl;
             TGraphInfo graph;
             // Loading fills the application the graph points to, which is where the mark is read
             // from afterwards.
             graph.ApplInfo = &appl;
             graph.LoadFromFile(path, true);
             return appl.Description;
         }},
        {"measure settings file", "graph.idm",
         [](const std::string& path, const std::string& mark) {
             TGraphInfo graph;
             graph.Title = mark;
             WriteMeasureSettingsFile(graph, path);
         },
         [](const std::string& path) {
             TApplInfo appl;
             TGraphInfo graph;
             graph.ApplInfo = &appl;
             ReadMeasureSettingsFile(graph, path);
             return graph.Title;
         }},
        {"application codes", "AppCodes.ini",
         [](const std::string& path, const std::string& mark) {
             TAppCodeList codes;
             codes.Add(mark);
             // The codes are saved to a folder, not a file, so the folder of the given path is
             // passed; through the link that folder is docs, and the checks below pass only if the
             // file written there is AppCodes.ini reached through the link.
             SaveAppCodes(codes, std::filesystem::path(path).parent_path().string());
         },
         [](const std::string& path) {
             TAppCodeList codes;
             LoadAppCodes(codes, std::filesystem::path(path).parent_path().string());
             // A wrong count becomes a text naming it, so a failure shows how many codes were
             // read.
             return codes.Count() == 1 ? codes.At(0) : std::string("(codes: ") + std::to_string(codes.Count()) + ")";
         }},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        // Each writer gets a fresh folder, so nothing one case writes is left for the next.
        TempDir dir;
        std::filesystem::create_directory(dir.File("docs"));
        std::filesystem::create_directory(dir.File("store"));
        const std::string target = dir.File(std::string("store/") + writer.fileName);
        const std::string link = dir.File(std::string("docs/") + writer.fileName);
        // The link text is relative to the docs folder, so the link leads to the file of the same
        // name in store.
        const std::string linkText = std::string("../store/") + writer.fileName;
        // The first version is written straight to the target before the link exists, so a plain
        // file is already there for the link to lead to.
        writer.save(target, "First");
        std::filesystem::create_symlink(linkText, link);

        writer.save(link, "Second");
        // Two saves through the link, so for the application file the third save leaves the second
        // as its previous version.
        writer.save(link, "Third");

        EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), linkText);
        // The writer must write into the target, not put a new link or a moved file in its place.
        EXPECT_FALSE(std::filesystem::is_symlink(target));
        EXPECT_EQ(writer.readBack(target), "Third");
        EXPECT_EQ(ReadText(link), ReadText(target));
        std::vector<std::string> beside;
        for (const auto& entry : std::filesystem::directory_iterator(dir.File("docs")))
            beside.push_back(entry.path().filename().string());
        // A temporary or backup file made next to the link path would show up in this listing.
        EXPECT_EQ(beside, std::vector<std::string>{writer.fileName}) << "nothing is made beside the link";
        if (std::string(writer.fileName) == "plant.idt") {
            // The previous version sits beside the target in store, with '%' in place of the
            // extension's last letter, and holds "Second" because "Third" replaced it.
            const std::string backup = dir.File("store/plant.id%");
            EXPECT_FALSE(std::filesystem::is_symlink(backup)) << "the previous version is a file of its own";
            EXPECT_EQ(writer.readBack(backup), "Second");
        }
    }
}
