// The sync action that vexasync keeps for the plug-in: the command line of the
// configuration, the rules of a choice for good or for the next sync only, and
// syncs without a type that follow the stored action.

#include "TempDir.h"
#include "UpdateFileBuilder.h"

#include "platform/handheld/host/SyncActionStore.h"
#include "platform/handheld/host/SyncHostOptions.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace vexa;
namespace fs = std::filesystem;

// --configure may come with --conduit only: a handheld folder or a --type beside it is refused,
// and a lone folder without --configure is a normal sync.
TEST(SyncActionOptions, ConfigureTakesOnlyThePlugIn)
{
    const TSyncHostOptions options = ParseSyncHostOptions({"--configure", "--conduit", "/x/c.so"});
    EXPECT_TRUE(options.Configure);
    EXPECT_EQ(options.ConduitFile, "/x/c.so");
    EXPECT_TRUE(ParseSyncHostOptions({"--configure"}).Configure);
    EXPECT_FALSE(ParseSyncHostOptions({"hh"}).Configure);
    EXPECT_THROW(ParseSyncHostOptions({"--configure", "hh"}), std::invalid_argument);
    EXPECT_THROW(ParseSyncHostOptions({"--configure", "--type", "send"}), std::invalid_argument);
}

TEST(SyncActionRules, AChoiceForTheNextSyncIsUsedOnce)
{
    // The default gives permanent and next type the same value with choice kind 1, here {6, 6, 1}.
    const TSyncAction start = DefaultSyncAction(6);
    EXPECT_EQ(start, (TSyncAction {6, 6, 1}));
    EXPECT_EQ(TypeOfNextSync(start), 6);

    // Kind 1 is a choice for good: both types become 3, and a sync leaves the action as it is.
    const TSyncAction forGood = AfterChoice(start, 3, 1);
    EXPECT_EQ(forGood, (TSyncAction {3, 3, 1}));
    EXPECT_EQ(AfterSync(forGood), forGood);

    // Kind 2 changes only the next type: {3, 2, 2} syncs with 2 once, then falls back to 3 and
    // kind 1.
    const TSyncAction once = AfterChoice(forGood, 2, 2);
    EXPECT_EQ(once, (TSyncAction {3, 2, 2}));
    EXPECT_EQ(TypeOfNextSync(once), 2);
    const TSyncAction afterwards = AfterSync(once);
    EXPECT_EQ(TypeOfNextSync(afterwards), 3);
    EXPECT_EQ(afterwards.ChoiceKind, 1);
}

// Without the display variables there is no desktop session, so --configure must exit with 2, say
// why on stderr and write no settings file. XDG_CONFIG_HOME points into the temporary root, so any
// settings file would land there.
TEST(SyncActionConfigure, WithoutADesktopSessionTheWindowIsNotShown)
{
    TempDir root;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(root.File("config")));
    process.setProcessEnvironment(env);
    process.start(VEXASYNC_PROGRAM, {"--configure"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_NE(process.readAllStandardError().toStdString().find("the configuration window needs a desktop session"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(root.File("config/VEXA/vexasync.conf")));
}

namespace {

// The outcome of one vexasync run: its exit code and both output streams.
struct TRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

class StoredSyncAction : public ::testing::Test {
protected:
    // Creates the config, handheld and target folders, and a CreatorValues.conf whose TargetDir is
    // the temporary target, so vexasync finds the ToPalm() folder there.
    void SetUp() override
    {
        fs::create_directories(root.File("config/VEXA"));
        fs::create_directories(root.File("handheld"));
        fs::create_directories(ToPalm());
        fs::create_directories(root.File("target/From Palm"));
        std::ofstream(root.File("config/VEXA/CreatorValues.conf")) << "[VEXA]\nTargetDir=" << root.File("target")
                                                                    << "\n";
    }

    std::string ToPalm() const { return root.File("target/To Palm"); }

    // Writes the stored action in the form vexasync reads: PermanentType, NextSyncType and
    // ChoiceKind in the [VEXA] group.
    void StoreAction(int permanent, int next, int kind)
    {
        std::ofstream(root.File("config/VEXA/vexasync.conf"))
            << "[VEXA]\nPermanentType=" << permanent << "\nNextSyncType=" << next << "\nChoiceKind=" << kind << "\n";
    }

    // The builder's bytes are resized to 600, padded with zeros or cut as needed, so the file
    // keeps the builder's header.
    void PutUpdateFile(const std::string& name)
    {
        std::vector<uint8_t> bytes = updatetest::UpdateFile {}.Bytes();
        bytes.resize(600);
        std::ofstream out(ToPalm() + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Runs vexasync without --type, so the stored action decides. HOME, config and state all point
    // into the temporary root, and the offscreen platform needs no display.
    TRun Sync()
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(root.File("home")));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(root.File("config")));
        env.insert("XDG_STATE_HOME", QString::fromStdString(root.File("state")));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(VEXASYNC_PROGRAM, {"--log", QString::fromStdString(root.File("sync.log")),
                                         QString::fromStdString(root.File("handheld"))});
        // An EXPECT rather than an ASSERT, so a run that times out is recorded and its output is
        // still gathered.
        EXPECT_TRUE(process.waitForFinished(60000));
        TRun run;
        // A crash or kill gives Exit -1, so it can never pass as an exit code.
        run.Exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.Out = process.readAllStandardOutput().toStdString();
        run.Err = process.readAllStandardError().toStdString();
        return run;
    }

    TempDir root;
};

} // namespace

TEST_F(StoredSyncAction, ANextSyncOnlyChoiceIsUsedOnceThenThePermanentType)
{
    // Permanent 3, next 6 and kind 2. The first sync does nothing and leaves first.ido in place.
    // The next one uses 3, which sends the file and renames it to .sent, and the third still uses
    // 3 for a new file.
    StoreAction(3, 6, 2);
    PutUpdateFile("first.ido");

    TRun run = Sync();
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Out.find("Sync type: nothing\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("VEXAdevelop - sync configured to Do Nothing"), std::string::npos) << run.Out;
    EXPECT_TRUE(fs::exists(ToPalm() + "/first.ido"));

    run = Sync();
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Out.find("Sync type: send\n"), std::string::npos) << run.Out;
    EXPECT_TRUE(fs::exists(ToPalm() + "/first.ido.sent"));

    PutUpdateFile("second.ido");
    run = Sync();
    EXPECT_NE(run.Out.find("Sync type: send\n"), std::string::npos) << run.Out;
    EXPECT_TRUE(fs::exists(ToPalm() + "/second.ido.sent"));
}

TEST_F(StoredSyncAction, APermanentChoiceHoldsForEverySync)
{
    // With kind 1 the stored next type 3 is ignored: both syncs do nothing and the file stays.
    StoreAction(6, 3, 1);
    PutUpdateFile("kept.ido");
    for (int i = 0; i < 2; ++i) {
        const TRun run = Sync();
        EXPECT_NE(run.Out.find("Sync type: nothing\n"), std::string::npos) << run.Out;
    }
    EXPECT_TRUE(fs::exists(ToPalm() + "/kept.ido"));
}
