// The sync-manager calls over a handheld folder: databases by the names in
// their headers, created ones saved at their close, records read and written,
// the manager's result codes, files that are no database left alone, and one
// sync at a time per folder.

#include "TempDir.h"

#include "platform/handheld/FourCharCode.h"
#include "platform/handheld/HandheldErrors.h"
#include "platform/handheld/HotSyncLog.h"
#include "platform/handheld/PdbDatabase.h"
#include "platform/handheld/SyncManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

using namespace vexa;

namespace {

// Each test gets a fresh folder that is attached in SetUp and a separate folder for the sync log.
// TearDown detaches the folder and sets the log file back to an empty name, so no state carries
// into the next test.
class SyncManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log file is set before anything else, so every entry the test triggers lands in
        // sync.log, which the log checks later read.
        SetSyncLogFile(log.File("sync.log"));
        ASSERT_EQ(HhAttachFolder(folder.Path()), HhOk);
    }
    void TearDown() override
    {
        HhDetachFolder();
        SetSyncLogFile("");
    }

    // Name is zero-initialised and strncpy copies at most size-1 bytes, so the name always ends in
    // a zero. The handle returned is the one SyncCreateDB fills in.
    uint8_t Create(const char* name, uint16_t version = 1)
    {
        TCreateDB create {};
        create.Creator = FourCharCode("VEXA");
        create.Type = FourCharCode("DATA");
        create.Flags = dbBackup;
        create.Version = version;
        std::strncpy(create.Name, name, sizeof create.Name - 1);
        EXPECT_EQ(SyncCreateDB(create), HhOk);
        return create.FileHandle;
    }

    // RecSize and BufSize are both the byte count, and Bytes points into the by-value vector,
    // which lives until SyncWriteRec returns. With the default id 0, each call adds a record: two
    // calls give two records in the creation test.
    static int32_t Write(uint8_t handle, std::vector<uint8_t> bytes, uint32_t id = 0, uint16_t index = 0xFFFF)
    {
        TRawRecordInfo r {};
        r.FileHandle = handle;
        r.RecId = id;
        r.RecIndex = index;
        r.RecSize = static_cast<uint32_t>(bytes.size());
        r.BufSize = r.RecSize;
        r.Bytes = bytes.data();
        return SyncWriteRec(r);
    }

    static std::string ReadText(const std::string& file)
    {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempDir folder;
    TempDir log;
};

} // namespace

TEST_F(SyncManagerTest, CreatedDatabaseIsWrittenAtItsCloseUnderItsName)
{
    const uint8_t h = Create("VEXAomKT 0");
    ASSERT_EQ(Write(h, {1, 2, 3}), HhOk);
    ASSERT_EQ(Write(h, {}), HhOk);
    // Nothing reaches the folder before the close.
    EXPECT_TRUE(folder.Entries().empty());
    // Records exist only in memory until the close, which writes the file named after the database
    // with a .pdb ending.
    ASSERT_EQ(SyncCloseDB(h), HhOk);
    EXPECT_EQ(folder.Entries(), std::vector<std::string> {"VEXAomKT 0.pdb"});

    const TPdbDatabase db = LoadPdbFile(folder.File("VEXAomKT 0.pdb"));
    EXPECT_EQ(db.Name, "VEXAomKT 0");
    EXPECT_EQ(db.Attributes, dbBackup);
    EXPECT_EQ(db.Version, 1);
    EXPECT_EQ(db.Creator, FourCharCode("VEXA"));
    ASSERT_EQ(db.Records.size(), 2u);
    EXPECT_EQ(db.Records[0].Data, (std::vector<uint8_t> {1, 2, 3}));
    EXPECT_TRUE(db.Records[1].Data.empty());
}

TEST_F(SyncManagerTest, FindCreateAndDeleteAnswerTheManagersCodes)
{
    // A null entry pointer is accepted when only the result code is wanted.
    EXPECT_EQ(SyncFindDbByName(0, "VEXAapp50", nullptr), HhErrNotFound);
    const uint8_t h = Create("VEXAapp50", 2);
    // An open new database is found already, and a second one of the name refused.
    EXPECT_EQ(SyncFindDbByName(0, "VEXAapp50", nullptr), HhOk);
    TCreateDB again {};
    std::strcpy(again.Name, "VEXAapp50");
    // again carries only the name. Creating it is refused with HhErrExists both while the first
    // database is open and after it is closed.
    EXPECT_EQ(SyncCreateDB(again), HhErrExists);
    // An open database cannot be deleted; after the close, deletion removes its file.
    EXPECT_EQ(SyncDeleteDB("VEXAapp50", 0), HhErrDatabaseOpen);
    ASSERT_EQ(SyncCloseDB(h), HhOk);
    EXPECT_EQ(SyncCreateDB(again), HhErrExists);
    TDbListEntry found {};
    ASSERT_EQ(SyncFindDbByName(0, "VEXAapp50", &found), HhOk);
    EXPECT_STREQ(found.Name, "VEXAapp50");
    EXPECT_EQ(found.Version, 2);
    EXPECT_EQ(SyncDeleteDB("VEXAapp50", 0), HhOk);
    EXPECT_TRUE(folder.Entries().empty());
    EXPECT_EQ(SyncDeleteDB("VEXAapp50", 0), HhErrNotFound);
    EXPECT_EQ(SyncFindDbByName(0, "VEXAapp50", nullptr), HhErrNotFound);
}

TEST_F(SyncManagerTest, DatabasesAreFoundByTheNameInTheirHeaderNotByTheFileName)
{
    TPdbDatabase db;
    db.Name = "VEXAapp handheld";
    db.Creator = FourCharCode("VEXA");
    db.Records.resize(2);
    db.Records[1].Data = {4, 5, 6, 7};
    // The file name differs from the database name and has an upper-case extension, yet the
    // database is found by the name in its header.
    SavePdbFile(folder.File("anything.PDB"), db);
    HhDetachFolder();
    ASSERT_EQ(HhAttachFolder(folder.Path()), HhOk);

    uint8_t h = 0;
    ASSERT_EQ(SyncOpenDB("VEXAapp handheld", 0, h, eDbRead | eDbWrite | eDbExclusive), HhOk);
    // "anything", the file's stem, is no database name.
    EXPECT_EQ(SyncOpenDB("anything", 0, h, eDbRead), HhErrNotFound);
    uint16_t count = 0;
    ASSERT_EQ(SyncGetDBRecordCount(h, count), HhOk);
    EXPECT_EQ(count, 2);
    // A buffer too small gets what fits and learns the record's size.
    uint8_t buffer[2] = {};
    TRawRecordInfo r {};
    r.FileHandle = h;
    r.RecIndex = 1;
    r.BufSize = sizeof buffer;
    r.Bytes = buffer;
    ASSERT_EQ(SyncReadRecordByIndex(r), HhOk);
    EXPECT_EQ(r.RecSize, 4u);
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(buffer[1], 5);
    r.RecIndex = 2;
    // Index 2 is past the last of the two records.
    EXPECT_EQ(SyncReadRecordByIndex(r), HhErrNoRecord);
    ASSERT_EQ(SyncCloseDB(h), HhOk);
    // A handle is invalid once closed, so a second close is refused.
    EXPECT_EQ(SyncCloseDB(h), HhErrBadHandle);
}

TEST_F(SyncManagerTest, RewritingARecordKeepsItsIdAndSavesAtClose)
{
    TPdbDatabase db;
    db.Name = "VEXAapp 1";
    db.Records.resize(2);
    db.Records[0].UniqueId = 10;
    db.Records[0].Data = {1};
    db.Records[1].UniqueId = 11;
    SavePdbFile(folder.File("app.pdb"), db);
    HhDetachFolder();
    ASSERT_EQ(HhAttachFolder(folder.Path()), HhOk);

    uint8_t h = 0;
    ASSERT_EQ(SyncOpenDB("VEXAapp 1", 0, h, eDbRead | eDbWrite), HhOk);
    // Id 10 exists and is rewritten in place. Id 77 matches no record. 65001 bytes is one past
    // MaxRecordSize, so only the first write reaches the file.
    EXPECT_EQ(Write(h, {9, 9}, 10), HhOk);
    EXPECT_EQ(Write(h, {1}, 77), HhErrNoRecord);
    EXPECT_EQ(Write(h, std::vector<uint8_t>(MaxRecordSize + 1)), HhErrRecordTooLarge);
    ASSERT_EQ(SyncCloseDB(h), HhOk);
    const TPdbDatabase back = LoadPdbFile(folder.File("app.pdb"));
    ASSERT_EQ(back.Records.size(), 2u);
    EXPECT_EQ(back.Records[0].UniqueId, 10u);
    EXPECT_EQ(back.Records[0].Data, (std::vector<uint8_t> {9, 9}));
}

TEST_F(SyncManagerTest, NamesThatCannotBeFileNamesAreRefused)
{
    // The empty name, the dot names and names holding a slash cannot be plain file names inside
    // the folder, so none of them creates a file.
    for (const char* name : {"", ".", "..", "../outside", "a/b"}) {
        TCreateDB create {};
        std::strcpy(create.Name, name);
        EXPECT_EQ(SyncCreateDB(create), HhErrBadName) << name;
    }
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(SyncManagerTest, AFileOfTheNameThatHoldsAnotherDatabaseIsNotReplaced)
{
    // The .pdb file of that name holds no database, so creation gets HhErrNameTaken, unlike
    // HhErrExists for a real database, and the file's text stays unchanged.
    std::ofstream(folder.File("VEXAomKT 0.pdb")) << "not a database";
    HhDetachFolder();
    ASSERT_EQ(HhAttachFolder(folder.Path()), HhOk);
    TCreateDB create {};
    std::strcpy(create.Name, "VEXAomKT 0");
    EXPECT_EQ(SyncCreateDB(create), HhErrNameTaken);
    EXPECT_EQ(ReadText(folder.File("VEXAomKT 0.pdb")), "not a database");
}

TEST_F(SyncManagerTest, FilesThatAreNoDatabaseAreLoggedAndLeftAlone)
{
    std::ofstream(folder.File("broken.pdb")) << "short";
    TPdbDatabase mine;
    mine.Name = "VEXAapp 2";
    mine.Creator = FourCharCode("VEXA");
    SavePdbFile(folder.File("mine.pdb"), mine);
    TPdbDatabase other;
    other.Name = "Memo";
    other.Creator = FourCharCode("memo");
    SavePdbFile(folder.File("other.pdb"), other);
    std::ofstream(folder.File("notes.txt")) << "ignored";

    // Listing by creator gives only "VEXAapp 2", and creator 0 gives both valid databases. The
    // short .pdb file and the .txt file are in neither list; the short file is left as it was and
    // logged with code 22 and the reader's message.
    const std::vector<TDbListEntry> list = HhListDatabases(FourCharCode("VEXA"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].Name, "VEXAapp 2");
    EXPECT_EQ(HhListDatabases(0).size(), 2u);
    EXPECT_EQ(ReadText(folder.File("broken.pdb")), "short");
    const std::string logText = ReadText(log.File("sync.log"));
    EXPECT_NE(logText.find("22\t- File left alone: " + folder.File("broken.pdb")
                           + ": Not a handheld database: the file is shorter than a database header\n"),
              std::string::npos)
        << logText;
}

TEST_F(SyncManagerTest, AFolderInUseIsRefusedAndRegistrationNeedsAFolder)
{
    // With no folder attached, a conduit cannot be registered.
    HhDetachFolder();
    uint32_t handle = 0;
    EXPECT_EQ(SyncRegisterConduit(handle), HhErrNoFolder);
    // Another sync holds the folder.
    const int fd = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
    // An exclusive non-blocking flock on the directory stands for another sync holding the folder.
    // Attaching is refused while the lock is held, and closing the descriptor releases it.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(HhAttachFolder(folder.Path()), HhErrFolderInUse);
    ::close(fd);
    ASSERT_EQ(HhAttachFolder(folder.Path()), HhOk);
    ASSERT_EQ(SyncRegisterConduit(handle), HhOk);
    // Only one registration is held at a time, and it can be unregistered only once.
    uint32_t second = 0;
    EXPECT_EQ(SyncRegisterConduit(second), HhErrAlreadyRegistered);
    EXPECT_EQ(SyncUnRegisterConduit(handle), HhOk);
    EXPECT_EQ(SyncUnRegisterConduit(handle), HhErrNotRegistered);
    EXPECT_EQ(HhAttachFolder(folder.File("missing")), HhErrFolderMissing);
}

TEST_F(SyncManagerTest, LogEntriesKeepTheirActivity)
{
    // Each entry is written in call order as its code, a tab, its text and a newline, including
    // code -1. With true as the last argument, more text follows the given text, and only its
    // first two characters are checked here.
    LogAddEntry("- Directory not found: x", 22, false);
    LogAddEntry("plain", -1, false);
    LogAddEntry("VEXAdevelop started ", 19, true);
    const std::string text = ReadText(log.File("sync.log"));
    EXPECT_EQ(text.rfind("22\t- Directory not found: x\n-1\tplain\n19\tVEXAdevelop started 20", 0), 0u) << text;
}
