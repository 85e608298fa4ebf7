// The whole system-software update against the master-module emulator on the
// fake port: the master's application read and kept before the download, the
// boot-mode download, and the application sent back and verified after it; the
// version questions, the refusals and the failures on the way.

#include "link/SystemSoftwareUpdate.h"

#include "ChannelSamples.h"
#include "CodeLinkFixture.h"
#include "MasterBootMode.h"
#include "MasterWholeApplication.h"
#include "UpdateFileBuilder.h"

#include "link/ApplicationSend.h"
#include "link/BootDownload.h"
#include "link/CommProgress.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/UpdateRecords.h"
#include "model/omKT.h"

#include <filesystem>
#include <optional>
#include <fstream>
#include <utility>

using namespace vexa;
using namespace vexa::test;
using updatetest::UpdateFile;

namespace {

const std::string ContinueText = "Do you want to continue to update omKT? If you continue, the current application "
                                 "will be lost. This cannot be undone.";

class SystemSoftwareUpdateTest : public CodeLinkFixture {
protected:
    void SetUp() override
    {
        CodeLinkFixture::SetUp();
        // A test may start again from here, with a new master.
        whole = TWholeMaster();
        rtsRaised = 0;
        writesAtRestart = 0;
        abortAt = 0;
        progress.Restart();
        ui.boxes.clear();
        ui.answers.clear();
        whole.Report.Software = TVersion(2, 0);
        // Sees every request of an update before the master answers it; the
        // user's abort comes while the abortAt-th is under way.
        Master().AddHandler([this](const TIDPMsg&) -> std::optional<TIDPMsg> {
            if (!updating)
                return std::nullopt;
            ++requestsSeen;
            restartedAt.push_back(boot->Completed());
            if (requestsSeen == abortAt) {
                progress.Abort();
                requestsAtAbort = Master().Requests().size();
            }
            return std::nullopt;
        });
        TeachWholeApplication(Master(), whole);
        boot = std::make_unique<TMasterBootMode>(*master, Master(), mtHVQ);
        boot->OnCompleted = [this] {
            // The new system software starts without an application.
            whole.Application.ModuleIds.clear();
            whole.Application.ChannelIds.clear();
            whole.Report.Software = TVersion(2, 5);
        };
        port->OnRtsChanged = [this](bool on) {
            if (!on && rtsRaised++ == 0) {
                writesAtRestart = port->Writes().size();
                boot->Enter();
            }
        };
        std::ofstream(dir.File(BootstrapCodeFileName)) << std::string(64, 'B');
        std::ofstream(dir.File(LoaderCodeFileName)) << std::string(804, 'C');
        locations = {dir.File("UpdateBackupFile.idt"), dir.Path()};
    }
    void TearDown() override
    {
        port->OnRtsChanged = nullptr;
        boot.reset();
        ConnectedIdpVersion = TVersion(1, 0);
        CodeLinkFixture::TearDown();
    }

    // Puts an application into the master; with counters it holds two
    // channels whose stored values the read asks for one by one.
    void LoadMaster(bool withCounters = false)
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
        auto channel = std::make_unique<TChannel>(ctVIN);
        FillSampleChannel(*channel, ctVIN, 1);
        appl.AddChannel(std::move(channel));
        if (withCounters)
            for (const auto& [kind, number] : {std::pair{ctECNT, uint8_t(1)}, std::pair{ctMEM, uint8_t(2)}}) {
                auto counter = std::make_unique<TChannel>(kind);
                FillSampleChannel(*counter, kind, number);
                appl.AddChannel(std::move(counter));
            }
        appl.Description = "Crane north";
        SendApplicationToMaster(*link, appl, progress, {});
        ASSERT_EQ(whole.Application.ModuleIds.size(), 1u);
        ui.boxes.clear();
    }

    std::string Update()
    {
        const std::vector<uint8_t> bytes = file.Bytes();
        std::ofstream(dir.File("hvq.ido"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        omkt.FileName = dir.File("hvq.ido");
        omkt.CheckUpdateFile(false);
        progress.Restart();
        requestsSeen = 0;
        restartedAt.clear();
        updating = true;
        try {
            RunUpdate(omkt, *link, progress, locations);
        } catch (const EOperationCancelled& e) {
            updating = false;
            return "cancelled: " + e.Message();
        } catch (const Exception& e) {
            updating = false;
            return e.Message();
        }
        updating = false;
        return "";
    }

    TWholeMaster whole;
    std::unique_ptr<TMasterBootMode> boot;
    THeadlessCommProgress progress;
    TUpdateLocations locations;
    UpdateFile file = [] {
        UpdateFile f;
        f.Image(512);
        return f;
    }();
    TomKT omkt;
    int rtsRaised = 0;
    bool updating = false;
    int abortAt = 0;
    int requestsSeen = 0;
    // Whether the download had ended when each request came.
    std::vector<bool> restartedAt;
    size_t requestsAtAbort = 0;
    // The port's writes before the module was restarted into its boot mode.
    size_t writesAtRestart = 0;
};

TEST_F(SystemSoftwareUpdateTest, ApplicationKeptAcrossAFullUpdate)
{
    LoadMaster();
    ASSERT_EQ(Update(), "");
    EXPECT_TRUE(boot->Completed());
    EXPECT_TRUE(omkt.ApplicationSaved);
    ASSERT_TRUE(std::filesystem::exists(locations.BackupFileName));
    TApplInfo kept;
    kept.LoadFromFile(locations.BackupFileName, false);
    EXPECT_EQ(kept.Description, "Crane north");
    // Sent back (and verified by the send's read-back) after the download.
    EXPECT_EQ(whole.Application.ModuleIds.size(), 1u);
    EXPECT_EQ(whole.Application.ChannelIds.size(), 1u);
    EXPECT_EQ(progress.Caption(), "Step 3 of 3: Sending application...");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{RestartPromptText(mtHVQ)});
    EXPECT_FALSE(port->Rts());
    EXPECT_EQ(port->BaudRate(), 57600);
}

TEST_F(SystemSoftwareUpdateTest, AbortTakenDuringAnyRequestEndsTheUpdateThere)
{
    // A whole update, every request in order: the check of the master, the
    // read of its application (its stored values too), and after the
    // download the send back and its verify. An abort taken while one of
    // them is under way lets it finish and ends the update before the next
    // request, step or question.
    LoadMaster(true);
    ASSERT_EQ(Update(), "");
    const int total = requestsSeen;
    const std::vector<bool> restarted = restartedAt;
    ASSERT_GT(total, 20);
    ASSERT_TRUE(restarted.back());
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("abort during request " + std::to_string(k) + " of " + std::to_string(total));
        TearDown();
        SetUp();
        LoadMaster(true);
        abortAt = k;
        EXPECT_EQ(Update(), "cancelled: Transmission aborted");
        std::string after;
        for (size_t i = requestsAtAbort; i < Master().Requests().size(); ++i)
            after += std::to_string(Master().Requests()[i].GetCommand()) + " ";
        EXPECT_EQ(Master().Requests().size(), requestsAtAbort) << "asked after the abort: " << after;
        if (restarted[k - 1]) {
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{RestartPromptText(mtHVQ)});
            // Once the master has answered the last request it holds its
            // application again: the kept copy is no longer needed.
            EXPECT_EQ(omkt.ModuleRestarted, k < total);
        } else {
            // No question and no restart prompt: the master keeps its
            // application and its system software.
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{});
            EXPECT_EQ(rtsRaised, 0);
            EXPECT_FALSE(omkt.ModuleRestarted);
            EXPECT_EQ(whole.Application.ChannelIds.size(), 3u);
        }
    }
}

TEST_F(SystemSoftwareUpdateTest, AbortTakenBeforeAQuestionAsksNothing)
{
    // The identification that leads to a version question, and one the
    // master leaves unanswered, which leads to the question whether to go on
    // without the application: an abort taken meanwhile asks neither.
    struct Case {
        std::string name;
        TVersion master;
        bool silent;
    };
    for (const Case& c : {Case{"same version", TVersion(2, 5), false}, Case{"older version", TVersion(2, 6), false},
                          Case{"no reply", TVersion(2, 0), true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LoadMaster();
        whole.Report.Software = c.master;
        if (c.silent)
            Master().InjectFault({TFaultKind::NoReply}, 20);
        abortAt = 1;
        ui.answers = {mrYes, mrYes, mrOk};
        EXPECT_EQ(Update(), "cancelled: Transmission aborted");
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{});
        EXPECT_EQ(rtsRaised, 0);
        EXPECT_FALSE(omkt.ApplicationSaved);
    }
}

TEST_F(SystemSoftwareUpdateTest, AbortGivenAsTheRestartPromptIsPreparedAsksNothing)
{
    // Step 2 has begun (its caption, the boot mode's rate and RTS, its status
    // line) when the abort comes: no prompt, nothing sent in boot mode, and
    // the line as it was; the master keeps its system software and its
    // application.
    LoadMaster();
    size_t writesBefore = 0;
    progress.OnMessage = [&](const std::string& text) {
        if (text != "Waiting for system restart...")
            return;
        EXPECT_EQ(progress.Caption(), "Step 2 of 3: Updating omKT...");
        EXPECT_TRUE(port->Rts());
        writesBefore = port->Writes().size();
        progress.Abort();
    };
    EXPECT_EQ(Update(), "cancelled: Transmission aborted");
    progress.OnMessage = nullptr;
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{});
    EXPECT_GT(writesBefore, 0u);
    EXPECT_EQ(port->Writes().size(), writesBefore);
    EXPECT_FALSE(port->Rts());
    EXPECT_EQ(port->BaudRate(), 57600);
    EXPECT_FALSE(omkt.ModuleRestarted);
    EXPECT_TRUE(omkt.ApplicationSaved);
    EXPECT_FALSE(boot->Completed());
    EXPECT_EQ(whole.Application.ChannelIds.size(), 1u);
}

TEST_F(SystemSoftwareUpdateTest, AbortDuringTheBootCodeSendsNoMoreOfIt)
{
    // In boot mode the byte 0 asks for the identification, the 32 bytes of
    // the bootstrap go as one block, the 402 of the loader one by one: an
    // abort taken while a step of them is under way sends nothing of the next.
    struct Case {
        std::string abortAt;
        size_t bytesWritten;
    };
    for (const Case& c : {Case{"Identifying master...", 1}, Case{"Sending bootstrap code...", 1 + 32},
                          Case{"Sending loader code...", 1 + 32}}) {
        SCOPED_TRACE(c.abortAt);
        TearDown();
        SetUp();
        LoadMaster();
        progress.OnMessage = [&](const std::string& text) {
            if (text == c.abortAt)
                progress.Abort();
        };
        EXPECT_EQ(Update(), "cancelled: Transmission aborted");
        progress.OnMessage = nullptr;
        size_t written = 0;
        for (size_t i = writesAtRestart; i < port->Writes().size(); ++i)
            written += port->Writes()[i].Bytes.size();
        EXPECT_EQ(written, c.bytesWritten);
        EXPECT_TRUE(boot->Records().empty());
        // The master has lost its application: the kept one is offered.
        EXPECT_TRUE(omkt.ModuleRestarted);
    }
}

TEST_F(SystemSoftwareUpdateTest, SameAndOlderVersionQuestions)
{
    struct Case {
        TVersion master;
        std::string question;
    };
    const std::vector<Case> cases = {
        {TVersion(2, 5), "The master module already contains omKT version 2.05. You are about to download the same "
                         "version. Do you want to continue?"},
        {TVersion(2, 6), "The master module contains omKT version 2.06. You are about to download an older version, "
                         "2.05. Do you want to continue?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        whole.Report.Software = c.master;
        ui.boxes.clear();
        ui.answers = {mrNo};
        EXPECT_EQ(Update(), "cancelled: Transmission aborted");
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.question});
        // Boot mode was never asked for.
        EXPECT_EQ(rtsRaised, 0);
    }
}

TEST_F(SystemSoftwareUpdateTest, MasterOfAnotherTypeIsRefused)
{
    whole.Report = MasterOfType(mtWYK8);
    EXPECT_EQ(Update(), "The master module is not compatible with this omKT update file. Please use correct omKT type.");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SystemSoftwareUpdateTest, SilentMasterIsOnlyPassedWhenTheUserAccepts)
{
    Master().InjectFault({TFaultKind::IgnoreRequest}, 3);
    ui.answers = {mrNo};
    EXPECT_EQ(Update(), "cancelled: Operation cancelled.");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{ContinueText});
    // Boot mode was never asked for.
        EXPECT_EQ(rtsRaised, 0);

    ui.boxes.clear();
    Master().InjectFault({TFaultKind::IgnoreRequest}, 3);
    ui.answers = {mrYes, mrOk};
    EXPECT_EQ(Update(), "");
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{ContinueText, RestartPromptText(mtHVQ)}));
    EXPECT_FALSE(omkt.ApplicationSaved);
    EXPECT_TRUE(boot->Completed());
    // Nothing to send back.
    EXPECT_NE(progress.Caption(), "Step 3 of 3: Sending application...");
}

TEST_F(SystemSoftwareUpdateTest, DownloadFailureLeavesTheApplicationInTheBackupFile)
{
    LoadMaster();
    boot->Fault = TBootFault::Nak;
    boot->FaultRecord = 5;
    EXPECT_EQ(Update(), "Not ACK_OK.");
    EXPECT_TRUE(omkt.ApplicationSaved);
    EXPECT_TRUE(std::filesystem::exists(locations.BackupFileName));
    EXPECT_FALSE(port->Rts());
    EXPECT_EQ(port->BaudRate(), 57600);
}

TEST_F(SystemSoftwareUpdateTest, BadFilesAndMissingBootCodeAreRefusedBeforeAnythingIsSent)
{
    // The refusals of the file name it.
    const std::string named = " File name: \"" + dir.File("hvq.ido") + "\"";
    file.Records.pop_back();
    EXPECT_EQ(Update(), "Not an Intel Hex file." + named);
    EXPECT_TRUE(port->Writes().empty());

    // An end record in the middle would cut the image short with a wrong data sum.
    file = UpdateFile();
    file.Image(64);
    std::swap(file.Records[1], file.Records.back());
    EXPECT_EQ(Update(), "Not an Intel Hex file." + named);
    EXPECT_TRUE(port->Writes().empty());

    // Cut short inside the records.
    file = UpdateFile();
    file.Image(64);
    file.Records.back().resize(2);
    EXPECT_EQ(Update(), std::string(ReadErrorText) + ": " + dir.File("hvq.ido"));
    EXPECT_TRUE(port->Writes().empty());

    file = UpdateFile();
    file.Image(64);
    std::filesystem::remove(dir.File(LoaderCodeFileName));
    EXPECT_EQ(Update(), "The boot code file \"" + dir.File(LoaderCodeFileName) + "\" cannot be opened.");
    EXPECT_TRUE(port->Writes().empty());
}

} // namespace
