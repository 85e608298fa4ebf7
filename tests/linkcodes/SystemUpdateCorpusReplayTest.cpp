// Replays the seed corpus of the system-software update fuzz target. The seeds
// are what the master-module emulator answers, in its normal and its boot
// mode, while the tool updates it: a master holding an application of its
// own type (a type that takes the boot code, and one that takes none),
// modules without an application, and a user who cancels at the restart
// prompt. Replayed by the target's own master, each
// update ends as it did against the emulator.

#include "SystemUpdateFuzzInput.h"

#include "CorpusReplay.h"
#include "FuzzCorpus.h"
#include "MasterBootMode.h"
#include "MasterPreload.h"
#include "MasterWholeApplication.h"
#include "RecordedReplies.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vexa;
using namespace vexa::test;

constexpr const char* Target = "SystemUpdateFuzz";

uint8_t TypeChoice(uint8_t type)
{
    const auto& types = vexafuzz::UpdatableTypes;
    return static_cast<uint8_t>(std::find(types.begin(), types.end(), type) - types.begin());
}

// A master of the type, below the update file's version, holding an
// application of its own when holds is set.
TWholeMaster MasterOf(uint8_t type, bool holds)
{
    TWholeMaster whole;
    whole.Report = MasterOfType(static_cast<TModuleType>(type));
    if (holds) {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(type, 0))->Name1 = "Master";
        auto memory = std::make_unique<TChannel>(ctMEM);
        memory->SetId(MakeChannelId(ctMEM, type, 0, 1));
        memory->Name1 = "Hours of work";
        appl.AddChannel(std::move(memory));
        appl.Description = "Updated " + std::to_string(type);
        PreloadMaster(appl, whole);
    }
    whole.Report.Software = TVersion(2, 0);
    return whole;
}

// Runs the update against the master and writes the seed; the update must end
// as the seed's name says.
void WriteSeed(const std::string& name, uint8_t type, uint8_t choices, bool holds)
{
    TWholeMaster whole = MasterOf(type, holds);
    std::vector<uint8_t> seed{TypeChoice(type), choices};
    const bool ended = vexafuzz::RunAgainstMaster(
        [](TFakeLinkPort& port) { return TReplyRecorder(port); },
        [&](TComInterface& link, TFakeLinkPort& port, TReplyRecorder& master) {
            TeachWholeMaster(master.Emulator(), whole);
            TMasterBootMode boot(master, master.Emulator(), type);
            boot.OnCompleted = [&whole] {
                // The new system software starts without an application.
                whole.Application.ModuleIds.clear();
                whole.Application.ChannelIds.clear();
                whole.Report.Software = TVersion(2, 5);
            };
            bool restarted = false;
            port.OnRtsChanged = [&](bool on) {
                if (!on && !restarted) {
                    restarted = true;
                    boot.Enter();
                }
            };
            const bool ran = vexafuzz::RunSystemUpdate(link, port, type, choices);
            port.OnRtsChanged = nullptr;
            seed.insert(seed.end(), master.Replies().begin(), master.Replies().end());
            return ran;
        });
    EXPECT_EQ(ended, NameStartsWith(name, "good-")) << name << ": the emulator's update ended otherwise";
    WriteCorpusSeed(Target, name, seed);
}

void WriteSeeds()
{
    // The first box is the restart prompt (OK), unless the master's application
    // cannot be read: then the user first accepts losing it.
    WriteSeed("good-update-hvq.bin", mtHVQ, 0x01, true);
    WriteSeed("good-update-wyk2.bin", mtWYK2, 0x01, true);
    WriteSeed("good-update-gjf2-empty.bin", mtGJF2, 0x03, false);
    WriteSeed("good-update-wyk8-empty.bin", mtWYK8, 0x03, false);
    WriteSeed("refused-restart-cancelled.bin", mtHZ2, 0x00, false);
}

} // namespace

TEST(SystemUpdateCorpusReplayTest, TheEmulatorsAnswersAreTakenAgain)
{
    ExpectGoodSeedsTaken(Target, WriteSeeds, 5u, vexafuzz::FuzzSystemUpdate);
}
