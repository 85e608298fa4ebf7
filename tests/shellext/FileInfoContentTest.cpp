// The "File info" page's content for every file type, read from small files
// made by the program's own writers (and the test writer of the older
// generation), and for damaged, cut and missing files.

#include "shellext/FileInfoContent.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/CodeTransform.h"
#include "model/DateTime.h"
#include "model/ErrorLog.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"

#include "ApplTestData.h"
#include "BlockBuilder.h"
#include "OldFormatWriter.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <string>
#include <vector>

using namespace vexa;
using appltest::BlockBuilder;
using appltest::ReadAllBytes;
using appltest::WriteAllBytes;

namespace {

// The page's content as lines "label: text", shown fields only, so that a
// failing case shows the whole page.
std::string DateText(const TFileInfoDateField& field)
{
    // A date that failed to decode yields empty text, so a shown but invalid date still prints its
    // label, as "last changed: " with nothing after it.
    if (!field.Valid)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", field.Date.Year, field.Date.Month,
                  field.Date.Day, field.Date.Hour, field.Date.Minute, field.Date.Second);
    return text;
}

std::string PageText(const TFileInfoContent& c)
{
    std::string page;
    // Appends "label text" plus a newline for shown fields only. A hidden field leaves no line, so
    // an empty page means that no field was shown.
    auto line = [&](const std::string& label, bool shown, const std::string& text) {
        if (shown)
            page += label + " " + text + "\n";
    };
    line("heading:", c.Heading.Shown, c.Heading.Text);
    line("creator:", c.Creator.Shown, c.Creator.Text);
    // The " [lock]" mark comes from the Locked flag rather than from the description text, so the
    // lock shows up in the expected page without a field of its own.
    line("description:", c.Description.Shown, c.Description.Text + (c.Locked ? " [lock]" : ""));
    line("last changed:", c.LastChanged.Shown, DateText(c.LastChanged));
    line("changed by:", c.ChangedBy.Shown, c.ChangedBy.Text);
    // This is the only line whose label comes from the content. Every "Error: ..." page in the
    // cases is therefore the comment label set to "Error:" with the reader's message as the
    // comment. A hidden comment under a shown label prints "(hidden)".
    line(c.CommentLabel.Text, c.CommentLabel.Shown, c.Comment.Shown ? c.Comment.Text : "(hidden)");
    line("log header:", c.LogHeader.Shown, c.LogHeader.Text);
    line("start time:", c.StartTime.Shown, DateText(c.StartTime));
    line("total time:", c.TotalTime.Shown, c.TotalTime.Text);
    line("log comment:", c.LogComment.Shown, c.LogComment.Text);
    return page;
}

// Built from the same version and build macros as the program, so the expected creator follows
// every version bump without edits here.
const std::string CurrentCreator = "VEXAdevelop version " + TVersion(VEXA_VERSION_MAJOR, VEXA_VERSION_MINOR).GetText()
                                   + " build " + std::to_string(VEXA_BUILD_NUMBER);
// The older generation's test writer stores program 4.02, build 77.
const std::string OldCreator = "VEXAdevelop version 4.02 build 77";
// "Loader 2.05" joins the fixture's description with version 2,5. The comment keeps its stored CR
// LF and UTF-8 bytes, because the content passes the text through unchanged.
const std::string ApplicationPage = "description: Loader 2.05\n"
                                    "last changed: 2024-03-15 14:30:05\n"
                                    "changed by: Jane Doe\n"
                                    "Comment: Main loader\r\nwith a caf\xC3\xA9\n";

// An update file header: format word, system-software id, version, protocol
// version and the description field (length byte and 255 bytes).
std::vector<uint8_t> UpdateFileBytes(uint16_t format, uint32_t id, const std::string& ansiDescription)
{
    // Layout: format at offsets 0-1, id at 2-5, version bytes 2 and 5 at 6-7 (shown as "2.05"),
    // protocol version at 8-9, length at 10, description field at 11-265. The header is 266 bytes
    // before the filler.
    BlockBuilder b;
    b.Raw(&format, 2).U32(id).Byte(2).Byte(5).Byte(1).Byte(3);
    b.Byte(static_cast<uint8_t>(ansiDescription.size()));
    b.Raw(ansiDescription.data(), ansiDescription.size());
    b.Zeros(255 - ansiDescription.size());
    b.Bytes.insert(b.Bytes.end(), 500, 0x5A); // the system software itself
    return b.Bytes;
}

// The cases' file makers use the fixture's writers.
class FileInfoContentTest : public ::testing::Test {
public:
    void SetUp() override
    {
        appl.Description = "Loader";
        appl.Version.SetVersion(2, 5);
        appl.Comment = "Main loader\r\nwith a caf\xC3\xA9";
        appl.LatestChangeKeyLabel = "Jane Doe";
        appl.LatestChangeKeyId = "jane@plant";
        appl.LatestChangeDate = EncodeDateTime({2024, 3, 15, 14, 30, 5, 0});
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        auto channel = std::make_unique<TChannel>(ctVIN);
        channel->ModuleType = mtHVQ;
        channel->ModuleNumber = 0;
        channel->Number = 0;
        vin = appl.AddChannel(std::move(channel));
        // Saved as it stands: a save of a changed application would stamp
        // the saver and the time as the latest change.
        appl.Saved = true;
    }
    void TearDown() override
    {
        // SampleInterval and ReadFormatVersion are globals that the writers and readers change.
        // Resetting them here stops a failed case from leaking its values into the next test.
        SampleInterval = 50;
        ReadFormatVersion = TVersion(1, 0);
    }

    std::string SaveApplication(const std::string& name, bool withCode)
    {
        // The code transform is set on every save, so one fixture can save locked and unlocked
        // files in turn. An empty transform means no code and no lock mark.
        appl.CodeTransform = withCode ? MakeCodeTransform("secret") : TAppCodeTransform{};
        const std::string path = dir.File(name);
        appl.SaveToFile(path);
        return path;
    }

    std::string SaveGraphLog(const std::string& name)
    {
        TGraphInfo graph;
        graph.ApplInfo = &appl;
        appl.AddMeasuredChannel(vin);
        graph.ChannelCount = 1;
        graph.Channels[0] = vin;
        graph.Title = "Pump test";
        graph.Comment = "Valve opened\r\nat 3 bar";
        graph.StartTime = EncodeDateTime({2023, 11, 2, 8, 15, 0, 0});
        // 9001 samples every 20 ms: a window of 180 s.
        SampleInterval = 20;
        // The loop runs from 0 to 9000 inclusive, giving 9001 samples. FinishLog(9000) at 20 ms
        // spans 180 s, which the page shows as "3.0 minutes".
        for (int32_t i = 0; i <= 9000; ++i)
            graph.Samples[0].Put(i, static_cast<float>(i));
        graph.FinishLog(9000);
        const std::string path = dir.File(name);
        graph.SaveToFile(path);
        // Restored at once rather than left for TearDown, so that later saves and reads in the
        // same test see the default interval.
        SampleInterval = 50;
        return path;
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = dir.File(name);
        WriteAllBytes(path, bytes);
        return path;
    }

    TempDir dir;
    TApplInfo appl;
    TChannel* vin = nullptr;
};

// `name` labels a failure, `makeFile` builds the file with the fixture's writers and returns its
// path, and `page` is the expected PageText output.
struct Case {
    const char* name;
    std::function<std::string(FileInfoContentTest&)> makeFile;
    std::string page;
};

TEST_F(FileInfoContentTest, EachFileTypeShowsItsHeader)
{
    const std::string applicationWithCreator = "heading: File is created with\ncreator: " + CurrentCreator + "\n";
    const std::string lockedPage = "description: Loader 2.05 [lock]\n"
                                   "last changed: 2024-03-15 14:30:05\n"
                                   "changed by: Jane Doe\n"
                                   "Comment: Main loader\r\nwith a caf\xC3\xA9\n";
    // The reader is chosen by extension, which the "APP.IDT" case shows is matched in any letter
    // case. The cases also show that a missing .ido gives a fixed message while a missing .idt
    // gives the system's ENOENT text.
    const std::vector<Case> cases = {
        {"application without a code", [](auto& t) { return t.SaveApplication("plain.idt", false); },
         applicationWithCreator + ApplicationPage},
        {"application with a code shows the lock", [](auto& t) { return t.SaveApplication("locked.idt", true); },
         applicationWithCreator + lockedPage},
        {"extension in capitals", [](auto& t) { return t.SaveApplication("APP.IDT", true); },
         applicationWithCreator + lockedPage},
        {"simulator file: the application block and the settings behind it",
         [](auto& t) {
             // The saved application is followed by 300 filler bytes. The expected page equals the
             // application's, so the reader stops after the application block and ignores what
             // follows.
             std::vector<uint8_t> bytes = ReadAllBytes(t.SaveApplication("sim.idt", false));
             bytes.insert(bytes.end(), 300, 0xA5);
             return t.Write("run.ist", bytes);
         },
         applicationWithCreator + ApplicationPage},
        {"error/event log of the current generation",
         [](auto& t) {
             const std::string path = t.dir.File("log.ide");
             // The current log writer stores the fixture's application as its header, which is why
             // the page matches the application file's page.
             TErrorLog().SaveToFile(path, t.appl);
             return path;
         },
         applicationWithCreator + ApplicationPage},
        {"error/event log of the older generation",
         [](auto& t) {
             BlockBuilder b;
             // The older log is a zero 32-bit word, then the older writer's application block,
             // then a zero 32-bit int. Its creator line comes from that block, not from the
             // running program.
             b.U32(0);
             const std::vector<uint8_t> block = appltest::OldFormatWriter(215).Application(t.appl);
             b.Raw(block.data(), block.size()).I32(0);
             return t.Write("old.ide", b.Bytes);
         },
         "heading: File is created with\ncreator: " + OldCreator + "\n" + ApplicationPage},
        {"graph log", [](auto& t) { return t.SaveGraphLog("run.idl"); },
         applicationWithCreator + ApplicationPage
             + "log header: Pump test\n"
               "start time: 2023-11-02 08:15:00\n"
               "total time: 3.0 minutes\n"
               "log comment: Valve opened\r\nat 3 bar\n"},
        {"update file with a description in Windows-1252",
         [](auto& t) { return t.Write("gja.ido", UpdateFileBytes(2, 58002, "Pump control \xE9")); },
         "heading: File description:\ncreator: omKT-GJA 2.05\nComment: Pump control \xC3\xA9\n"},
        {"update file of an unknown system software",
         [](auto& t) { return t.Write("odd.ido", UpdateFileBytes(2, 12345, "")); },
         "heading: File description:\ncreator: omKT-Unknown 2.05\nComment: \n"},
        {"update file of format 1", [](auto& t) { return t.Write("old.ido", UpdateFileBytes(1, 58002, "x")); },
         "Error: Could not read from file. Too old.\n"},
        {"update file of format 3", [](auto& t) { return t.Write("new.ido", UpdateFileBytes(3, 58002, "x")); },
         "Error: Could not read from file. Too new.\n"},
        {"missing update file", [](auto& t) { return t.dir.File("none.ido"); }, "Error: Could not open file.\n"},
        {"missing application file", [](auto& t) { return t.dir.File("none.idt"); },
         std::string("Error: ") + std::strerror(ENOENT) + "\n"},
        {"another file type shows the logo alone",
         [](auto& t) {
             // A valid application copied under .bak: the empty page comes from the extension
             // alone, not from unreadable content.
             const std::string path = t.SaveApplication("app.idt", false);
             return t.Write("app.bak", ReadAllBytes(path));
         },
         ""},
    };
    // Each case makes its own file in the fixture's folder. EXPECT rather than ASSERT lets every
    // case run and report under its name.
    for (const Case& c : cases) {
        const std::string path = c.makeFile(*this);
        EXPECT_EQ(PageText(ReadFileInfo(path)), c.page) << c.name;
    }
}

TEST_F(FileInfoContentTest, UpdateFileCutInsideAnyFieldCannotBeRead)
{
    // "Pump control" is 12 bytes, but the description field is padded to 255, so the header stays
    // 266 bytes.
    const std::vector<uint8_t> whole = UpdateFileBytes(2, 58002, "Pump control");
    // Inside the format word, the id, before either version byte, inside the
    // protocol version, inside the description and one byte short of it.
    for (size_t length : {0u, 1u, 2u, 4u, 6u, 7u, 9u, 10u, 100u, 265u}) {
        // Each length is a prefix of the header that ends before byte 266. Every such cut must
        // give the same read error, whatever field it lands in.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(PageText(ReadFileInfo(Write("cut.ido", cut))), "Error: Could not read from file.\n")
            << "cut at " << length;
    }
    // The full 266-byte header without the 500 filler bytes reads fully, so the reader needs only
    // the header and not the system software after it.
    const std::vector<uint8_t> headerOnly(whole.begin(), whole.begin() + 266);
    EXPECT_EQ(PageText(ReadFileInfo(Write("header.ido", headerOnly))),
              "heading: File description:\ncreator: omKT-GJA 2.05\nComment: Pump control\n");
}

TEST_F(FileInfoContentTest, DamagedApplicationShowsTheReadersText)
{
    std::vector<uint8_t> bytes = ReadAllBytes(SaveApplication("good.idt", false));
    // A byte of the description: the checksum no longer fits.
    bytes[16 + 2 + 2 + 4] ^= 0x20;
    const std::string path = Write("flipped.idt", bytes);
    EXPECT_EQ(PageText(ReadFileInfo(path)), "Error: This file is corrupt. File name: \"" + path + "\"\n");

    // Ten bytes of the application saved as an error log: the log reader fails with its own
    // wording, unlike the application reader's message above.
    const std::vector<uint8_t> shortHeader(bytes.begin(), bytes.begin() + 10);
    EXPECT_EQ(PageText(ReadFileInfo(Write("short.ide", shortHeader))), "Error: Cannot read from file\n");
}

TEST_F(FileInfoContentTest, DateOutsideTheCalendarLeavesTheFieldEmpty)
{
    // 1e300 lies outside any calendar date. Saved is set again so that the save keeps this value
    // instead of stamping the current time.
    appl.LatestChangeDate = 1e300;
    appl.Saved = true;
    const TFileInfoContent content = ReadFileInfo(SaveApplication("far.idt", false));
    EXPECT_TRUE(content.LastChanged.Shown);
    // The field stays shown but invalid, and the rest of the page is still read, as the
    // description check confirms.
    EXPECT_FALSE(content.LastChanged.Valid);
    EXPECT_EQ(content.Description.Text, "Loader 2.05");
}

} // namespace

namespace {

// Pages of several files made at once: the readers' shared state (the format
// being read, the graph log's sample interval) must not mix two files.
TEST_F(FileInfoContentTest, PagesMadeAtOnceReadEachFileWhole)
{
    // The older log is built here with the older writer at a different argument than in the case
    // table.
    BlockBuilder old;
    old.U32(0);
    const std::vector<uint8_t> block = appltest::OldFormatWriter(206).Application(appl);
    old.Raw(block.data(), block.size()).I32(0);
    const std::string oldLog = Write("old.ide", old.Bytes);
    const std::string graphLog = SaveGraphLog("run.idl");
    // The reference pages are made on one thread first, and the ASSERTs confirm that they hold
    // real content. Otherwise two equally broken pages could still compare equal below.
    const std::string oldPage = PageText(ReadFileInfo(oldLog));
    const std::string graphPage = PageText(ReadFileInfo(graphLog));
    ASSERT_NE(oldPage.find("Main loader"), std::string::npos) << oldPage;
    ASSERT_NE(graphPage.find("total time: 3.0 minutes"), std::string::npos) << graphPage;

    // 8 threads × 20 reads. Each slot is written by one thread only, so the vector needs no lock.
    std::vector<std::string> pages(8 * 20);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (size_t i = 0; i < 20; ++i)
                pages[t * 20 + i] = PageText(ReadFileInfo((t + i) % 2 ? oldLog : graphLog));
        });
    // All threads are joined before any page is compared.
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < 8; ++t)
        for (size_t i = 0; i < 20; ++i)
            EXPECT_EQ(pages[t * 20 + i], (t + i) % 2 ? oldPage : graphPage) << t << "/" << i;
}

} // namespace
