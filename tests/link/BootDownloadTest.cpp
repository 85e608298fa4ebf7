#include "FakeLinkFixture.h"
#include "MasterBootMode.h"
#include "UpdateFileBuilder.h"

#include "link/BootDownload.h"
#include "model/MessageBoxTypes.h"
#include "model/ModuleTypes.h"
#include "model/UpdateFileHeader.h"
#include "model/UpdateRecords.h"
#include "model/omKT.h"

#include <algorithm>
#include <fstream>

using namespace vexa;
using namespace vexa::test;
using updatetest::UpdateFile;

namespace {

TBootCode SampleBootCode()
{
    TBootCode code;
    for (size_t i = 0; i < BootstrapCodeSize; ++i)
        code.Bootstrap.push_back(static_cast<uint8_t>(0xA0 + i));
    for (size_t i = 0; i < LoaderCodeSize; ++i)
        code.Loader.push_back(static_cast<uint8_t>(i * 3));
    return code;
}

class BootDownloadTest : public FakeLinkTest {
protected:
    // The link at 57600 and a master of the type whose boot mode starts when
    // the RTS line is let go after the restart prompt.
    void MakeMaster(uint8_t type)
    {
        type_ = type;
        Make();
        boot = std::make_unique<TMasterBootMode>(*master, Master(), type);
        boot->NewMajor = 3;
        boot->NewMinor = 1;
        port->OnRtsChanged = [this](bool on) {
            if (on)
                ++rtsRaised;
            else if (rtsRaised > 0)
                boot->Enter();
        };
    }
    void TearDown() override
    {
        if (port)
            port->OnRtsChanged = nullptr;
        boot.reset();
        FakeLinkTest::TearDown();
    }

    // Runs the download of file; the text of what it raised, "" when none.
    std::string Download(const UpdateFile& file)
    {
        bytes_ = file.Bytes();
        TSeqReader records(bytes_);
        records.Seek(UpdateFileHeaderSize);
        const uint16_t sum = ValidateUpdateRecords(records);
        try {
            DownloadSystemSoftware(*link, progress, type_, records, sum, code);
        } catch (const EOperationCancelled& e) {
            return "cancelled: " + e.Message();
        } catch (const Exception& e) {
            return e.Message();
        }
        return "";
    }

    // The time from handing over the extended-address record to handing over
    // the data-sum record, less the extended record's own time on the line.
    int64_t GapAfterExtendedRecordUs()
    {
        std::vector<uint8_t> line = {':'};
        const std::vector<uint8_t> extended = ExtendedAddressRecordFor(type_);
        line.insert(line.end(), extended.begin(), extended.end());
        const auto& writes = port->Writes();
        for (size_t i = 0; i + 1 < writes.size(); ++i)
            if (writes[i].Bytes == line)
                return writes[i + 1].TimeUs - writes[i].TimeUs
                       - int64_t(line.size()) * (10'000'000 / writes[i].BaudRate);
        ADD_FAILURE() << "no extended-address record";
        return -1;
    }

    void ExpectLinkRestored()
    {
        EXPECT_FALSE(port->Rts());
        EXPECT_EQ(port->BaudRate(), 57600);
        EXPECT_EQ(port->BytesAvailable(), 0u);
    }

    std::unique_ptr<TMasterBootMode> boot;
    THeadlessCommProgress progress;
    TBootCode code = SampleBootCode();
    int rtsRaised = 0;
    uint8_t type_ = mtHVQ;
    std::vector<uint8_t> bytes_;
};

// The records the module must have taken: the file's, with the two added
// records before the end record.
std::vector<std::vector<uint8_t>> ExpectedImage(const UpdateFile& file, uint8_t type)
{
    std::vector<std::vector<uint8_t>> image(file.Records.begin(), file.Records.end() - 1);
    image.push_back(ExtendedAddressRecordFor(type));
    image.push_back(DataSumRecordFor(type, file.DataSum()));
    image.push_back(file.Records.back());
    return image;
}

TEST_F(BootDownloadTest, FullHvqDownload)
{
    MakeMaster(mtHVQ);
    UpdateFile file;
    file.Image(2048);
    ASSERT_EQ(Download(file), "");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{RestartPromptText(mtHVQ)});
    EXPECT_TRUE(boot->Completed());
    EXPECT_EQ(boot->Records(), ExpectedImage(file, mtHVQ));
    std::vector<uint8_t> bootCode = code.Bootstrap;
    bootCode.insert(bootCode.end(), code.Loader.begin(), code.Loader.end());
    EXPECT_EQ(boot->BootCode(), bootCode);
    EXPECT_EQ(rtsRaised, 1);
    ExpectLinkRestored();
    // The added records go out back to back.
    EXPECT_EQ(GapAfterExtendedRecordUs(), 0);
    EXPECT_EQ(progress.Max(), 104);
    EXPECT_LE(progress.Position(), 104);
    EXPECT_GE(progress.Position(), 100);
    EXPECT_EQ(progress.Message(), "Ready. Operating system downloaded.");
    // The loader goes one byte per 5 ms at the boot rate.
    const auto& writes = port->Writes();
    const auto bootstrap = std::find_if(writes.begin(), writes.end(),
                                        [](const auto& w) { return w.Bytes.size() == BootstrapCodeSize; });
    ASSERT_GE(writes.end() - bootstrap, 1 + 402);
    for (auto w = bootstrap + 1; w != bootstrap + 1 + 402; ++w)
        EXPECT_EQ(w->Bytes.size(), 1u);
    // The first loader bytes queue on the line behind the bootstrap; the last
    // one is handed over 401 pauses after the first.
    EXPECT_GE(bootstrap[402].TimeUs - bootstrap[0].TimeUs, 401 * 5000);
    // The master answers normal requests at its normal rate again with its new version.
    EXPECT_EQ(Master().BaudRate(), 57600);
    EXPECT_EQ(Master().Identity.SoftwareMajor, 3);
}

// The closing records go out back to back and one acknowledgement, the end
// record's, is awaited: a loader that answers each of them and one that answers
// only the end record both take the whole image, and the link is left clean.
TEST_F(BootDownloadTest, EitherLoaderKindCompletesTheDownload)
{
    for (TLoaderAcks acks : {TLoaderAcks::EveryRecord, TLoaderAcks::EndRecordOnly}) {
        SCOPED_TRACE(acks == TLoaderAcks::EveryRecord ? "every record" : "end record only");
        TearDown();
        MakeMaster(mtHVQ);
        boot->Acks = acks;
        UpdateFile file;
        file.Image(512);
        ASSERT_EQ(Download(file), "");
        EXPECT_TRUE(boot->Completed());
        EXPECT_EQ(boot->Records(), ExpectedImage(file, mtHVQ));
        EXPECT_EQ(progress.Message(), "Ready. Operating system downloaded.");
        ExpectLinkRestored();
    }
}

TEST_F(BootDownloadTest, Wyk2AcknowledgesTheAddedRecordsOneByOne)
{
    MakeMaster(mtWYK2);
    UpdateFile file;
    file.OsId = ModuleTypeOsIds[mtWYK2];
    file.Image(256);
    ASSERT_EQ(Download(file), "");
    EXPECT_EQ(boot->Records(), ExpectedImage(file, mtWYK2));
    EXPECT_TRUE(boot->BootCode().empty());
    EXPECT_EQ(boot->Records()[boot->Records().size() - 2].size(), 21u);
    // The data-sum record waits for the extended record's acknowledgement.
    EXPECT_GE(GapAfterExtendedRecordUs(), boot->TurnaroundUs);
    ExpectLinkRestored();
}

TEST_F(BootDownloadTest, CancelAtTheRestartPrompt)
{
    MakeMaster(mtHVQ);
    ui.answers = {mrCancel};
    UpdateFile file;
    EXPECT_EQ(Download(file.Image(64)), "cancelled: Transmission aborted");
    EXPECT_TRUE(port->Writes().empty());
    ExpectLinkRestored();
}

struct FaultCase {
    const char* name;
    TBootFault fault;
    std::string text;
};

TEST_F(BootDownloadTest, ModuleFaults)
{
    const std::vector<FaultCase> cases = {
        {"no identification byte", TBootFault::NoIdent, "No reply from VEXA system."},
        {"wrong identification byte", TBootFault::WrongIdent, "Wrong identification byte."},
        {"no ready byte", TBootFault::NoReady, "No reply from VEXA system."},
        {"a record refused", TBootFault::Nak, "Not ACK_OK."},
        {"silent in the middle of the records", TBootFault::Silent, "No reply from VEXA system."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeMaster(mtHVQ);
        boot->Fault = c.fault;
        boot->FaultRecord = 3;
        UpdateFile file;
        EXPECT_EQ(Download(file.Image(128)), c.text);
        EXPECT_FALSE(boot->Completed());
        ExpectLinkRestored();
        port->OnRtsChanged = nullptr;
        boot.reset();
        master.reset();
        link.reset();
        rtsRaised = 0;
    }
}

TEST_F(BootDownloadTest, AbortBetweenRecords)
{
    MakeMaster(mtHZ2);
    progress.OnMessage = [this](const std::string& text) {
        if (text == "Sending operating system...")
            progress.Abort();
    };
    UpdateFile file;
    file.OsId = ModuleTypeOsIds[mtHZ2];
    EXPECT_EQ(Download(file.Image(128)), "cancelled: Transmission aborted");
    int recordsWritten = 0;
    for (const auto& w : port->Writes())
        recordsWritten += !w.Bytes.empty() && w.Bytes[0] == ':';
    EXPECT_EQ(recordsWritten, 1);
    ExpectLinkRestored();
}

TEST_F(BootDownloadTest, TypesWithoutBootModeAreRefusedBeforeAnythingIsSent)
{
    for (uint8_t type : {uint8_t(mtHVB), uint8_t(mtGJA), uint8_t(mtGJH)}) {
        SCOPED_TRACE(ModuleTypeNames[type]);
        MakeMaster(type);
        UpdateFile file;
        EXPECT_EQ(Download(file.Image(32)), std::string("The system software of a VEXA-") + ModuleTypeNames[type]
                                                  + " module cannot be updated by this program.");
        EXPECT_TRUE(port->Writes().empty());
        EXPECT_TRUE(ui.boxes.empty());
        port->OnRtsChanged = nullptr;
        boot.reset();
        master.reset();
        link.reset();
    }
}

TEST(BootCodeFilesTest, LoadedByTypeAndRefusedWhenMissingOrMalformed)
{
    TempDir dir;
    EXPECT_TRUE(LoadBootCode(dir.Path(), mtWYK2).Bootstrap.empty());
    try {
        LoadBootCode(dir.Path(), mtHVQ);
        ADD_FAILURE() << "accepted";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), "The boot code file \"" + dir.File("BootstrapCode.hex") + "\" cannot be opened.");
    }
    std::ofstream(dir.File("BootstrapCode.hex")) << std::string(62, 'A') << "\n0f\n";
    std::ofstream(dir.File("LoaderCode.hex")) << std::string(804, 'G');
    EXPECT_EQ(LoadBootCode(dir.Path(), mtHVB).Bootstrap.back(), 0x0F);
    try {
        LoadBootCode(dir.Path(), mtWYK8);
        ADD_FAILURE() << "accepted";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(),
                  "The boot code file \"" + dir.File("LoaderCode.hex") + "\" must hold 402 bytes as hexadecimal text.");
    }
    std::ofstream(dir.File("LoaderCode.hex")) << std::string(804, '1');
    const TBootCode code = LoadBootCode(dir.Path(), mtGJF2);
    EXPECT_EQ(code.Bootstrap.size(), 32u);
    EXPECT_EQ(code.Loader, std::vector<uint8_t>(402, 0x11));
}

} // namespace
