/*
 * Reads and writes error/event log files, which hold an application block and the log's entries.
 * The fixture saves and reloads a filled application so that source holds only what a file keeps,
 * takes a VIN and a DIN channel and the HVQ module from it, and empties the code tables and resets
 * ReadFormatVersion and NameDisplay around each test. Tests cover the texts records take from the
 * application, a byte-exact round trip of the current format, old formats built by hand with
 * LogBytes as a leading 0, an application block and entries, and failed loads that leave the log
 * as it was.
 */
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/ApplInfo.h"
#include "model/CRC32.h"
#include "model/Channel.h"
#include "model/ErrorLog.h"
#include "model/Exceptions.h"
#include "model/Module.h"
#include "model/NameDisplay.h"
#include "model/Version.h"

#include "ApplTestData.h"
#include "CodeTablesTest.h"
#include "LogBytes.h"
#include "OldFormatWriter.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vexa;

namespace {

class ErrorLogFileTest : public appltest::CodeTablesTest {
protected:
    void SetUp() override
    {
        CodeTablesTest::SetUp();
        // The application as a file holds it (a filled one carries values no
        // record stores).
        TApplInfo filled;
        appltest::FillApplication(filled, 7);
        filled.SaveToFile(dir.File("filled.idt"));
        source.LoadFromFile(dir.File("filled.idt"), false);
        vin = FirstOfKind(source, ctVIN);
        din = FirstOfKind(source, ctDIN);
        hvq = source.FindModuleByType(mtHVQ, 0);
        // A fatal failure in SetUp keeps the test body from running with a null pointer.
        ASSERT_TRUE(vin && din && hvq);
    }
    void TearDown() override
    {
        CodeTablesTest::TearDown();
        // These settings are process-wide; resetting them keeps one test from affecting the next.
        ReadFormatVersion = TVersion(1, 0);
        NameDisplay = 0;
    }

    // Returns the first channel of the kind, in the application's order, or nullptr when there is
    // none.
    static TChannel* FirstOfKind(const TApplInfo& appl, uint8_t kind)
    {
        for (const auto& channel : appl.Channels())
            if (channel->Kind == kind)
                return channel.get();
        return nullptr;
    }

    // Errors and events on a channel of each value form, a module, a missing
    // channel and a cleared log.
    void FillLog(TErrorLog& log)
    {
        log.ErrorClearedByLabel = "Service";
        log.ErrorClearedById = "K-100";
        log.ErrorClearedDate = 45100.5;
        log.EventClearedByLabel = "Works Müller";
        log.EventClearedById = "K-200";
        log.EventClearedDate = 45101.25;
        // Kind 0 counts as an error and 1 as an event: errors at 45102 and 45104, events at 45103,
        // 45105 and 45106, which the round-trip test expects back as first and last times.
        log.Add(std::make_unique<TLogRecord>(0, 3, 3200, 0, static_cast<uint32_t>(vin->GetId()), 45102.0, &source));
        log.Add(std::make_unique<TLogRecord>(1, 5, 0, 1, static_cast<uint32_t>(din->GetId()), 45103.0, &source));
        // This id is looked up as the HVQ module, so the texts come from the module.
        log.Add(std::make_unique<TLogRecord>(0, 7, 0, 0, 0xFF0000FFu, 45104.0, &source));
        // A channel id that source does not hold, to give the undefined-channel texts.
        log.Add(std::make_unique<TLogRecord>(1, 9, 0, 0, static_cast<uint32_t>(MakeChannelId(ctVIN, mtHVQ, 3, 60)),
                                             45105.0, &source));
        // Status 16 marks a cleared log; its values of 99 are not shown.
        log.Add(std::make_unique<TLogRecord>(1, 16, 99, 99, static_cast<uint32_t>(vin->GetId()), 45106.0, &source));
    }

    // Saves the application and returns the file's bytes, so two applications can be compared byte
    // by byte.
    std::vector<uint8_t> SavedIdtBytes(TApplInfo& appl, const std::string& name)
    {
        appl.SaveToFile(dir.File(name));
        return ReadFileBytes(dir.File(name));
    }

    TempDir dir;
    TApplInfo source;
    TChannel* vin = nullptr;
    TChannel* din = nullptr;
    TModule* hvq = nullptr;
};

void ExpectSameRecords(const TErrorLog& a, const TErrorLog& b)
{
    // ASSERT first, so the loop never reads past the end of the shorter log.
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (size_t i = 0; i < a.GetCount(); ++i) {
        const TLogRecord& x = a.GetRecord(i);
        const TLogRecord& y = b.GetRecord(i);
        EXPECT_EQ(x.Kind, y.Kind) << i;
        EXPECT_EQ(x.Time, y.Time) << i;
        EXPECT_EQ(x.Id, y.Id) << i;
        EXPECT_EQ(x.IntValue, y.IntValue) << i;
        EXPECT_EQ(x.Value, y.Value) << i;
        EXPECT_EQ(x.Status, y.Status) << i;
        // The derived texts are compared too, so loading must rebuild them just as Add did.
        EXPECT_EQ(x.Name, y.Name) << i;
        EXPECT_EQ(x.Location, y.Location) << i;
        EXPECT_EQ(x.StatusText, y.StatusText) << i;
        EXPECT_EQ(x.ValueText, y.ValueText) << i;
    }
}

TEST_F(ErrorLogFileTest, TextsComeFromTheApplicationAndTheEntrysOwnValues)
{
    hvq->Name1 = "Main unit";
    TErrorLog log;
    FillLog(log);
    EXPECT_EQ(log.GetRecord(0).Name, vin->GetDisplayName());
    EXPECT_EQ(log.GetRecord(0).Location, vin->GetLocationText());
    // 3200 shows as 12.50, and 2560 and -512 in the old-format tests as 10.00 and -2.00: 256 per
    // unit, with two decimals.
    EXPECT_EQ(log.GetRecord(0).ValueText, "12.50");
    // A DIN entry shows the channel's true text instead of a number.
    EXPECT_EQ(log.GetRecord(1).ValueText, din->GetTrueText());
    // Recomputes the module entry's texts against source after hvq's name was set.
    log.GetRecord(2).UpdateTexts(&source);
    EXPECT_EQ(log.GetRecord(2).Name, "Main unit");
    EXPECT_EQ(log.GetRecord(2).Location, "VEXA HVQ");
    EXPECT_EQ(log.GetRecord(2).ValueText, "");
    EXPECT_EQ(log.GetRecord(3).Name, "Channel undefined");
    EXPECT_EQ(log.GetRecord(3).Location, "-");
    EXPECT_EQ(log.GetRecord(3).ValueText, "");
    EXPECT_EQ(log.GetRecord(4).ValueText, "Log cleared");
    EXPECT_EQ(log.GetRecord(4).StatusText, "Log cleared");
}

TEST_F(ErrorLogFileTest, CurrentGenerationRoundTrips)
{
    TErrorLog log;
    FillLog(log);
    const std::string path = dir.File("log.ide");
    log.SaveToFile(path, source);

    TApplInfo appl;
    TErrorLog read;
    read.LoadFromFile(path, appl);
    EXPECT_EQ(appl.Description, source.Description);
    EXPECT_EQ(appl.GetChannelCount(), source.GetChannelCount());
    EXPECT_EQ(read.ErrorClearedByLabel, "Service");
    EXPECT_EQ(read.ErrorClearedById, "K-100");
    EXPECT_EQ(read.ErrorClearedDate, 45100.5);
    EXPECT_EQ(read.EventClearedByLabel, "Works Müller");
    EXPECT_EQ(read.EventClearedById, "K-200");
    EXPECT_EQ(read.EventClearedDate, 45101.25);
    ExpectSameRecords(log, read);
    // Counts and first and last times are rebuilt from the loaded entries: kind 0 at 45102 and
    // 45104, kind 1 at 45103 to 45106.
    EXPECT_EQ(read.ErrorCount, 2);
    EXPECT_EQ(read.EventCount, 3);
    EXPECT_EQ(read.FirstError, 45102.0);
    EXPECT_EQ(read.LastError, 45104.0);
    EXPECT_EQ(read.FirstEvent, 45103.0);
    EXPECT_EQ(read.LastEvent, 45106.0);

    // The same log and application write the same bytes again.
    read.SaveToFile(dir.File("again.ide"), appl);
    EXPECT_EQ(ReadFileBytes(dir.File("again.ide")), ReadFileBytes(path));

    // Loading appends to the entries already there.
    read.LoadFromFile(path, appl);
    // The counters add up as well: three events read twice give six.
    EXPECT_EQ(read.GetCount(), 2 * log.GetCount());
    EXPECT_EQ(read.EventCount, 6);
}

TEST_F(ErrorLogFileTest, LoadedLogLeavesTheApplicationAsStored)
{
    TErrorLog log;
    FillLog(log);
    const std::string path = dir.File("log.ide");
    log.SaveToFile(path, source);
    const std::vector<uint8_t> sourceIdt = SavedIdtBytes(source, "source.idt");

    TApplInfo reference;
    reference.LoadFromFile(dir.File("source.idt"), false);
    TApplInfo appl;
    TErrorLog read;
    read.LoadFromFile(path, appl);
    // The entries carry a value for vin, yet loading must not write it into the channel, so the
    // loaded application saves back to the same bytes.
    ASSERT_EQ(appl.GetChannelCount(), reference.GetChannelCount());
    for (size_t i = 0; i < appl.GetChannelCount(); ++i) {
        EXPECT_EQ(appl.Channels()[i]->MeasuredValue, reference.Channels()[i]->MeasuredValue) << i;
        EXPECT_EQ(appl.Channels()[i]->MeasuredInt, reference.Channels()[i]->MeasuredInt) << i;
    }
    EXPECT_EQ(SavedIdtBytes(appl, "loaded.idt"), sourceIdt);
    EXPECT_NE(appl.FindChannel(vin->GetId())->MeasuredValue, 3200);
}

TEST_F(ErrorLogFileTest, Format314HasNoClearedByFields)
{
    // The 3.14 block is laid out as 3.15: change the format byte and the checksum.
    std::vector<uint8_t> block = SavedIdtBytes(source, "block.idt");
    block[17] = 14;
    // The last eight bytes hold the CRC of everything before them and its complement; both are
    // recomputed after the edit.
    const size_t crcAt = block.size() - 8;
    const uint32_t crc = ~StandardCrc32().Update(block.data(), crcAt, 0xFFFFFFFF);
    const std::vector<uint8_t> tail = LogBytes().U32(crc).U32(~crc).Bytes();
    std::copy(tail.begin(), tail.end(), block.begin() + static_cast<std::ptrdiff_t>(crcAt));
    // One entry in the form with kind and values: kind 1, time, id, IntValue 0, Value -512, status
    // 4.
    const std::vector<uint8_t> file = LogBytes()
                                          .U32(0)
                                          .Append(block)
                                          .I32(1)
                                          .Byte(1)
                                          .Double(45000.0)
                                          .U32(static_cast<uint32_t>(vin->GetId()))
                                          .I32(0)
                                          .I32(-512)
                                          .U32(4)
                                          .Bytes();
    TApplInfo appl;
    TErrorLog log;
    // Preset values show that the load replaces the cleared-by fields instead of keeping them.
    log.ErrorClearedById = "old";
    log.EventClearedDate = 5;
    log.LoadFromBytes(file, "old.ide", appl);
    EXPECT_EQ(appl.FileFormatVersion.GetText(), "3.14");
    EXPECT_EQ(log.ErrorClearedById, "Unknown");
    EXPECT_EQ(log.EventClearedById, "Unknown");
    EXPECT_EQ(log.ErrorClearedByLabel, "-");
    EXPECT_EQ(log.EventClearedByLabel, "-");
    EXPECT_EQ(log.ErrorClearedDate, 0);
    EXPECT_EQ(log.EventClearedDate, 0);
    ASSERT_EQ(log.GetCount(), 1u);
    EXPECT_EQ(log.GetRecord(0).ValueText, "-2.00");
}

// One HVB module with an input of each value form.
void SmallApplication(TApplInfo& appl)
{
    appl.Description = "Small";
    appl.AddModule(std::make_unique<TModule>(MakeModuleId(mtHVB, 0)));
    for (uint8_t kind : {ctVIN, ctDIN}) {
        auto channel = std::make_unique<TChannel>(kind);
        channel->ModuleType = mtHVB;
        // Names are set so the old-format tests can check the name read back.
        channel->Name1 = kind == ctVIN ? "Pressure" : "Door";
        appl.AddChannel(std::move(channel));
    }
}

TEST_F(ErrorLogFileTest, OldGenerationsReadWithTheirRecordForms)
{
    TApplInfo small;
    SmallApplication(small);
    const TChannelId vinId = MakeChannelId(ctVIN, mtHVB, 0, 0);
    struct Case {
        unsigned format;
        bool withValues;
    };
    // Format 213 entries lack the kind byte and both values; 214 and 215 carry them.
    for (const Case c : {Case{213, false}, Case{214, true}, Case{215, true}}) {
        LogBytes bytes;
        bytes.U32(0).Append(appltest::OldFormatWriter(c.format).Application(small)).I32(2);
        if (c.withValues)
            bytes.Byte(1);
        bytes.Double(40000.5).U32(static_cast<uint32_t>(vinId));
        if (c.withValues)
            bytes.I32(0).I32(2560);
        bytes.U32(3);
        if (c.withValues)
            bytes.Byte(0);
        // Status 16 on this id reads back as a cleared log located at the HVB module.
        bytes.Double(40001.5).U32(0xFF0100FFu);
        if (c.withValues)
            bytes.I32(0).I32(0);
        bytes.U32(16);

        TApplInfo appl;
        TErrorLog log;
        log.LoadFromBytes(bytes.Bytes(), "old.ide", appl);
        EXPECT_EQ(appl.FileFormatVersion.GetNumber(), c.format);
        EXPECT_EQ(appl.Description, "Small");
        EXPECT_EQ(log.ErrorClearedById, "Unknown");
        ASSERT_EQ(log.GetCount(), 2u) << c.format;
        const TLogRecord& first = log.GetRecord(0);
        // Without a kind byte an entry reads as an error with value 0.
        EXPECT_EQ(first.IsEvent(), c.withValues) << c.format;
        EXPECT_EQ(first.Value, c.withValues ? 2560 : 0);
        EXPECT_EQ(first.ValueText, c.withValues ? "10.00" : "0.00");
        EXPECT_EQ(first.Name, "Pressure");
        EXPECT_EQ(log.GetRecord(1).ValueText, "Log cleared");
        EXPECT_EQ(log.GetRecord(1).Location, "VEXA HVB");
        EXPECT_EQ(log.ErrorCount + log.EventCount, 2);
        EXPECT_EQ(log.EventCount, c.withValues ? 1 : 0);
    }
}

TEST_F(ErrorLogFileTest, DamagedFilesFailAndLeaveTheLogAsItWas)
{
    TErrorLog log;
    FillLog(log);
    log.SaveToFile(dir.File("log.ide"), source);
    const std::vector<uint8_t> good = ReadFileBytes(dir.File("log.ide"));

    TErrorLog target;
    target.Add(std::make_unique<TLogRecord>(1, 1, 0, 0, 1, 1.0));
    TApplInfo appl;
    // Cut inside the last entry, inside the count, inside the application block.
    for (size_t cut : {good.size() - 1, good.size() - 5 * LogRecordSize - 2, size_t{40}}) {
        const std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(target.LoadFromBytes(bytes, "cut.ide", appl), EStreamReadError) << cut;
        // Every failed load keeps the one preset entry and adds none.
        EXPECT_EQ(target.GetCount(), 1u);
    }
    // A status beyond a byte in the last entry.
    std::vector<uint8_t> bad = good;
    bad[bad.size() - 3] = 1;
    EXPECT_THROW(target.LoadFromBytes(bad, "bad.ide", appl), EStreamReadError);
    EXPECT_EQ(target.GetCount(), 1u);
}

TEST_F(ErrorLogFileTest, MissingFileAndReadOnlyFileAreFileErrors)
{
    TErrorLog log;
    TApplInfo appl;
    EXPECT_THROW(log.LoadFromFile(dir.File("none.ide"), appl), EFileError);

    const std::string path = dir.File("locked.ide");
    log.SaveToFile(path, source);
    const std::vector<uint8_t> before = ReadFileBytes(path);
    // Makes the file read-only so the save fails; the file must still hold the bytes of the first
    // save.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    FillLog(log);
    EXPECT_THROW(log.SaveToFile(path, source), EFileError);
    EXPECT_EQ(ReadFileBytes(path), before);
}

} // namespace
