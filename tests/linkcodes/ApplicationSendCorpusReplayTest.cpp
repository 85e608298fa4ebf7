// Replays the seed corpus of the application-send fuzz target. The seeds are
// what the master-module emulator answers, reply by reply, while the tool
// compares its application with the one the master holds (protocol 6.00 with
// the application code, and an older protocol without) and while it sends it:
// to a master that holds the same application, another one (the user goes on,
// or declines), or none, with the send's options. Replayed by the target's own
// master, each run ends as it did against the emulator.

#include "ApplicationSendFuzzInput.h"

#include "CorpusReplay.h"
#include "FuzzCorpus.h"
#include "MasterPreload.h"
#include "MasterWholeApplication.h"
#include "RecordedReplies.h"

#include "model/ApplInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vexa;
using namespace vexa::test;

constexpr const char* Target = "ApplicationSendFuzz";

// Runs the header's operation against the master and writes the seed; the
// operation must end as the seed's name says.
void WriteSeed(const std::string& name, std::vector<uint8_t> header, TWholeMaster& whole)
{
    const bool taken = vexafuzz::RunAgainstMaster(
        [](TFakeLinkPort& port) { return TReplyRecorder(port); },
        [&](TComInterface& link, TFakeLinkPort&, TReplyRecorder& master) {
            TeachWholeMaster(master.Emulator(), whole);
            const bool ran = vexafuzz::RunSendOperation(link, header.data());
            header.insert(header.end(), master.Replies().begin(), master.Replies().end());
            return ran;
        });
    EXPECT_EQ(taken, NameStartsWith(name, "good-")) << name << ": the emulator's run ended otherwise";
    WriteCorpusSeed(Target, name, header);
}

// A master that holds the tool's application, or one with another
// description; protocol, when given, is the master's protocol version.
TWholeMaster Holding(const std::string& description = {}, std::optional<TVersion> protocol = {})
{
    TWholeMaster whole;
    TApplInfo appl;
    vexafuzz::MakeSentApplication(appl);
    if (!description.empty())
        appl.Description = description;
    PreloadMaster(appl, whole);
    if (protocol)
        whole.Report.Protocol = *protocol;
    return whole;
}

void WriteSeeds()
{
    using namespace vexafuzz;
    TWholeMaster same = Holding();
    WriteSeed("good-compare.bin", {soCompare, 6, 0, 0, 0}, same);
    WriteSeed("good-send.bin", {soSend, 6, 0, 0, 0}, same);
    WriteSeed("good-send-stored-values-kept.bin", {soSend, 6, 0, sbSendAdjustables | sbKeepStoredValues, 0}, same);
    WriteSeed("good-send-stored-values-reset.bin",
              {soSend, 6, 0, sbSkipDefaultsImport | sbResetStoredValues | sbNoQuestions, 0}, same);
    TWholeMaster old = Holding({}, TVersion(5, 0));
    WriteSeed("good-compare-old-protocol.bin", {soCompare, 5, 0, 0, 0}, old);
    TWholeMaster other = Holding("Crane south");
    WriteSeed("good-send-over-another.bin", {soSend, 6, 0, 0, 0x01}, other);
    TWholeMaster declined = Holding("Crane south");
    WriteSeed("refused-send-over-another.bin", {soSend, 6, 0, 0, 0x00}, declined);
    TWholeMaster empty;
    WriteSeed("good-send-to-an-empty-master.bin", {soSend, 6, 0, 0, 0}, empty);
}

} // namespace

TEST(ApplicationSendCorpusReplayTest, TheEmulatorsRepliesAreTakenAgain)
{
    ExpectGoodSeedsTaken(Target, WriteSeeds, 8u, vexafuzz::FuzzApplicationSend);
}
