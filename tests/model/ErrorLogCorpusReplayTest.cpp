// Replays the seed corpus of the error/event log fuzz target. With
// VEXA_WRITE_CORPUS set in the environment the seeds are first written anew
// from our own writers (the older generation, which the program never writes,
// from the test writer of old application blocks).

#include "../../fuzz/ErrorLogFuzzInput.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ErrorLog.h"

#include "CorpusReplay.h"
#include "LogBytes.h"
#include "OldFormatWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace vexa;

const std::filesystem::path CorpusFolder = appltest::CorpusFolder("ErrorLogFuzz");

// Entries on every channel of the application, one module entry, one missing
// channel and a cleared log, errors and events by turns.
void AddEntries(TErrorLog& log, const TApplInfo& appl)
{
    uint32_t status = 0;
    TDateTime time = 45000.0;
    for (const auto& channel : appl.Channels()) {
        const auto kind = static_cast<uint8_t>(status % 2);
        log.Add(std::make_unique<TLogRecord>(kind, status % 40, static_cast<int32_t>(status * 300) - 2000,
                                             static_cast<int32_t>(status % 3), static_cast<uint32_t>(channel->GetId()),
                                             time, &appl));
        ++status;
        time += 0.125;
    }
    log.Add(std::make_unique<TLogRecord>(0, 7, 0, 0, 0xFF0000FFu, time, &appl));
    log.Add(std::make_unique<TLogRecord>(1, 3, 0, 0, 0x7F7F7F7Fu, time + 1, &appl));
    log.Add(std::make_unique<TLogRecord>(1, LogClearedStatus, 0, 0, 0xFF0100FFu, time + 2, &appl));
}

// The old entries of format 2.14 and later (or without kind and values before).
std::vector<uint8_t> OldEntries(const TErrorLog& log, unsigned format)
{
    LogBytes bytes;
    bytes.I32(static_cast<int32_t>(log.GetCount()));
    for (const auto& record : log.Records()) {
        if (format >= 214)
            bytes.Byte(record->Kind);
        bytes.Double(record->Time).U32(record->Id);
        if (format >= 214)
            bytes.I32(record->IntValue).I32(record->Value);
        bytes.U32(record->Status);
    }
    return bytes.Bytes();
}

// An old file: the leading 0, the old application block and its entries.
void WriteOldSeed(const TApplInfo& appl, unsigned format, const std::string& name)
{
    TErrorLog log;
    AddEntries(log, appl);
    const std::vector<uint8_t> bytes = LogBytes()
                                           .U32(0)
                                           .Append(appltest::OldFormatWriter(format).Application(appl))
                                           .Append(OldEntries(log, format))
                                           .Bytes();
    appltest::WriteAllBytes((CorpusFolder / (name + "-" + std::to_string(format) + ".ide")).string(), bytes);
}

void WriteSeeds()
{
    TApplInfo empty;
    TErrorLog none;
    none.SaveToFile((CorpusFolder / "current-empty.ide").string(), empty);

    TApplInfo filled;
    appltest::FillApplication(filled, 3, 1);
    TErrorLog log;
    log.ErrorClearedByLabel = "Service";
    log.ErrorClearedById = "K-1";
    log.ErrorClearedDate = 44999.5;
    log.EventClearedByLabel = "Works";
    log.EventClearedById = "K-2";
    log.EventClearedDate = 44999.75;
    AddEntries(log, filled);
    log.SaveToFile((CorpusFolder / "current-every-kind.ide").string(), filled);

    // A small old file of each record form, for the fuzzer to start small.
    for (unsigned format : {215u, 213u}) {
        TApplInfo small;
        small.AddModule(MakeModuleId(mtHVB, 0));
        for (uint8_t kind : {uint8_t{ctVIN}, uint8_t{ctDIN}}) {
            auto channel = std::make_unique<TChannel>(kind);
            channel->ModuleType = mtHVB;
            channel->Name1 = ChannelKindNames[kind];
            small.AddChannel(std::move(channel));
        }
        WriteOldSeed(small, format, "old-small");
    }

    for (unsigned format : {215u, 214u, 213u}) {
        TApplInfo old;
        appltest::FillApplication(old, format, 1);
        appltest::RemoveChannelsOfKind(old, ctPCNT);
        WriteOldSeed(old, format, "old");
    }
}

} // namespace

TEST(ErrorLogCorpusReplayTest, EverySeedRunsAndTheWritersSeedsRead)
{
    const size_t inputs = appltest::ReplayCorpus(CorpusFolder, WriteSeeds, [](const auto& path, const auto& bytes) {
        EXPECT_TRUE(vexafuzz::FuzzErrorLogFile(bytes.data(), bytes.size())) << path;
    });
    EXPECT_GE(inputs, 5u);
}
