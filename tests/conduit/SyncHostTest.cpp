// vexasync as a user runs it: a process on temporary home, configuration and
// handheld folders (offscreen), with update files waiting in "To Palm".

#include "FileWithMode.h"
#include "TempDir.h"
#include "UpdateFileBuilder.h"

#include "model/AppCodeCipher.h"
#include "model/ApplInfo.h"
#include "model/CodeTransform.h"
#include "model/ModuleTypes.h"
#include "platform/handheld/FourCharCode.h"
#include "platform/handheld/PdbDatabase.h"
#include "platform/handheld/SyncManager.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexa;
namespace fs = std::filesystem;

namespace {

// Reads the whole file; for a file that cannot be opened, the stream yields nothing and the vector
// is empty.
std::vector<uint8_t> ReadBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An update file of the given size: a valid header, then a pattern.
std::vector<uint8_t> UpdateFileOfSize(size_t size)
{
    // The first resize keeps only the 266-byte header and pads with zeros if the builder gave
    // fewer bytes. The second sets the length. Bytes from 266 on get (i*31+7) mod 256, so byte 266
    // is 8253 mod 256 = 61. Below 266 the loop does not run and the header is cut.
    std::vector<uint8_t> bytes = updatetest::UpdateFile {}.Bytes();
    bytes.resize(266);
    bytes.resize(size);
    for (size_t i = 266; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + 7);
    return bytes;
}

// The notice stands in the log, and what it says about the file is not said again after it.
void ExpectNoticedOnce(const std::string& log, const std::string& notice, const std::string& saying)
{
    // The second search starts past the end of the first notice, so the saying inside the notice
    // itself does not count as a repeat.
    const size_t first = log.find(notice);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(saying, first + notice.size()), std::string::npos) << log;
}

struct TRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

// Each test gets a fresh temporary root holding home, config, handheld and target folders.
// CreatorValues.conf points vexasync at the target, whose ToPalm() folder holds the files to
// deliver.
class SyncHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(Config() + "/VEXA");
        fs::create_directories(Handheld());
        fs::create_directories(ToPalm());
        fs::create_directories(Target() + "/From Palm");
        std::ofstream(Config() + "/VEXA/CreatorValues.conf") << "[VEXA]\nTargetDir=" << Target() << "\n";
    }

    // Every path lies under the temporary root, and ToPalm() sits inside Target(), where the
    // stored TargetDir leads.
    std::string Home() const { return root.File("home"); }
    std::string Config() const { return root.File("config"); }
    std::string Handheld() const { return root.File("handheld"); }
    std::string Target() const { return root.File("target"); }
    std::string ToPalm() const { return Target() + "/To Palm"; }
    std::string LogFile() const { return root.File("sync.log"); }

    // Starts vexasync with --log first unless withLogOption is false, then args, then the handheld
    // folder unless withFolder is false. editEnvironment runs last, so a test can remove or
    // replace any variable set here.
    TRun Run(std::vector<std::string> args, bool withFolder = true,
             const std::function<void(QProcessEnvironment&)>& editEnvironment = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(Home()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(Config()));
        env.insert("XDG_STATE_HOME", QString::fromStdString(root.File("state")));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (editEnvironment)
            editEnvironment(env);
        process.setProcessEnvironment(env);
        QStringList arguments;
        if (withLogOption)
            arguments << "--log" << QString::fromStdString(LogFile());
        for (const std::string& arg : args)
            arguments << QString::fromStdString(arg);
        if (withFolder)
            arguments << QString::fromStdString(Handheld());
        process.start(VEXASYNC_PROGRAM, arguments);
        // A timeout is recorded as a failure, and the output gathered so far is still returned.
        EXPECT_TRUE(process.waitForFinished(runTimeoutMs)) << "vexasync did not end";
        TRun run;
        run.Exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.Out = process.readAllStandardOutput().toStdString();
        run.Err = process.readAllStandardError().toStdString();
        return run;
    }

    // Reads the log whole; a log that was never written gives an empty string.
    std::string LogText() const
    {
        std::ifstream in(LogFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The text must end a line, though it may be the tail of a longer one.
    bool LogHas(const std::string& line) const { return LogText().find(line + "\n") != std::string::npos; }

    std::string AppCodesFile() const { return Config() + "/VEXA/AppCodes.ini"; }

    // An application in "To Palm" that only the given code opens.
    void SaveCraneProtectedBy(const std::string& code) const
    {
        // The crane holds one module, mtHVQ << 8, and a code transform made from the code, so only
        // that code opens it when it is synced.
        TApplInfo crane;
        crane.AddModule(TModuleId(mtHVQ << 8));
        crane.CodeTransform = MakeCodeTransform(code);
        crane.SaveToFile(ToPalm() + "/crane.idt");
    }

    TempDir root;
    // Tests clear withLogOption to see where the log goes without --log, and lower runTimeoutMs
    // where a hang must fail sooner.
    bool withLogOption = true;
    int runTimeoutMs = 60000;
};

} // namespace

TEST_F(SyncHostTest, DoNothingLogsItsLineAndSucceeds)
{
    // Type 6 writes exactly one log line, tagged -1 with a tab before its text, exits 0 and leaves
    // the update file where it is.
    WriteBytes(ToPalm() + "/update.ido", UpdateFileOfSize(1000));
    const TRun run = Run({"--type", "6"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Out.find("VEXAdevelop - sync configured to Do Nothing"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Result: 0 "), std::string::npos) << run.Out;
    EXPECT_EQ(LogText(), "-1\tVEXAdevelop - sync configured to Do Nothing\n");
    EXPECT_TRUE(fs::exists(ToPalm() + "/update.ido"));
}

TEST_F(SyncHostTest, WithoutATypeTheConduitsDefaultActionDoesNothing)
{
    // With neither --type nor a stored action, the plug-in reports default action 6 and follows
    // it.
    const TRun run = Run({});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Out.find("Conduit: VEXAdevelop, version 1.01, default action 6"), std::string::npos) << run.Out;
    EXPECT_TRUE(LogHas("-1\tVEXAdevelop - sync configured to Do Nothing"));
}

TEST_F(SyncHostTest, UnknownTypeFailsWith4371)
{
    // An unknown type exits 1 and reports 4371, which the output also shows as hex 00001113. The
    // log starts with a line tagged 19 and later holds one tagged 21.
    const TRun run = Run({"--type", "8"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Out.find("Progress: VEXAdevelop\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Progress: Done\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Result: 4371 (00001113)"), std::string::npos) << run.Out;
    EXPECT_EQ(LogText().rfind("19\tVEXAdevelop started ", 0), 0u) << LogText();
    EXPECT_TRUE(LogHas("21\tVEXAdevelop"));
}

TEST_F(SyncHostTest, UpdateFileBecomesTheSystemSoftwareDatabaseInRecordsOf65000Bytes)
{
    // 130000 bytes split into the 266-byte header, one full record of 65000 and the rest: 130000 −
    // 266 − 65000 = 64734.
    const std::vector<uint8_t> file = UpdateFileOfSize(130000);
    WriteBytes(ToPalm() + "/update.ido", file);
    const TRun run = Run({"--type", "sync"});
    EXPECT_EQ(run.Exit, 0) << run.Out << run.Err;

    const TPdbDatabase db = LoadPdbFile(Handheld() + "/VEXAomKT 0.pdb");
    EXPECT_EQ(db.Name, "VEXAomKT 0");
    EXPECT_EQ(db.Attributes, 0x08);
    EXPECT_EQ(db.Version, 1);
    EXPECT_EQ(db.Creator, FourCharCode("VEXA"));
    EXPECT_EQ(db.Type, FourCharCode("DATA"));
    ASSERT_EQ(db.Records.size(), 3u);
    EXPECT_EQ(db.Records[0].Data.size(), 266u);
    EXPECT_EQ(db.Records[1].Data.size(), 65000u);
    EXPECT_EQ(db.Records[2].Data.size(), 64734u);
    std::vector<uint8_t> joined;
    for (const TPdbRecord& r : db.Records) {
        EXPECT_EQ(r.Attributes, 0);
        joined.insert(joined.end(), r.Data.begin(), r.Data.end());
    }
    // Joined in order, the records give back the file byte for byte.
    EXPECT_EQ(joined, file);

    // A delivered file is renamed with .sent appended and keeps its content.
    EXPECT_FALSE(fs::exists(ToPalm() + "/update.ido"));
    EXPECT_EQ(ReadBytes(ToPalm() + "/update.ido.sent"), file);
    EXPECT_TRUE(LogHas("-1\t- Syncronized -> handheld: update.ido"));
    EXPECT_TRUE(LogHas("20\tVEXAdevelop"));
    EXPECT_NE(run.Out.find("- Syncronized -> handheld: update.ido"), std::string::npos);
}

TEST_F(SyncHostTest, AWholeNumberOfChunksEndsWithAnEmptyRecord)
{
    // 65266 = 266 + 65000 fills exactly one data record, and a third, empty record still follows
    // it.
    WriteBytes(ToPalm() + "/update.ido", UpdateFileOfSize(65266));
    EXPECT_EQ(Run({"--type", "send"}).Exit, 0);
    const TPdbDatabase db = LoadPdbFile(Handheld() + "/VEXAomKT 0.pdb");
    ASSERT_EQ(db.Records.size(), 3u);
    EXPECT_EQ(db.Records[0].Data.size(), 266u);
    EXPECT_EQ(db.Records[1].Data.size(), 65000u);
    EXPECT_TRUE(db.Records[2].Data.empty());
}

TEST_F(SyncHostTest, UpdateFilesGoInNameOrderWhateverTheLetterCase)
{
    // Names sort without regard to case, so A.IDO takes database 0 (400 − 266 = 134 bytes in
    // record 1) and b.ido database 1. c.idt.ido.txt does not end in .ido and is neither sent nor
    // renamed.
    WriteBytes(ToPalm() + "/b.ido", UpdateFileOfSize(300));
    WriteBytes(ToPalm() + "/A.IDO", UpdateFileOfSize(400));
    WriteBytes(ToPalm() + "/c.idt.ido.txt", UpdateFileOfSize(400));
    EXPECT_EQ(Run({"--type", "sync"}).Exit, 0);
    EXPECT_EQ(LoadPdbFile(Handheld() + "/VEXAomKT 0.pdb").Records[1].Data.size(), 400u - 266u);
    EXPECT_EQ(LoadPdbFile(Handheld() + "/VEXAomKT 1.pdb").Records[1].Data.size(), 300u - 266u);
    EXPECT_FALSE(fs::exists(Handheld() + "/VEXAomKT 2.pdb"));
    EXPECT_TRUE(fs::exists(ToPalm() + "/A.IDO.sent"));
    EXPECT_TRUE(fs::exists(ToPalm() + "/b.ido.sent"));
    EXPECT_TRUE(fs::exists(ToPalm() + "/c.idt.ido.txt"));
}

TEST_F(SyncHostTest, OnlyTheSendingTypesDeliver)
{
    // Types 2 and 5 must leave the file in place, and every other type listed must deliver it.
    const std::pair<int, bool> types[] = {{0, true}, {1, true}, {2, false}, {3, true},
                                          {4, true}, {5, false}, {7, true}};
    for (const auto& [type, sends] : types) {
        // The handheld folder and the .sent file are reset before each run, so every type starts
        // from the same state.
        fs::remove_all(Handheld());
        fs::create_directories(Handheld());
        fs::remove(ToPalm() + "/update.ido.sent");
        WriteBytes(ToPalm() + "/update.ido", UpdateFileOfSize(500));
        const TRun run = Run({"--type", std::to_string(type)});
        EXPECT_EQ(run.Exit, 0) << type << run.Out;
        EXPECT_EQ(fs::exists(Handheld() + "/VEXAomKT 0.pdb"), sends) << type;
        EXPECT_EQ(fs::exists(ToPalm() + "/update.ido"), !sends) << type;
    }
}

TEST_F(SyncHostTest, AllSixSystemSoftwareDatabasesTakenTouchesNoneAndKeepsTheFile)
{
    // Databases 0 to 5 exist, so the update file finds no free number. The run exits 1 and logs
    // the tagged line; every database, the folder's count of files and the update file stay as
    // they were.
    std::vector<std::vector<uint8_t>> before;
    for (int n = 0; n < 6; ++n) {
        TPdbDatabase db;
        db.Name = "VEXAomKT " + std::to_string(n);
        db.Creator = FourCharCode("VEXA");
        db.Type = FourCharCode("DATA");
        db.Records.resize(1);
        db.Records[0].Data.assign(10, static_cast<uint8_t>(n));
        SavePdbFile(Handheld() + "/" + db.Name + ".pdb", db);
        before.push_back(ReadBytes(Handheld() + "/" + db.Name + ".pdb"));
    }
    WriteBytes(ToPalm() + "/update.ido", UpdateFileOfSize(1000));
    const TRun run = Run({"--type", "sync"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(LogHas("22\t  -update.ido: Too many omKTs on handheld:  0000400B")) << LogText();
    EXPECT_TRUE(LogHas("21\tVEXAdevelop"));
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(ReadBytes(Handheld() + "/VEXAomKT " + std::to_string(n) + ".pdb"), before[n]) << n;
    EXPECT_EQ(fs::directory_iterator(Handheld())->path().extension(), ".pdb");
    EXPECT_EQ(std::distance(fs::directory_iterator(Handheld()), fs::directory_iterator()), 6);
    EXPECT_TRUE(fs::exists(ToPalm() + "/update.ido"));
    EXPECT_FALSE(fs::exists(ToPalm() + "/update.ido.sent"));
}

TEST_F(SyncHostTest, ABadUpdateFileHeaderIsLoggedAndMakesNoDatabase)
{
    // Format 1 makes the builder's header one vexasync refuses as too old, so nothing reaches the
    // handheld and the file stays.
    updatetest::UpdateFile old;
    old.Format = 1;
    WriteBytes(ToPalm() + "/old.ido", old.Bytes());
    const TRun run = Run({"--type", "sync"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(LogHas("22\t  -old.ido: This omKT file is too old and cannot be opened. Please try again with an "
                       "updated omKT file. "))
        << LogText();
    EXPECT_TRUE(fs::is_empty(Handheld()));
    EXPECT_TRUE(fs::exists(ToPalm() + "/old.ido"));
}

TEST_F(SyncHostTest, AHeaderCutShortIsLoggedAndMakesNoDatabase)
{
    // A 265-byte file is one byte short of the 266-byte header, so reading it fails before any
    // database is made.
    std::vector<uint8_t> bytes = UpdateFileOfSize(266);
    bytes.resize(265);
    WriteBytes(ToPalm() + "/cut.ido", bytes);
    const TRun run = Run({"--type", "sync"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(LogHas("22\t  -cut.ido: Cannot read from file ")) << LogText();
    EXPECT_TRUE(fs::is_empty(Handheld()));
    EXPECT_TRUE(fs::exists(ToPalm() + "/cut.ido"));
}

TEST_F(SyncHostTest, AnOlderReadOnlySentFileIsReplaced)
{
    // A read-only .sent file left from an earlier sync does not stop the rename; the new file's
    // bytes replace it.
    WriteBytes(ToPalm() + "/update.ido.sent", {'o', 'l', 'd'});
    ::chmod((ToPalm() + "/update.ido.sent").c_str(), 0444);
    const std::vector<uint8_t> file = UpdateFileOfSize(700);
    WriteBytes(ToPalm() + "/update.ido", file);
    EXPECT_EQ(Run({"--type", "sync"}).Exit, 0);
    EXPECT_FALSE(fs::exists(ToPalm() + "/update.ido"));
    EXPECT_EQ(ReadBytes(ToPalm() + "/update.ido.sent"), file);
    EXPECT_FALSE(LogHas("-1\t* failed to rename file"));
}

TEST_F(SyncHostTest, MissingDesktopFoldersAreLoggedAndTheSyncGoesOn)
{
    // With the target gone, both missing folders are logged, each path with a trailing slash, and
    // the sync still ends with a line tagged 20.
    fs::remove_all(Target());
    const TRun run = Run({"--type", "sync"});
    EXPECT_EQ(run.Exit, 0);
    EXPECT_TRUE(LogHas("22\t- Directory not found: " + Target() + "/To Palm/")) << LogText();
    EXPECT_TRUE(LogHas("22\t- Directory not found: " + Target() + "/From Palm/"));
    EXPECT_TRUE(LogHas("20\tVEXAdevelop"));
}

TEST_F(SyncHostTest, WithoutAStoredTargetFolderTheHomeFoldersOneIsUsed)
{
    // Without CreatorValues.conf the target is "VEXA software/Applications" under HOME.
    fs::remove(Config() + "/VEXA/CreatorValues.conf");
    const std::string target = Home() + "/VEXA software/Applications";
    fs::create_directories(target + "/To Palm");
    fs::create_directories(target + "/From Palm");
    WriteBytes(target + "/To Palm/update.ido", UpdateFileOfSize(500));
    EXPECT_EQ(Run({"--type", "sync"}).Exit, 0);
    EXPECT_TRUE(fs::exists(target + "/To Palm/update.ido.sent"));
    EXPECT_TRUE(fs::exists(Handheld() + "/VEXAomKT 0.pdb"));
}

TEST_F(SyncHostTest, AFileThatIsNoDatabaseIsLoggedAndLeftAlone)
{
    // A file too short for a database header is logged and kept byte for byte. The update file is
    // still delivered, so the run does not count as having synchronised nothing.
    WriteBytes(Handheld() + "/junk.pdb", {1, 2, 3});
    WriteBytes(ToPalm() + "/update.ido", UpdateFileOfSize(500));
    const TRun run = Run({"--type", "sync"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_TRUE(LogHas("22\t- File left alone: " + Handheld()
                       + "/junk.pdb: Not a handheld database: the file is shorter than a database header"))
        << LogText();
    EXPECT_EQ(ReadBytes(Handheld() + "/junk.pdb"), (std::vector<uint8_t> {1, 2, 3}));
    // The update file went: something was synchronised.
    EXPECT_TRUE(fs::exists(Handheld() + "/VEXAomKT 0.pdb"));
    EXPECT_EQ(run.Err.find("nothing was synchronised"), std::string::npos) << run.Err;
}

TEST_F(SyncHostTest, EveryDatabaseLeftAloneAndNothingElseToDoFails)
{
    // Two unreadable database files, one with an upper-case .PDB ending, and no update file:
    // everything was left alone, so the run fails and stderr gives the count.
    WriteBytes(Handheld() + "/junk.pdb", {1, 2, 3});
    WriteBytes(Handheld() + "/cut.PDB", std::vector<uint8_t>(40, 'x'));
    const TRun run = Run({"--type", "sync"});
    EXPECT_NE(run.Exit, 0) << run.Out << run.Err;
    EXPECT_NE(run.Err.find("vexasync: nothing was synchronised: the 2 database files of the handheld folder were "
                           "left alone (see the \"File left alone\" lines)"),
              std::string::npos)
        << run.Err;
    EXPECT_TRUE(LogHas("22\t- File left alone: " + Handheld() + "/junk.pdb: Not a handheld database: the file is "
                       "shorter than a database header"))
        << LogText();
    EXPECT_EQ(ReadBytes(Handheld() + "/junk.pdb"), (std::vector<uint8_t> {1, 2, 3}));
}

TEST_F(SyncHostTest, ASyncWithNothingToDoSucceeds)
{
    // A sync with nothing to do and nothing left alone still succeeds.
    const TRun run = Run({"--type", "sync"});
    EXPECT_EQ(run.Exit, 0) << run.Out << run.Err;
    EXPECT_NE(run.Out.find("Result: 0 "), std::string::npos) << run.Out;
    EXPECT_EQ(run.Err.find("nothing was synchronised"), std::string::npos) << run.Err;
}

TEST_F(SyncHostTest, AFolderInUseIsRefused)
{
    // The test process itself holds the folder, so vexasync must exit 2 without writing a log or
    // moving the file. The hold ends right after the run, before the checks.
    ASSERT_EQ(HhAttachFolder(Handheld()), 0);
    WriteBytes(ToPalm() + "/update.ido", UpdateFileOfSize(500));
    const TRun run = Run({"--type", "sync"});
    HhDetachFolder();
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("the handheld folder " + Handheld()
                           + " cannot be synchronised: the handheld folder is in use by another sync"),
              std::string::npos)
        << run.Err;
    EXPECT_FALSE(fs::exists(LogFile()));
    EXPECT_TRUE(fs::exists(ToPalm() + "/update.ido"));
}

TEST_F(SyncHostTest, MissingPlugInEntryPointOrFolderIsNamedAndNothingTouched)
{
    WriteBytes(ToPalm() + "/update.ido", UpdateFileOfSize(500));
    // Three setup errors, each giving exit 2: a plug-in file that does not exist, a library
    // without OpenConduit, and a handheld folder that does not exist. The last is passed with
    // withFolder false, so it is the only folder. None writes the log or touches a file.
    const std::string missing = root.File("none/VEXAconduit.so");
    TRun run = Run({"--type", "sync", "--conduit", missing});
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("cannot load the plug-in " + missing), std::string::npos) << run.Err;

    run = Run({"--type", "sync", "--conduit", VEXA_HANDHELD_LIBRARY});
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find(std::string("the plug-in ") + VEXA_HANDHELD_LIBRARY + " has no entry point OpenConduit"),
              std::string::npos)
        << run.Err;

    run = Run({"--type", "sync", root.File("no handheld")}, false);
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("the handheld folder " + root.File("no handheld") + " does not exist"), std::string::npos)
        << run.Err;

    EXPECT_FALSE(fs::exists(LogFile()));
    EXPECT_TRUE(fs::exists(ToPalm() + "/update.ido"));
    EXPECT_TRUE(fs::is_empty(Handheld()));
}

TEST_F(SyncHostTest, ALogFileThatCannotBeWrittenIsReportedAndTheSyncGoesOn)
{
    // A directory at the log's path cannot be opened as the log file. The error goes to stderr and
    // the sync carries on.
    fs::create_directories(LogFile());
    WriteBytes(ToPalm() + "/update.ido", UpdateFileOfSize(500));
    const TRun run = Run({"--type", "sync"});
    EXPECT_EQ(run.Exit, 0);
    EXPECT_NE(run.Err.find("the log file " + LogFile() + " cannot be written"), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("- Syncronized -> handheld: update.ido"), std::string::npos) << run.Out;
    EXPECT_TRUE(fs::exists(ToPalm() + "/update.ido.sent"));
}

TEST_F(SyncHostTest, WithoutHomeTheLogGoesToThePrivateRuntimeFolderOrNowhere)
{
    withLogOption = false;
    QString runtimeFolder;
    // Removes HOME and both XDG folders, and puts XDG_RUNTIME_DIR back only once the test has set
    // runtimeFolder.
    const auto withoutHome = [&runtimeFolder](QProcessEnvironment& env) {
        for (const char* name : {"HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            env.remove(name);
        if (!runtimeFolder.isEmpty())
            env.insert("XDG_RUNTIME_DIR", runtimeFolder);
    };
    // The shared log under /tmp is only observed: whether it exists, and its size, must be the
    // same after the run.
    const std::string shared = "/tmp/VEXA/vexasync.log";
    std::error_code ec;
    const bool sharedExisted = fs::exists(shared, ec);
    const auto sharedSize = sharedExisted ? fs::file_size(shared, ec) : 0;

    TRun run = Run({"--type", "6"}, true, withoutHome);
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Err.find("no log file is written"), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("VEXAdevelop - sync configured to Do Nothing"), std::string::npos) << run.Out;
    EXPECT_EQ(fs::exists(shared, ec), sharedExisted);
    if (sharedExisted) {
        EXPECT_EQ(fs::file_size(shared, ec), sharedSize) << "nothing is written into a shared folder";
    }

    // A runtime folder that others can enter is no private one either.
    const std::string runtime = root.File("runtime");
    fs::create_directories(runtime);
    // owner_all plus others_exec replaces the mode with 0701, so others can enter; the folder is
    // refused and no VEXA subfolder is made.
    fs::permissions(runtime, fs::perms::owner_all | fs::perms::others_exec);
    runtimeFolder = QString::fromStdString(runtime);
    run = Run({"--type", "6"}, true, withoutHome);
    EXPECT_NE(run.Err.find("no log file is written"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(runtime + "/VEXA"));

    // Mode 0700 makes the folder private, and the log is written into its VEXA subfolder.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    run = Run({"--type", "6"}, true, withoutHome);
    EXPECT_EQ(run.Exit, 0) << run.Err;
    std::ifstream log(runtime + "/VEXA/vexasync.log");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, "-1\tVEXAdevelop - sync configured to Do Nothing");
}

TEST_F(SyncHostTest, ALogNameThatIsASymbolicLinkIsNotFollowed)
{
    // A symbolic link at the log's name must not be followed: its target keeps its four bytes, and
    // the log is reported as not writable.
    const std::string victim = root.File("victim.txt");
    WriteBytes(victim, {'k', 'e', 'e', 'p'});
    fs::create_symlink(victim, LogFile());
    const TRun run = Run({"--type", "6"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Err.find("the log file " + LogFile() + " cannot be written"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST_F(SyncHostTest, AFifoAtTheLogsNameNeverHoldsTheSync)
{
    // Without a reader the open would wait for one; with one the log would go
    // into whatever reads it. Either way the log is shown on the screen only.
    for (const bool withReader : {false, true}) {
        fs::remove_all(Handheld());
        fs::create_directories(Handheld());
        fs::remove(ToPalm() + "/update.ido.sent");
        fs::remove(LogFile());
        // The FIFO is made afresh on each pass. The reader opens it with O_NONBLOCK, so the test
        // does not wait for a writer.
        ASSERT_EQ(::mkfifo(LogFile().c_str(), 0600), 0);
        const int reader = withReader ? ::open(LogFile().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        WriteBytes(ToPalm() + "/update.ido", UpdateFileOfSize(500));
        // At 20 seconds, a sync stuck opening the FIFO fails the test rather than waiting a full
        // minute.
        runTimeoutMs = 20000;
        const TRun run = Run({"--type", "sync"});
        EXPECT_EQ(run.Exit, 0) << withReader << run.Err;
        EXPECT_NE(run.Err.find("vexasync: the log file " + LogFile()
                               + " cannot be written: it is no regular file (the log is shown here only)"),
                  std::string::npos)
            << withReader << run.Err;
        EXPECT_NE(run.Out.find("- Syncronized -> handheld: update.ido"), std::string::npos) << run.Out;
        EXPECT_TRUE(fs::exists(ToPalm() + "/update.ido.sent")) << withReader;
        if (reader >= 0) {
            char byte;
            // With nothing written, the non-blocking read returns 0 or -1, never a byte.
            EXPECT_LE(::read(reader, &byte, 1), 0) << "the log went into the FIFO";
            ::close(reader);
        }
        // The FIFO itself stays in place and is not replaced by a regular file.
        EXPECT_TRUE(fs::is_fifo(LogFile()));
    }
}

TEST_F(SyncHostTest, AnAppCodesFileWithLinesThatCannotBeReadIsNamedOnceAndKept)
{
    const std::string codes = AppCodesFile();
    const std::string text = "[Application codes]\r\nCount=0\r\nthis line lost its equals sign\r\n";
    ASSERT_TRUE(test::WriteFileWithMode(codes, text, 0644));
    WriteBytes(ToPalm() + "/update.ido", UpdateFileOfSize(500));
    const TRun run = Run({"--type", "sync"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    const std::string notice = "22\t  -The application code file \"" + codes
                               + "\" could be read by other users; now only you may read it. The application code "
                                 "file \""
                               + codes + "\" holds lines that cannot be read (line 3);";
    ExpectNoticedOnce(LogText(), notice, "holds lines that cannot be read");
    EXPECT_EQ(ReadBytes(codes), std::vector<uint8_t>(text.begin(), text.end()));
    struct stat info {};
    ASSERT_EQ(::stat(codes.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(codes + ".bad"));
}

TEST_F(SyncHostTest, AnAppCodesEntryThatCannotBeDecipheredCostsOnlyItsOwnCode)
{
    // The good code beside the damaged entry opens its protected application.
    const std::string codes = AppCodesFile();
    // Entry A cannot be deciphered, while B holds the enciphered code that opens the crane, which
    // must still be delivered.
    const std::string text = "[Application codes]\r\nCount=2\r\nA=!!!notbase64***\r\nB=" + EncryptText("Kran-7")
                             + "\r\n";
    ASSERT_TRUE(test::WriteFileWithMode(codes, text, 0600));
    SaveCraneProtectedBy("Kran-7");

    const TRun run = Run({"--type", "sync"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    const std::string notice = "22\t  -The application code file \"" + codes
                               + "\" holds entries that cannot be deciphered (key A); they are passed over, and the "
                                 "codes they may hold are not known. The file is left as it is; when codes are "
                                 "saved, it is first kept as \""
                               + codes + ".bad\". ";
    const std::string log = LogText();
    ExpectNoticedOnce(log, notice, "cannot be deciphered");
    EXPECT_NE(log.find("- Syncronized -> handheld: crane.idt"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(ToPalm() + "/crane.idt.sent"));
    EXPECT_EQ(ReadBytes(codes), std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_FALSE(fs::exists(codes + ".bad"));
}

TEST_F(SyncHostTest, AnAppCodesCountThatDisagreesWithTheEntriesCostsNoCode)
{
    // The code beyond the count opens its protected application.
    const std::string codes = AppCodesFile();
    // Count 1 with two entries: every entry is still read, so B's code opens the crane, and the
    // file is left unchanged.
    const std::string text = "[Application codes]\r\nCount=1\r\nA=" + EncryptText("Bagger-3") + "\r\nB="
                             + EncryptText("Kran-7") + "\r\n";
    ASSERT_TRUE(test::WriteFileWithMode(codes, text, 0600));
    SaveCraneProtectedBy("Kran-7");

    const TRun run = Run({"--type", "sync"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    const std::string notice = "22\t  -The application code file \"" + codes
                               + "\" holds 2 entries, but its count of codes says 1; every entry is read. The file "
                                 "is left as it is; when codes are saved, it is first kept as \""
                               + codes + ".bad\". ";
    const std::string log = LogText();
    ExpectNoticedOnce(log, notice, "count of codes");
    EXPECT_NE(log.find("- Syncronized -> handheld: crane.idt"), std::string::npos) << log;
    EXPECT_EQ(ReadBytes(codes), std::vector<uint8_t>(text.begin(), text.end()));
}

TEST_F(SyncHostTest, WrongCommandLineShowsTheUsage)
{
    // An unknown type name exits 2, with the reason and the usage on stderr.
    const TRun run = Run({"--type", "later"});
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("unknown sync type \"later\""), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("usage: vexasync"), std::string::npos);
}

TEST_F(SyncHostTest, HelpPrintsTheUsageAndSucceeds)
{
    // --help needs no folder: the usage opens stdout, stderr stays empty and no log is made.
    const TRun run = Run({"--help"}, false);
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("usage: vexasync", 0), 0u) << run.Out;
    EXPECT_TRUE(run.Err.empty()) << run.Err;
    EXPECT_FALSE(fs::exists(LogFile()));
}

// A platform of a display server asked for where there is no display: the
// sync runs without one; the configuration window is refused, not aborted.
TEST_F(SyncHostTest, XcbAskedForWithoutADisplayStillSyncs)
{
    // Asks for the xcb platform while removing both display variables. The sync must still run,
    // and --configure must exit 2 with the desktop-session message.
    const auto xcbWithoutDisplay = [](QProcessEnvironment& env) {
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
    };
    WriteBytes(ToPalm() + "/update.ido", UpdateFileOfSize(500));
    const TRun run = Run({"--type", "sync"}, true, xcbWithoutDisplay);
    EXPECT_EQ(run.Exit, 0) << run.Out << run.Err;
    EXPECT_TRUE(fs::exists(Handheld() + "/VEXAomKT 0.pdb"));
    EXPECT_TRUE(fs::exists(ToPalm() + "/update.ido.sent"));
    EXPECT_TRUE(LogHas("20\tVEXAdevelop")) << LogText();

    const TRun configure = Run({"--configure"}, false, xcbWithoutDisplay);
    EXPECT_EQ(configure.Exit, 2) << configure.Err;
    EXPECT_NE(configure.Err.find("the configuration window needs a desktop session"), std::string::npos)
        << configure.Err;
}

TEST_F(SyncHostTest, AnEmptyStoredTargetFolderIsTheDefaultOne)
{
    // An empty TargetDir counts as none: the default under HOME is used, and no path is built from
    // the empty value.
    std::ofstream(Config() + "/VEXA/CreatorValues.conf") << "[VEXA]\nTargetDir=\n";
    const std::string target = Home() + "/VEXA software/Applications";
    fs::create_directories(target + "/To Palm");
    fs::create_directories(target + "/From Palm");
    WriteBytes(target + "/To Palm/update.ido", UpdateFileOfSize(500));
    const TRun run = Run({"--type", "sync"});
    EXPECT_EQ(run.Exit, 0) << run.Out;
    EXPECT_TRUE(fs::exists(target + "/To Palm/update.ido.sent"));
    EXPECT_TRUE(fs::exists(Handheld() + "/VEXAomKT 0.pdb"));
    EXPECT_FALSE(LogHas("22\t- Directory not found: /To Palm/")) << LogText();
}
