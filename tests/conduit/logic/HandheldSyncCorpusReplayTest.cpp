// Replays the seed corpus of the handheld-sync fuzz target: application
// databases as the handheld program leaves them (with and without its log
// records) and damaged ones, each fetched by a sync.

#include "HandheldSyncFuzzInput.h"

#include "FuzzCorpus.h"
#include "HandheldDatabases.h"

#include "conduit/HandheldAppHeader.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/Version.h"
#include "platform/handheld/PdbDatabase.h"

#include <gtest/gtest.h>

namespace {

using namespace vexa;

constexpr const char* Target = "HandheldSyncFuzz";

// The database a sync to the handheld makes of a small application, as the
// handheld program leaves it after loading it into a master (offset 7 = 0).
TPdbDatabase FilledDatabase()
{
    const vexafuzz::THandheldSyncFolders& folders = vexafuzz::HandheldSyncSetUp();
    std::filesystem::remove_all(folders.Handheld);
    std::filesystem::create_directories(folders.Handheld);
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Master";
    appl.AddModule(MakeModuleId(mtGJA, 0))->Name1 = "Valves";
    for (uint8_t kind : {uint8_t{ctVIN}, uint8_t{ctDOUT}}) {
        auto channel = std::make_unique<TChannel>(kind);
        channel->SetId(MakeChannelId(kind, kind == ctVIN ? mtHVQ : mtGJA, 0, 1));
        channel->Name1 = ChannelKindNames[kind];
        appl.AddChannel(std::move(channel));
    }
    appl.Description = "Crane";
    appl.Version = TVersion(1, 2);
    appl.SaveToFile((folders.ToPalm() / "crane.idt").string());
    EXPECT_EQ(vexafuzz::PerformHandheldSync(ePCtoHH), 0);
    std::filesystem::remove(folders.ToPalm() / "crane.idt.sent");
    TPdbDatabase db = LoadPdbFile((folders.Handheld / "VEXAapp50.pdb").string());
    db.Records[0].Data[hah::MadeByConduit] = 0;
    return db;
}

void WriteSeeds()
{
    TPdbDatabase db = FilledDatabase();
    test::WriteCorpusSeed(Target, "fetched-application.pdb", WritePdb(db));

    TPdbDatabase logged = db;
    logged.Records[0].Data[hah::ErrorLogPresent] = 1;
    const TChannelId valve = MakeChannelId(ctDOUT, mtGJA, 0, 1);
    const std::vector<uint8_t> entry = {0, 0, 9, 3, 3, 26, uint8_t(valve), uint8_t(valve >> 8), uint8_t(valve >> 16),
                                        uint8_t(valve >> 24), 0, 0, 0, 1, 0, 5};
    test::AppendRecord(logged, test::MessageRecord(cmdLogRecords, entry));
    test::WriteCorpusSeed(Target, "fetched-with-log.pdb", WritePdb(logged));

    TPdbDatabase longer = db;
    auto& record = longer.Records.back().Data;
    record[2] = 0x05;
    record[3] = 0xD0;
    test::WriteCorpusSeed(Target, "damaged-record-length.pdb", WritePdb(longer));
    TPdbDatabase tag = db;
    tag.Records[0].Data[hah::FormatTag + 1] = 0x35;
    test::WriteCorpusSeed(Target, "damaged-format-tag.pdb", WritePdb(tag));
    TPdbDatabase cut = db;
    cut.Records.resize(2);
    test::WriteCorpusSeed(Target, "damaged-records-missing.pdb", WritePdb(cut));
}

} // namespace

TEST(HandheldSyncCorpusReplayTest, FetchedSeedsWriteFilesAndDamagedOnesNone)
{
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    ASSERT_GE(seeds.size(), 5u);
    for (const auto& seed : seeds) {
        const size_t written = vexafuzz::FuzzHandheldSync(seed.Bytes.data(), seed.Bytes.size());
        // The application, the log and its two text files; nothing of a damaged database.
        if (test::NameStartsWith(seed.Name, "fetched-")) {
            EXPECT_EQ(written, 4u) << seed.Name;
        } else {
            EXPECT_EQ(written, 0u) << seed.Name;
        }
    }
}
