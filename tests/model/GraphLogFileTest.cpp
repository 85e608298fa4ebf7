/*
 * Tests the graph-log files: the measurement settings block, used both as an .idm file and inside
 * a log; the current-generation .idl log with its application block, settings and samples; and the
 * older generation, which is only read. Each test fills an application with FillLogApplication,
 * picks measured channels, fills the sample lists and finishes the log. It then saves and reads
 * back into a second graph bound to a separate empty application, so nothing read can come from
 * the source. Damaged or cut input must fail with a fixed text and leave the reader's graph, its
 * application and the global SampleInterval as they were. SampleInterval and ReadFormatVersion are
 * process-wide, so the fixture resets both after each test.
 */
#include "model/ApplInfo.h"
#include "model/BufReader.h"
#include "model/Channel.h"
#include "model/Exceptions.h"
#include "model/GraphInfo.h"
#include "model/MeasureSettingsFile.h"
#include "model/SeqReader.h"
#include "model/Version.h"

#include "FailureText.h"
#include "GraphLogTestData.h"
#include "ScriptedUserInteraction.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace vexa;
using namespace graphtest;
using appltest::ReadAllBytes;
using appltest::WriteAllBytes;

namespace {

// The two read-failure texts that the settings and log readers are expected to raise.
const char* const CannotRead = "Cannot read from file";
const char* const NewerVersion = "This file is created by a newer version of VEXAdevelop and cannot be opened.";

class GraphLogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SampleInterval is global state used by the log code, so every test starts it at 50.
        SampleInterval = 50;
        FillLogApplication(appl, 11);
        graph.ApplInfo = &appl;
        // other reads into readAppl, a separate empty application, so a log read into it must
        // rebuild its own channels.
        other.ApplInfo = &readAppl;
    }
    void TearDown() override
    {
        SampleInterval = 50;
        ReadFormatVersion = TVersion(1, 0);
    }

    // Measures the channels at these positions with the entries' scales.
    std::vector<MeasuredEntry> Measure(TApplInfo& a, const std::vector<uint16_t>& positions)
    {
        const std::vector<MeasuredEntry> entries = EntriesOf(a, positions);
        // Clearing first makes the measured list hold exactly these channels, with the scales
        // taken from the entries.
        a.ClearMeasuredChannels();
        for (const MeasuredEntry& e : entries) {
            TChannel* c = a.FindChannel(e.Id);
            a.AddMeasuredChannel(c);
            c->GraphMin = e.GraphMin;
            c->GraphMax = e.GraphMax;
        }
        return entries;
    }
    // A finished log of the measured channels.
    void LogSamples(TGraphInfo& g, int32_t sampleCount)
    {
        const auto& measured = g.ApplInfo->MeasuredChannels();
        // The slot count is capped at GraphSlotCount, the number of sample lists.
        g.ChannelCount = static_cast<int32_t>(std::min<size_t>(measured.size(), GraphSlotCount));
        for (int slot = 0; slot < g.ChannelCount; ++slot) {
            g.Channels[static_cast<size_t>(slot)] = measured[static_cast<size_t>(slot)];
            for (int32_t i = 0; i < sampleCount; ++i)
                g.Samples[static_cast<size_t>(slot)].Put(i, SampleValue(slot, i));
        }
        g.StartTime = 46000.25;
        // FinishLog takes the index of the last sample, sampleCount - 1.
        g.FinishLog(sampleCount - 1);
    }
    void ReadSettingsBytes(TGraphInfo& g, const std::vector<uint8_t>& bytes)
    {
        TBufReader data(bytes);
        g.ReadSettings(data, "test.idm");
    }
    // A log read from a file has its cursors at the ends of the log instead.
    void ExpectHandSettings(const TGraphInfo& g, bool withCursors = true)
    {
        EXPECT_TRUE(g.ShowGrid);
        EXPECT_EQ(g.BackgroundColor, 0x00FFEEDD);
        EXPECT_EQ(g.GridColor, 0x00112233);
        EXPECT_EQ(g.LineWidth, 2);
        EXPECT_EQ(g.ActiveLineWidth, 3);
        EXPECT_EQ(g.ActiveSlot, 4);
        EXPECT_EQ(g.Title, "Header");
        EXPECT_EQ(g.Comment, "Comment\r\nline 2");
        if (withCursors) {
            EXPECT_EQ(g.LeftCursor, 1500);
            EXPECT_EQ(g.RightCursor, 12250);
        }
        EXPECT_EQ(g.StartSlope, tslRising);
        EXPECT_EQ(g.StopSlope, tslFalling);
        EXPECT_EQ(g.StartLevel, 2.5f);
        EXPECT_EQ(g.StopLevel, -1.25f);
        EXPECT_EQ(g.StartOffset, 3.0f);
        EXPECT_EQ(g.StopOffset, 4.0f);
        EXPECT_TRUE(g.StopTimeOn);
        EXPECT_EQ(g.StopTime, 7.5f);
        for (int i = 0; i < GraphSlotCount; ++i) {
            // The hand settings give slot i the colour 0x10 * i and make the odd slots visible.
            EXPECT_EQ(g.ChannelColors[static_cast<size_t>(i)], 0x10 * i);
            EXPECT_EQ(g.Visible[static_cast<size_t>(i)], i % 2 != 0);
        }
    }
    void ExpectMeasured(const TApplInfo& a, const std::vector<MeasuredEntry>& entries)
    {
        const auto& measured = a.MeasuredChannels();
        ASSERT_EQ(measured.size(), entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(measured[i]->GetId(), entries[i].Id);
            EXPECT_TRUE(measured[i]->Selected);
            EXPECT_EQ(measured[i]->GraphMin, entries[i].GraphMin);
            EXPECT_EQ(measured[i]->GraphMax, entries[i].GraphMax);
        }
    }
    void ExpectSamples(const TGraphInfo& g, int32_t channelCount, int32_t sampleCount)
    {
        EXPECT_EQ(g.ChannelCount, channelCount);
        for (int slot = 0; slot < GraphSlotCount; ++slot) {
            const TSingleList& samples = g.Samples[static_cast<size_t>(slot)];
            // Slots from channelCount on must be empty, so a read cannot leave samples of an
            // earlier log behind.
            ASSERT_EQ(samples.Count(), slot < channelCount ? sampleCount : 0) << slot;
            for (int32_t i = 0; i < samples.Count(); ++i)
                ASSERT_EQ(samples.Get(i), SampleValue(slot, i)) << slot << " " << i;
        }
    }
    TempDir dir;
    ScriptedUserInteraction user;
    TApplInfo appl;
    TApplInfo readAppl;
    TGraphInfo graph;
    TGraphInfo other;
};

// --- settings block ----------------------------------------------------------

TEST_F(GraphLogFileTest, WriterWritesTheSettingsLayout)
{
    const std::vector<MeasuredEntry> entries = Measure(appl, {3, 10, 30});
    ApplyHandSettings(graph);
    const std::string path = dir.File("look.idm");
    WriteMeasureSettingsFile(graph, path);
    // The writer's output must equal a version-4 SettingsBlock for channels 3, 10 and 30 byte for
    // byte.
    EXPECT_EQ(ReadAllBytes(path), SettingsBlock(4, entries));
}

TEST_F(GraphLogFileTest, SettingsOfEveryVersionRead)
{
    const std::vector<MeasuredEntry> entries = EntriesOf(appl, {5, 1});
    // Every settings version from 0 to 4 must give the same hand settings.
    for (uint8_t version = 0; version <= 4; ++version) {
        TGraphInfo g;
        g.ApplInfo = &appl;
        g.TriggerSlot = 7;
        ReadSettingsBytes(g, SettingsBlock(version, entries));
        ExpectHandSettings(g);
        // Before version 4 the trigger slot is not stored and stays as it was.
        EXPECT_EQ(g.TriggerSlot, version >= 4 ? HandTriggerSlot : 7) << int(version);
        // The measured list follows the channels' sort order.
        ExpectMeasured(appl, EntriesOf(appl, {1, 5}));
    }
}

TEST_F(GraphLogFileTest, NoTriggerSlotIsStoredAs255)
{
    graph.TriggerSlot = -1;
    const std::string path = dir.File("none.idm");
    WriteMeasureSettingsFile(graph, path);
    TGraphInfo g;
    g.ApplInfo = &appl;
    g.TriggerSlot = 3;
    ReadMeasureSettingsFile(g, path);
    EXPECT_EQ(g.TriggerSlot, -1);
    // The trigger slot byte lies at offset 23, the sum of the field widths before it. No trigger
    // is stored there as 0xFF and reads back as -1.
    EXPECT_EQ(ReadAllBytes(path)[1 + 1 + 4 + 4 + 3 + 1 + 1 + 4 + 4], 0xFF);
}

TEST_F(GraphLogFileTest, MeasureSettingsFileRoundTrip)
{
    const std::vector<MeasuredEntry> entries = Measure(appl, {0, 7, 8, 30});
    ApplyHandSettings(graph);
    graph.Title = "K\xC3\xBChler"; // kept in Windows-1252 in the file
    const std::string path = dir.File("run.idm");
    WriteMeasureSettingsFile(graph, path);

    // Reading replaces the selection and the scales of the listed channels.
    Measure(appl, {2, 3});
    // The listed channels' GraphMin is reset, so the check proves the read restores the scales
    // from the file.
    for (const MeasuredEntry& e : entries)
        appl.FindChannel(e.Id)->GraphMin = 0;
    TGraphInfo g;
    g.ApplInfo = &appl;
    ReadMeasureSettingsFile(g, path);
    EXPECT_EQ(g.Title, "K\xC3\xBChler");
    g.Title = "Header";
    ExpectHandSettings(g);
    EXPECT_EQ(g.TriggerSlot, HandTriggerSlot);
    ExpectMeasured(appl, entries);
    // Channel 2 was measured before the read and must no longer be selected after it.
    EXPECT_FALSE(appl.GetChannel(2)->Selected);
}

TEST_F(GraphLogFileTest, AtMostTenChannelsAreWrittenAndUnknownOnesSkipped)
{
    Measure(appl, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    ApplyHandSettings(graph);
    const std::string path = dir.File("many.idm");
    WriteMeasureSettingsFile(graph, path);
    const std::vector<uint8_t> written = ReadAllBytes(path);
    // Only the first ten measured channels are written. The file has the size of a block with ten
    // entries, and the count byte before the ten 12-byte entries reads 10.
    ASSERT_EQ(written.size(), SettingsBlock(4, EntriesOf(appl, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})).size());
    EXPECT_EQ(written[written.size() - 10 * 12 - 1], 10);

    std::vector<MeasuredEntry> entries = EntriesOf(appl, {4, 6});
    // A channel id the application lacks is skipped on reading, leaving the two known channels in
    // order.
    entries.insert(entries.begin() + 1, MeasuredEntry{MakeChannelId(ctVIN, mtHVQ, 3, 60), 1, 2});
    TGraphInfo g;
    g.ApplInfo = &appl;
    ReadSettingsBytes(g, SettingsBlock(4, entries));
    ExpectMeasured(appl, EntriesOf(appl, {4, 6}));
}

TEST_F(GraphLogFileTest, DamagedSettingsAreRefusedAndChangeNoSelection)
{
    const std::vector<MeasuredEntry> entries = EntriesOf(appl, {5});
    Measure(appl, {9});
    const std::vector<MeasuredEntry> kept = EntriesOf(appl, {9});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* text;
    };
    std::vector<Case> cases{
        {"newer version", SettingsBlock(5, entries), NewerVersion},
        {"trigger slot 10", SettingsBlock(4, entries, 10), CannotRead},
        {"trigger slot -2", SettingsBlock(4, entries, 0xFE), CannotRead},
        {"eleven channels", SettingsBlock(4, EntriesOf(appl, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})), CannotRead},
    };
    std::vector<uint8_t> badSlot = SettingsBlock(4, entries);
    // Byte 12 holds the active slot. 10 is out of range because slots run from 0 to 9.
    badSlot[12] = 10; // active slot
    cases.push_back({"active slot 10", badSlot, CannotRead});
    std::vector<uint8_t> badSlope = SettingsBlock(4, entries);
    badSlope[13 + 7 + 16 + 8 + 1 + 1] = 3; // stop slope, after the trigger slot and the start slope
    cases.push_back({"slope 3", badSlope, CannotRead});
    const std::vector<uint8_t> whole = SettingsBlock(4, entries);
    // Cuts after 0, 1 and 20 bytes and one byte short of the end must each fail as unreadable.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{20}, whole.size() - 1})
        cases.push_back({"cut", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)), CannotRead});

    for (const Case& c : cases) {
        TGraphInfo g;
        g.ApplInfo = &appl;
        // Nothing of a block that was not read whole is taken over.
        g.Title = "Kept";
        g.ShowGrid = false;
        g.LineWidth = 3;
        g.StartLevel = 1.5f;
        g.TriggerSlot = 7;
        EXPECT_EQ(FailureText<EStreamReadError>([&] { ReadSettingsBytes(g, c.bytes); }), c.text) << c.name;
        // The application's selection stays the one set before the read: channel 9 alone.
        ExpectMeasured(appl, kept);
        EXPECT_EQ(g.Title, "Kept") << c.name;
        EXPECT_FALSE(g.ShowGrid) << c.name;
        EXPECT_EQ(g.LineWidth, 3) << c.name;
        EXPECT_EQ(g.StartLevel, 1.5f) << c.name;
        EXPECT_EQ(g.TriggerSlot, 7) << c.name;
    }
}

TEST_F(GraphLogFileTest, SettingsErrorsLieOutsideTheProgramsFamily)
{
    // The catch order proves that a settings failure is an EStreamReadError that is not also an
    // EVEXAExcept, so a handler for the program's own family does not take it.
    try {
        ReadSettingsBytes(other, SettingsBlock(5, {}));
        FAIL();
    } catch (const EVEXAExcept&) {
        FAIL() << "a settings error is not one of the program's own";
    } catch (const EStreamReadError&) {
    }
}

TEST_F(GraphLogFileTest, OldSettingsBlockReads)
{
    const std::vector<MeasuredEntry> entries = EntriesOf(appl, {2, 6});
    // Versions 0 and 1 of the fixed-layout block read through the sequential reader. They leave
    // the trigger slot untouched and end exactly at the block's last byte.
    for (uint8_t version : {0, 1}) {
        const std::vector<uint8_t> bytes = OldSettingsBlock(version, entries);
        TSeqReader file(bytes);
        TGraphInfo g;
        g.ApplInfo = &appl;
        g.TriggerSlot = 5;
        g.ReadSettingsFixed(file);
        ExpectHandSettings(g);
        EXPECT_EQ(g.TriggerSlot, 5);
        EXPECT_EQ(file.Position(), bytes.size());
        ExpectMeasured(appl, entries);
    }
    // Version 2 is newer than the fixed layout accepts. A block cut 3 bytes short fails as
    // unreadable.
    const std::vector<uint8_t> newer = OldSettingsBlock(2, entries);
    TSeqReader newerFile(newer);
    EXPECT_EQ(FailureText<EStreamReadError>([&] { other.ReadSettingsFixed(newerFile); }), NewerVersion);
    const std::vector<uint8_t> whole = OldSettingsBlock(1, entries);
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 3);
    TSeqReader cutFile(cut);
    EXPECT_EQ(FailureText<EStreamReadError>([&] { other.ReadSettingsFixed(cutFile); }), CannotRead);
}

TEST_F(GraphLogFileTest, MeasureSettingsFileFailures)
{
    const std::string missing = dir.File("missing.idm");
    // A missing file fails with "Cannot find file: " followed by the path.
    EXPECT_EQ(FailureText<EFileError>([&] { ReadMeasureSettingsFile(other, missing); }),
              "Cannot find file: " + missing);

    const std::string locked = dir.File("locked.idm");
    WriteAllBytes(locked, {1, 2, 3});
    // A read-only target is refused with a message about read-only, and its bytes stay as they
    // were.
    chmod(locked.c_str(), 0444);
    EXPECT_NE(FailureText<EFileError>([&] { WriteMeasureSettingsFile(graph, locked); }).find("read-only"),
              std::string::npos);
    EXPECT_EQ(ReadAllBytes(locked), (std::vector<uint8_t>{1, 2, 3}));
}

// --- graph log file -----------------------------------------------------------

TEST_F(GraphLogFileTest, CurrentGenerationRoundTrip)
{
    const std::vector<MeasuredEntry> entries = Measure(appl, {4, 12, 20});
    ApplyHandSettings(graph);
    // The log is saved at 20 ms and read while the global is 50, so reading must take
    // SampleInterval from the file.
    SampleInterval = 20;
    LogSamples(graph, 1000);
    const std::string path = dir.File("run.idl");
    graph.SaveToFile(path);

    SampleInterval = 50;
    // The description is overwritten before reading, so the check shows the application block
    // replacing it.
    readAppl.Description = "replaced";
    other.LoadFromFile(path, false);
    EXPECT_EQ(ReadFormatVersion.GetNumber(), 315);
    EXPECT_EQ(readAppl.Description, appl.Description);
    EXPECT_EQ(readAppl.GetChannelCount(), appl.GetChannelCount());
    EXPECT_EQ(readAppl.GetModuleCount(), appl.GetModuleCount());
    // Cursors are compared separately: a read log puts them at 0 and at the end, 999 * 20 = 19980
    // ms, which is also ViewEnd.
    ExpectHandSettings(other, false);
    ExpectMeasured(readAppl, entries);
    ExpectSamples(other, 3, 1000);
    EXPECT_EQ(SampleInterval, 20);
    EXPECT_EQ(other.StartTime, 46000.25);
    EXPECT_TRUE(other.HasData);
    EXPECT_EQ(other.ViewStart, 0);
    EXPECT_EQ(other.ViewEnd, 999 * 20);
    EXPECT_EQ(other.LeftCursor, 0);
    EXPECT_EQ(other.RightCursor, 999 * 20);
    for (size_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(other.Channels[slot], readAppl.FindChannel(entries[slot].Id));
    // With three channels read, slot 3 onwards stays empty.
    EXPECT_EQ(other.Channels[3], nullptr);
}

// "Total time" is the length of the whole log, from its first sample to its
// last, however the view is zoomed: before a save, after it and after the
// log is read back and zoomed again.
TEST_F(GraphLogFileTest, ZoomedLogKeepsItsTotalTimeThroughSaveAndRead)
{
    const struct {
        uint16_t interval;
        int32_t samples;
        const char* total; // worked out by hand: (samples - 1) * interval
        int32_t viewStart, viewEnd;
    } cases[] = {
        // 444 * 50 ms = 22.2 s, seen through a window across its middle and one inside.
        {50, 445, "22.20 seconds", 4790, 10470},
        {50, 445, "22.20 seconds", 12370, 18050},
        // 3000 * 50 ms = 150 s = 2.5 minutes, seen for its first second.
        {50, 3001, "2.5 minutes", 0, 1000},
        // 7200 * 1000 ms = 2 hours, seen for its last minute.
        {1000, 7201, "2.0 hurs", 7140000, 7200000},
    };
    Measure(appl, {4});
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.samples) + " at " + std::to_string(c.interval);
        SampleInterval = c.interval;
        // Clear drops the previous case's samples, so each case's log holds exactly c.samples
        // samples.
        graph.Clear();
        LogSamples(graph, c.samples);
        graph.ViewStart = c.viewStart;
        graph.ViewEnd = c.viewEnd;
        EXPECT_EQ(graph.GetDurationText("."), c.total) << name;
        const std::string path = dir.File("zoomed.idl");
        graph.SaveToFile(path);
        EXPECT_EQ(graph.GetDurationText("."), c.total) << name;

        // Reading restores the interval from the file, so the duration after the read still uses
        // c.interval.
        SampleInterval = 50;
        other.LoadFromFile(path, false);
        EXPECT_EQ(other.GetDurationText("."), c.total) << name << ", read back";
        other.ViewStart = c.viewStart;
        other.ViewEnd = c.viewEnd;
        EXPECT_EQ(other.GetDurationText("."), c.total) << name << ", read back and zoomed";
    }
}

TEST_F(GraphLogFileTest, FilesBeforeFormat305HaveTheIntervalOf50)
{
    const std::vector<MeasuredEntry> entries = EntriesOf(appl, {});
    for (unsigned format : {300u, 304u, 305u}) {
        // A hand-built log made of a leading zero word, an application block for format 3.xx with
        // the version at offset 16, a version-4 settings block, then start time, 2 channels, 3
        // samples, an interval only from 3.05, and 2 * 3 float samples.
        BlockBuilder b;
        b.U32(0);
        BlockBuilder block;
        block.Zeros(16).Byte(3).Byte(static_cast<uint8_t>(format % 100)).Byte(5).Byte(0).U32(9);
        block.Text("Hand made").Byte(1).Byte(0).Text("").Text("id").Text("label").F64(45000.5);
        block.I32(0).Byte(0).Byte(1).Byte(0).I32(0);
        const std::vector<uint8_t> applBlock = block.FinishCurrent(format);
        b.Raw(applBlock.data(), applBlock.size());
        const std::vector<uint8_t> settings = SettingsBlock(4, entries);
        b.Raw(settings.data(), settings.size());
        b.F64(45001.0).I32(2).I32(3);
        // From 3.05 on, the interval follows the counts. Without it the reader must fall back to
        // 50.
        if (format >= 305)
            b.Raw("\x0A\x00", 2); // 10 ms
        for (int slot = 0; slot < 2; ++slot)
            for (int i = 0; i < 3; ++i)
                b.F32(SampleValue(slot, i));
        // A value that matches no case, so each check shows the reader set the global itself.
        SampleInterval = 77;
        other.LoadFromBytes(b.Bytes, "hand.idl", false);
        EXPECT_EQ(readAppl.Description, "Hand made");
        ExpectSamples(other, 2, 3);
        EXPECT_EQ(SampleInterval, format >= 305 ? 10 : 50) << format;
        // ViewEnd spans the two intervals between three samples.
        EXPECT_EQ(other.ViewEnd, 2 * SampleInterval);
    }
}

TEST_F(GraphLogFileTest, OldGenerationReads)
{
    // Old logs always read with interval 50, whatever was set before, so with 25 samples the right
    // cursor and ViewEnd land at 24 * 50 = 1200.
    for (unsigned format : {215u, 206u, 205u, 120u}) {
        TApplInfo old;
        FillLogApplication(old, format);
        const std::vector<MeasuredEntry> entries = EntriesOf(old, {1, 9});
        const std::vector<uint8_t> bytes = OldGraphLog(format, old, entries, 2, 25, 44000.5);
        SampleInterval = 20;
        other.LoadFromBytes(bytes, "old.idl", false);
        // ReadFormatVersion must report the file's own format.
        EXPECT_EQ(ReadFormatVersion.GetNumber(), format);
        EXPECT_EQ(readAppl.GetChannelCount(), old.GetChannelCount()) << format;
        ExpectHandSettings(other, false);
        ExpectMeasured(readAppl, entries);
        ExpectSamples(other, 2, 25);
        EXPECT_EQ(other.RightCursor, 24 * 50);
        EXPECT_EQ(SampleInterval, 50);
        EXPECT_EQ(other.StartTime, 44000.5);
        EXPECT_EQ(other.ViewEnd, 24 * 50);
        EXPECT_EQ(other.Channels[1], readAppl.FindChannel(entries[1].Id));
    }
}

// A save that writes nothing must not look like one: an empty log is refused,
// naming the file, and an existing file stays as it was.
TEST_F(GraphLogFileTest, SavingAnEmptyLogIsRefusedAndWritesNothing)
{
    const std::string path = dir.File("empty.idl");
    EXPECT_EQ(FailureText<EFileError>([&] { graph.SaveToFile(path); }),
              "Cannot not save as .idl when log is empty. File name: \"" + path + "\"");
    EXPECT_FALSE(std::filesystem::exists(path));

    const std::string earlier = dir.File("earlier.idl");
    WriteAllBytes(earlier, {9, 9});
    // Saved is reset to show that a refused save does not mark the log saved.
    graph.Saved = false;
    EXPECT_THROW(graph.SaveToFile(earlier), EFileError);
    EXPECT_EQ(ReadAllBytes(earlier), (std::vector<uint8_t>{9, 9}));
    EXPECT_FALSE(graph.Saved);
    EXPECT_EQ(dir.Entries().size(), 1u) << "no temporary and no previous copy";
}

TEST_F(GraphLogFileTest, SaveFailuresReachTheCaller)
{
    Measure(appl, {1});
    LogSamples(graph, 30);
    // A missing folder fails with EFileError; it is not created.
    EXPECT_THROW(graph.SaveToFile(dir.File("no/such/folder/run.idl")), EFileError);

    const std::string locked = dir.File("locked.idl");
    WriteAllBytes(locked, {9, 9});
    chmod(locked.c_str(), 0444);
    EXPECT_EQ(FailureText<EFileError>([&] { graph.SaveToFile(locked); }),
              "Cannot save file \"" + locked + "\". File is read-only.");
    EXPECT_EQ(ReadAllBytes(locked), (std::vector<uint8_t>{9, 9}));
}

TEST_F(GraphLogFileTest, DamagedLogsAreRefusedAndLeaveNothingHalfRead)
{
    Measure(appl, {1, 2});
    LogSamples(graph, 40);
    const std::string path = dir.File("good.idl");
    graph.SaveToFile(path);
    const std::vector<uint8_t> good = ReadAllBytes(path);
    // The body: start time, channel count, sample count, interval, samples.
    const size_t body = good.size() - 2 * 40 * 4 - 2 - 4 - 4 - 8;
    // Copies the good file and overwrites the bytes at offset, so each case differs from a
    // readable log in one field.
    auto patched = [&](size_t offset, std::vector<uint8_t> value) {
        std::vector<uint8_t> bytes = good;
        std::copy(value.begin(), value.end(), bytes.begin() + static_cast<long>(offset));
        return bytes;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"eleven channels", patched(body + 8, {11, 0, 0, 0})},
        {"negative channel count", patched(body + 8, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"negative sample count", patched(body + 12, {0xFE, 0xFF, 0xFF, 0xFF})},
        {"more samples than the file holds", patched(body + 12, {41, 0, 0, 0})},
        {"sample interval 0", patched(body + 16, {0, 0})},
        {"log longer than its time axis", patched(body + 12, {0, 0, 0, 0x01})},
        {"cut in the samples", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"cut in the body", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(body + 5))},
    };
    for (const auto& c : cases) {
        // Before each read the interval is set to 33 and slot 0 holds a channel. A failed read
        // must keep the 33 but clear the slot.
        SampleInterval = 33;
        other.Channels[0] = readAppl.GetChannel(0);
        EXPECT_EQ(FailureText<EStreamReadError>([&] { other.LoadFromBytes(c.bytes, "bad.idl", false); }), CannotRead)
            << c.name;
        EXPECT_FALSE(other.HasData) << c.name;
        // Even when the application block was read before the failure, the application must be
        // left empty.
        EXPECT_TRUE(readAppl.IsEmpty()) << c.name;
        EXPECT_EQ(other.Channels[0], nullptr) << c.name;
        EXPECT_EQ(SampleInterval, 33) << c.name;
    }
    // The good file still reads after all the failures, so no failed read left state behind that
    // blocks a later one.
    other.LoadFromBytes(good, "good.idl", false);
    ExpectSamples(other, 2, 40);
}

TEST_F(GraphLogFileTest, EveryCutOfALogFailsCleanly)
{
    Measure(appl, {1});
    LogSamples(graph, 8);
    const std::string path = dir.File("cut.idl");
    graph.SaveToFile(path);
    const std::vector<uint8_t> good = ReadAllBytes(path);
    // Every seventh length from 0, each shorter than the whole file, must throw some Exception and
    // leave HasData false.
    for (size_t length = 0; length < good.size(); length += 7) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
        EXPECT_THROW(other.LoadFromBytes(cut, "cut.idl", false), Exception) << length;
        EXPECT_FALSE(other.HasData);
    }
}

} // namespace
