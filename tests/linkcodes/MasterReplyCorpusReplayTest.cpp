// Replays the seed corpus of the master-reply fuzz target. The seeds are what
// the master-module emulator answers when the tool runs each operation
// against it (it holds an application sent as the tool sends it, logs, a
// display and its picture), recorded reply by reply, and the modem's result
// lines. Replayed by the target's own master, each operation ends as it did
// against the emulator: the replies are taken whole, or refused where the
// seed's name says so (a log record of the older form whose status word is
// beyond a byte).

#include "MasterReplyFuzzInput.h"

#include "ChannelSamples.h"
#include "CorpusReplay.h"
#include "FakeMasterConnection.h"
#include "FuzzCorpus.h"
#include "MasterLogStore.h"
#include "MasterPreload.h"
#include "MasterWholeApplication.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace vexa;
using namespace vexa::test;

constexpr const char* Target = "MasterReplyFuzz";

// The emulator on the line, each reply it sends kept beside the request it answers.
class TRecordingMaster : public TFakeMasterConnection {
public:
    using TFakeMasterConnection::TFakeMasterConnection;

    void ReceiveFromTool(const std::vector<uint8_t>& bytes) override
    {
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
        while (pending_.size() >= 4) {
            const size_t frameSize = FrameOverhead + size_t(pending_[2] | pending_[3] << 8);
            if (pending_.size() < frameSize)
                break;
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(frameSize));
            replies_.emplace_back();
        }
        TFakeMasterConnection::ReceiveFromTool(bytes);
    }
    void SendBytes(const std::vector<uint8_t>& bytes) override
    {
        EXPECT_TRUE(!replies_.empty() && !replies_.back()) << "a reply without its own request";
        if (!replies_.empty() && !replies_.back())
            replies_.back() = bytes;
        TFakeMasterConnection::SendBytes(bytes);
    }

    // The replies as the target's master gives them: command, length, data.
    std::vector<uint8_t> Records() const
    {
        std::vector<uint8_t> records;
        for (const auto& frame : replies_) {
            if (!frame) {
                records.insert(records.end(), {0, 0, 0xFF, 0xFF});
                continue;
            }
            records.insert(records.end(), frame->begin(), frame->begin() + 4);
            records.insert(records.end(), frame->begin() + 4, frame->end() - 1);
        }
        return records;
    }

private:
    std::vector<uint8_t> pending_;
    std::vector<std::optional<std::vector<uint8_t>>> replies_;
};

void RichApplication(TApplInfo& appl)
{
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Hauptmodul";
    appl.AddModule(MakeModuleId(mtGJF2, 1))->Name1 = "Motor";
    for (uint8_t kind : {ctVIN, ctDOUT, ctECNT, ctMEM, ctFP, ctHCNT}) {
        auto channel = std::make_unique<TChannel>(kind);
        FillSampleChannel(*channel, kind, 1);
        appl.AddChannel(std::move(channel));
    }
    appl.Description = "Kran S\u00fcd";
    appl.Comment = "Second crane";
}

struct TRecording {
    std::vector<uint8_t> Seed;
    bool Taken = false;
};

// Runs the header's operation against the master and returns the seed.
TRecording Record(std::vector<uint8_t> header, TWholeMaster& whole, TMasterLogStore* logs = nullptr)
{
    TRecording recording;
    recording.Taken = vexafuzz::RunAgainstMaster(
        [](TFakeLinkPort& port) { return TRecordingMaster(port); },
        [&](TComInterface& link, TFakeLinkPort& port, TRecordingMaster& master) {
            TeachWholeMaster(master.Emulator(), whole);
            if (logs)
                TeachLogCommands(master.Emulator(), *logs);
            const bool taken = vexafuzz::RunMasterOperation(link, port, header.data(), [] { return false; });
            header.resize(vexafuzz::MasterReplyHeaderSize);
            const std::vector<uint8_t> records = master.Records();
            header.insert(header.end(), records.begin(), records.end());
            return taken;
        });
    recording.Seed = header;
    return recording;
}

std::vector<uint8_t> Header(uint8_t operation, const TWholeMaster& whole, uint8_t a, uint8_t b)
{
    return {operation, uint8_t(whole.Report.Protocol.Major()), uint8_t(whole.Report.Protocol.Minor()), a, b};
}

void WriteSeed(const std::string& name, const TRecording& recording)
{
    EXPECT_TRUE(recording.Taken) << name << ": the emulator's replies were not taken";
    WriteCorpusSeed(Target, name, recording.Seed);
}

void WriteSeeds()
{
    using namespace vexafuzz;
    TApplInfo rich;
    RichApplication(rich);
    TWholeMaster holding;
    PreloadMaster(rich, holding);
    WriteSeed("good-application.bin", Record(Header(moApplication, holding, 0, 0), holding));
    WriteSeed("good-identify.bin", Record(Header(moIdentify, holding, mtHVQ, 1), holding));
    WriteSeed("good-module.bin", Record(Header(moModule, holding, mtGJF2, 1), holding));
    WriteSeed("good-channel.bin", Record(Header(moChannel, holding, ctVIN, 1), holding));
    WriteSeed("good-screen.bin", Record(Header(moScreen, holding, dspF1, 0), holding));
    WriteSeed("good-chat.bin", Record(Header(moChat, holding, 20, 7), holding));

    TMasterLogStore logs;
    logs.Errors = {LogRecordBytes({24, 3, 1, 8, 30, 0}, 0x01000001, 1, 250, 3),
                   LogRecordBytes({24, 3, 2, 9, 0, 15}, 0x01000002, 2, 17, 1),
                   LogRecordBytes({24, 3, 2, 9, 5, 0}, 0x0A000004, 1, 0, 0)};
    logs.Events = {LogRecordBytes({24, 4, 30, 23, 59, 59}, 0x0E000001, 3, 1000, 2)};
    logs.ErrorClearedBy = {"KEY-0042", "Service", {23, 12, 31, 12, 0, 0}};
    WriteSeed("good-log.bin", Record(Header(moLog, holding, 0, 0), holding, &logs));

    // A master of the older log form, whose status comes as a word: within a
    // byte it is taken, beyond it the download is refused.
    TMasterLogStore oldLogs;
    oldLogs.Protocol = TVersion(4, 6);
    oldLogs.Errors = {OldLogRecordBytes({24, 3, 1, 8, 30, 0}, 0x01000001, 3),
                      OldLogRecordBytes({24, 3, 2, 9, 0, 15}, 0x01000002, 0x00FF)};
    const std::vector<uint8_t> oldHeader = {moLog, 4, 6, 0, 0};
    WriteSeed("good-old-log.bin", Record(oldHeader, holding, &oldLogs));
    oldLogs.Errors.back() = OldLogRecordBytes({24, 3, 2, 9, 0, 15}, 0x01000002, 0x0100);
    const TRecording refused = Record(oldHeader, holding, &oldLogs);
    EXPECT_FALSE(refused.Taken);
    WriteCorpusSeed(Target, "refused-old-log-status-word.bin", refused.Seed);

    TApplInfo counting;
    TChannelId counter = NoChannelId;
    MakeHourCounterApplication(counting, mtHVQ, counter);
    TWholeMaster counted;
    PreloadMaster(counting, counted);
    WriteSeed("good-hour-counter.bin", Record(Header(moHourCounter, counted, mtHVQ, 100), counted));

    const std::string modem = "OK\r\nCONNECT 9600/ARQ\r\nBUSY\r\nNO CARRIER\r\nNO DIALTONE\r\nNO ANSWER\r\nERROR\r\n";
    std::vector<uint8_t> lines = {moModem, 0, 0, 0, 0};
    lines.insert(lines.end(), modem.begin(), modem.end());
    WriteCorpusSeed(Target, "good-modem.bin", lines);
    WriteCorpusSeed(Target, "refused-silent-master.bin", Header(moApplication, holding, 0, 0));
}

} // namespace

TEST(MasterReplyCorpusReplayTest, TheEmulatorsRepliesAreTakenWholeAgain)
{
    ExpectGoodSeedsTaken(Target, WriteSeeds, 15u, vexafuzz::FuzzMasterReplies);
}
