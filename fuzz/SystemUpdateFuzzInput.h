#pragma once
// One input of the system-software update fuzz target: what a master answers
// while the tool updates its system software from a checked update file: the
// identification, the application read and kept before the download, the
// bytes of the module in its boot mode (identification byte, ready byte, an
// acknowledgement for each record) and, after the download, the replies to
// the send of the kept application. The first two bytes choose the module
// type of the update file (byte 0, among the types the tool can update) and
// the user's answers (byte 1, ChoosingUser.h); the rest are the master's
// replies in turn: a frame as MasterReplyFuzzInput.h reads it for each request
// frame of the tool, and from the moment the module is restarted (the RTS
// line let go after the restart prompt) until the end record, one byte for
// each answer of the boot mode (the identification after the byte 0, the
// ready byte after the boot code, one for each record).
//
// The update either ends or is refused with the program's own error (its
// text not empty); either way the link is at rest, back at its own rate with
// the RTS line low, and a backup file said to hold the master's application
// reads. Anything else (another exception, a sanitizer report, a failed
// check) is a finding. Every input starts from a fresh link. Shared by the
// libFuzzer target and the corpus replay test.

#include "ChoosingUser.h"
#include "MasterReplyFuzzInput.h"
#include "UpdateFileBuilder.h"

#include "link/BootDownload.h"
#include "link/SystemSoftwareUpdate.h"
#include "model/UpdateRecords.h"
#include "model/omKT.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace vexafuzz {

inline constexpr size_t SystemUpdateHeaderSize = 2;

// The types whose system software the tool can update.
inline constexpr std::array<uint8_t, 5> UpdatableTypes{vexa::mtHVQ, vexa::mtWYK8, vexa::mtGJF2, vexa::mtHZ2,
                                                       vexa::mtWYK2};

inline uint8_t UpdatedType(uint8_t choice) { return UpdatableTypes[choice % UpdatableTypes.size()]; }

// The master's side of the line: frames as TReplyingMaster answers them, and
// while the module is in its boot mode one byte of the input for each of its
// answers.
class TUpdatingMaster : public vexa::TFakePortPeer {
public:
    TUpdatingMaster(vexa::TFakeLinkPort& port, uint8_t moduleType, const uint8_t* data, size_t size)
        : port_(port), frames_(port, data, size),
          bootCodeSize_((vexa::NeedsBootstrap(moduleType) ? vexa::BootstrapCodeSize : 0) +
                        (vexa::NeedsLoader(moduleType) ? vexa::LoaderCodeSize : 0))
    {
        port_.OnRtsChanged = [this](bool on) {
            if (!on && !restarted_) {
                restarted_ = true;
                state_ = TBoot::WaitStart;
            }
        };
    }
    ~TUpdatingMaster() override { port_.OnRtsChanged = nullptr; }
    TUpdatingMaster(const TUpdatingMaster&) = delete;
    TUpdatingMaster& operator=(const TUpdatingMaster&) = delete;

    void ReceiveFromTool(const std::vector<uint8_t>& bytes) override
    {
        if (state_ == TBoot::Off) {
            frames_.ReceiveFromTool(bytes);
            return;
        }
        for (const uint8_t byte : bytes)
            Boot(byte);
    }
    int32_t PeerBaudRate() const override { return port_.BaudRate(); }

private:
    enum class TBoot { Off, WaitStart, BootCode, Records };

    void Boot(uint8_t byte)
    {
        switch (state_) {
        case TBoot::Off:
            // Back to its system software: the rest is a frame of the link.
            frames_.ReceiveFromTool({byte});
            return;
        case TBoot::WaitStart:
            if (byte != 0)
                return;
            frames_.AnswerByte();
            state_ = TBoot::BootCode;
            if (bootCodeSize_ == 0)
                Ready();
            return;
        case TBoot::BootCode:
            if (++bootCode_ == bootCodeSize_)
                Ready();
            return;
        case TBoot::Records:
            Record(byte);
            return;
        }
    }
    void Ready()
    {
        state_ = TBoot::Records;
        frames_.AnswerByte();
    }
    // A record is the colon, then count, address (2), type, data, checksum.
    void Record(uint8_t byte)
    {
        if (record_.empty() && byte != ':')
            return;
        record_.push_back(byte);
        if (record_.size() < 2 || record_.size() < size_t{record_[1]} + 6)
            return;
        const bool end = record_[1] == 0 && record_[4] == 1;
        record_.clear();
        frames_.AnswerByte();
        if (end)
            state_ = TBoot::Off;
    }

    vexa::TFakeLinkPort& port_;
    TReplyingMaster frames_;
    size_t bootCodeSize_;
    TBoot state_ = TBoot::Off;
    bool restarted_ = false;
    size_t bootCode_ = 0;
    std::vector<uint8_t> record_;
};

// The update file of the type (two data records and the end record) and the
// boot code beside it, written once per type into the scratch folder.
inline vexa::TUpdateLocations UpdateScratch(uint8_t moduleType, std::string& updateFile)
{
    const std::filesystem::path folder = ScratchFolder() / ("update-" + std::to_string(moduleType));
    updateFile = (folder / "system.ido").string();
    vexa::TUpdateLocations locations{(folder / "UpdateBackupFile.idt").string(), folder.string()};
    if (std::filesystem::exists(updateFile))
        return locations;
    std::filesystem::create_directories(folder);
    updatetest::UpdateFile file;
    file.OsId = vexa::ModuleTypeOsIds[moduleType];
    file.ProtocolMajor = static_cast<uint8_t>(vexa::ExpectedIdpVersions[moduleType].Major());
    file.ProtocolMinor = static_cast<uint8_t>(vexa::ExpectedIdpVersions[moduleType].Minor());
    file.Image(32);
    const std::vector<uint8_t> bytes = file.Bytes();
    std::ofstream(folder / vexa::BootstrapCodeFileName) << std::string(vexa::BootstrapCodeSize * 2, 'B');
    std::ofstream(folder / vexa::LoaderCodeFileName) << std::string(vexa::LoaderCodeSize * 2, 'C');
    std::ofstream(updateFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return locations;
}

// Runs the update on the link; returns whether it ended.
inline bool RunSystemUpdate(vexa::TComInterface& link, vexa::TFakeLinkPort& port, uint8_t moduleType,
                            uint8_t choices)
{
    using namespace vexa;
    std::string updateFile;
    const TUpdateLocations locations = UpdateScratch(moduleType, updateFile);
    std::filesystem::remove(locations.BackupFileName);
    TChoosingUser user(choices);
    TomKT omkt;
    omkt.FileName = updateFile;
    omkt.CheckUpdateFile(false);
    THeadlessCommProgress progress;
    const int32_t rate = port.BaudRate();
    bool ended = true;
    try {
        RunUpdate(omkt, link, progress, locations);
    } catch (const Exception& e) {
        CheckRefusal(e);
        ended = false;
    }
    Check(LinkAtRest(link));
    Check(port.BaudRate() == rate && !port.Rts());
    if (omkt.ApplicationSaved) {
        TApplInfo kept;
        kept.LoadFromFile(locations.BackupFileName, false);
    }
    return ended;
}

// Returns whether the update ended.
inline bool FuzzSystemUpdate(const uint8_t* data, size_t size)
{
    using namespace vexa;
    if (size < SystemUpdateHeaderSize)
        return false;
    const uint8_t moduleType = UpdatedType(data[0]);
    return RunAgainstMaster(
        [&](TFakeLinkPort& port) {
            return TUpdatingMaster(port, moduleType, data + SystemUpdateHeaderSize, size - SystemUpdateHeaderSize);
        },
        [&](TComInterface& link, TFakeLinkPort& port, TUpdatingMaster&) {
            return RunSystemUpdate(link, port, moduleType, data[1]);
        });
}

} // namespace vexafuzz
