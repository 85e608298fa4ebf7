// The sync driver in this process: what its progress display shows, the abort
// button, and the creator values it reads.

#include "TempDir.h"
#include "UpdateFileBuilder.h"

#include "conduit/ConduitIdentity.h"
#include "conduit/Synchronizer.h"
#include "platform/handheld/CreatorValues.h"
#include "platform/handheld/HotSyncLog.h"
#include "platform/handheld/SyncManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace vexa;
namespace fs = std::filesystem;

namespace {

// The creator values of this test program live in a private folder; it is set
// before anything reads the configuration.
struct TPrivateConfiguration {
    // Runs during static initialisation, before any test reads the creator values, so they go to a
    // temporary folder.
    TPrivateConfiguration() { ::setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1); }
    TempDir folder;
};
TPrivateConfiguration PrivateConfiguration;

// The sync's progress display, forwarding to one that outlives the sync.
class TProbeProgress : public TCommProgress {
public:
    // The sync builds and destroys its own progress object; forwarding to probe keeps the caption,
    // counts and messages readable after Perform returns.
    TProbeProgress(THeadlessCommProgress& probe, std::function<void()> onStep) : probe_(probe), onStep_(std::move(onStep))
    {
    }
    void SetOperation(const std::string& caption, bool sending) override { probe_.SetOperation(caption, sending); }
    void SetMessage(const std::string& text) override { probe_.SetMessage(text); }
    void ResetProgress() override { probe_.ResetProgress(); }
    void SetProgressMax(int max) override { probe_.SetProgressMax(max); }
    // onStep runs after every step, which lets a test act while records are being written.
    void StepProgress(int steps) override
    {
        probe_.StepProgress(steps);
        if (onStep_)
            onStep_();
    }
    bool Aborted() const override { return probe_.Aborted(); }

private:
    THeadlessCommProgress& probe_;
    std::function<void()> onStep_;
};

// The builder's bytes are cut or padded to 266, then padded with zero bytes up to size.
std::vector<uint8_t> UpdateFileOfSize(size_t size)
{
    std::vector<uint8_t> bytes = updatetest::UpdateFile {}.Bytes();
    bytes.resize(266);
    bytes.resize(size);
    return bytes;
}

class SynchronizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creates the To Palm and From Palm folders in target and stores target as the creator's
        // target folder before any sync runs.
        fs::create_directories(ToPalm());
        fs::create_directories(target.File("From Palm"));
        ASSERT_EQ(CmSetCreatorValueString(ConduitCreator, TargetDirValue, target.Path()), 0);
        SetSyncLogFile(log.File("sync.log"));
        ASSERT_EQ(HhAttachFolder(handheld.Path()), 0);
        // Every message is recorded, and the one equal to abortAt sets the probe's abort flag.
        probe.OnMessage = [this](const std::string& text) {
            messages.push_back(text);
            if (text == abortAt)
                probe.Abort();
        };
    }
    void TearDown() override
    {
        HhDetachFolder();
        SetSyncLogFile("");
    }

    std::string ToPalm() const { return target.File("To Palm"); }

    void WriteFile(const std::string& name, size_t size)
    {
        const std::vector<uint8_t> bytes = UpdateFileOfSize(size);
        std::ofstream(ToPalm() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Only SyncType is set in the properties; the format flags the sync read are kept for the
    // test.
    int32_t Perform(int32_t type = eFast)
    {
        TSyncProperties properties {};
        properties.SyncType = type;
        TSynchronizer sync(properties, [this] { return std::make_unique<TProbeProgress>(probe, onStep); });
        const int32_t result = sync.Perform();
        formatFlags = sync.FormatFlags();
        return result;
    }

    std::string LogText() const
    {
        std::ifstream in(log.File("sync.log"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempDir handheld;
    TempDir target;
    TempDir log;
    THeadlessCommProgress probe;
    std::vector<std::string> messages;
    std::string abortAt;
    std::function<void()> onStep;
    uint32_t formatFlags = 0;
};

bool Has(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

} // namespace

TEST_F(SynchronizerTest, ProgressNamesTheFileAndStepsOncePerRecord)
{
    WriteFile("update.ido", 130000);
    EXPECT_EQ(Perform(), 0);
    EXPECT_TRUE(Has(messages, "Initializing"));
    EXPECT_TRUE(Has(messages, "Sending applications"));
    EXPECT_TRUE(Has(messages, "Sending update.ido"));
    // Three records means three steps: Max and Position are both 3 when the file has been sent.
    EXPECT_EQ(probe.Caption(), "Sending omKT...");
    EXPECT_TRUE(probe.Sending());
    EXPECT_EQ(probe.Max(), 3);
    EXPECT_EQ(probe.Position(), 3);
}

TEST_F(SynchronizerTest, AbortFailsTheRunningFileDeletesItsDatabaseAndSendsNoMore)
{
    WriteFile("a.ido", 200000);
    WriteFile("b.ido", 1000);
    abortAt = "Sending a.ido";
    // The abort fails the running file: the sync returns -1, its database is gone from the
    // handheld folder, and b.ido is never started.
    EXPECT_EQ(Perform(), -1);
    EXPECT_NE(LogText().find("22\t  -a.ido: Transmission aborted \n"), std::string::npos) << LogText();
    EXPECT_TRUE(fs::is_empty(handheld.Path()));
    EXPECT_TRUE(fs::exists(ToPalm() + "/a.ido"));
    EXPECT_TRUE(fs::exists(ToPalm() + "/b.ido"));
    EXPECT_FALSE(Has(messages, "Sending b.ido"));
}

TEST_F(SynchronizerTest, AFileIsMarkedSentOnlyAfterItsDatabaseClosedWithoutError)
{
    WriteFile("update.ido", 1000);
    // While the database is written, something takes its file name: the close fails.
    onStep = [this] { fs::create_directories(handheld.File("VEXAomKT 0.pdb")); };
    EXPECT_EQ(Perform(), 0x4807);
    EXPECT_NE(LogText().find("22\t  -update.ido: failed close db:  00004807\n"), std::string::npos) << LogText();
    EXPECT_EQ(LogText().find("Syncronized -> handheld"), std::string::npos) << LogText();
    EXPECT_TRUE(fs::exists(ToPalm() + "/update.ido"));
    // The file is not renamed to .sent, and the log has no synchronized line.
    EXPECT_FALSE(fs::exists(ToPalm() + "/update.ido.sent"));
    // Only what took the name is left: no temporary file, no database.
    EXPECT_EQ(std::distance(fs::directory_iterator(handheld.Path()), fs::directory_iterator()), 1);
}

TEST_F(SynchronizerTest, StoredFormatFlagsOf0ReadAs1)
{
    // The -1 case stores nothing and runs first; stored 0 and 1 both read as 1, and any other
    // value reads unchanged.
    const std::pair<int64_t, uint32_t> cases[] = {{-1, 1}, {0, 1}, {1, 1}, {0x29, 0x29}, {0x33, 0x33}};
    for (const auto& [stored, read] : cases) {
        if (stored >= 0) {
            ASSERT_EQ(CmSetCreatorValueDword(ConduitCreator, FormatFlagsValue, static_cast<uint32_t>(stored)), 0);
        }
        EXPECT_EQ(Perform(eHHtoPC), 0);
        EXPECT_EQ(formatFlags, read) << stored;
    }
}

TEST_F(SynchronizerTest, DoNothingAndUnknownTypesTouchNothing)
{
    WriteFile("update.ido", 1000);
    EXPECT_EQ(Perform(eDoNothing), 0);
    // Type 8 and type -1 return 4371, and neither shows a message, touches the file or writes to
    // the log.
    EXPECT_EQ(Perform(8), 4371);
    EXPECT_EQ(Perform(-1), 4371);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(fs::exists(ToPalm() + "/update.ido"));
    EXPECT_TRUE(LogText().empty());
}
