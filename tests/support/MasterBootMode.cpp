/*
 * Plays a master module's boot loader by taking over the emulator's raw incoming bytes while it is
 * active. The constructor hooks RawReceiver and works out how many boot code bytes to expect.
 * Enter resets all state and switches to the boot rate. Receive then steps from waiting for byte
 * 0, to collecting the boot code, to gathering records, which TakeRecords splits, checks and
 * acknowledges. Replies and rate changes go through host_.After, so they come after the module's
 * turnaround or start time.
 */
#include "MasterBootMode.h"

#include "link/BootDownload.h"
#include "model/ModuleTypes.h"
#include "model/UpdateRecords.h"
#include "model/omKT.h"

namespace vexa::test {

TMasterBootMode::TMasterBootMode(TEmulatorHost& host, TMasterEmulator& master, uint8_t moduleType)
    : host_(host), master_(master), type_(moduleType)
{
    // While this hook returns true, the emulator does not parse the bytes as frames.
    master_.RawReceiver = [this](std::span<const uint8_t> bytes) { return Receive(bytes); };
    // Expected boot code length: the bootstrap size and the loader size, each added only when the
    // type needs it. A length of 0 means the module goes straight to ready after identifying.
    bootCodeSize_ = (NeedsBootstrap(type_) ? BootstrapCodeSize : 0) + (NeedsLoader(type_) ? LoaderCodeSize : 0);
}

// Unhooks, so the emulator no longer calls into this object once it is destroyed.
TMasterBootMode::~TMasterBootMode() { master_.RawReceiver = nullptr; }

void TMasterBootMode::Enter()
{
    // The normal rate is saved only when coming from Off, so entering again during a download
    // keeps the rate that was saved first.
    if (state_ == TState::Off)
        normalRate_ = master_.BaudRate();
    state_ = TState::WaitStart;
    completed_ = false;
    closing_ = false;
    pending_.clear();
    bootCode_.clear();
    records_.clear();
    master_.SetBaudRate(static_cast<int32_t>(BootBaudRates[type_]));
}

void TMasterBootMode::Send(uint8_t byte)
{
    host_.After(TurnaroundUs, [this, byte] { host_.SendBytes({byte}); });
}

bool TMasterBootMode::Receive(std::span<const uint8_t> bytes)
{
    // When Off, it returns false, so the emulator handles the bytes itself.
    if (state_ == TState::Off)
        return false;
    for (uint8_t byte : bytes) {
        switch (state_) {
        case TState::Off:
            return true;
        case TState::WaitStart:
            if (byte != 0)
                break;
            // With NoIdent the module stays silent and waits in WaitStart.
            if (Fault == TBootFault::NoIdent)
                return true;
            Send(Fault == TBootFault::WrongIdent ? 0x11 : static_cast<uint8_t>(BootIdentBytes[type_]));
            state_ = TState::BootCode;
            if (bootCodeSize_ == 0)
                goto ready;
            break;
        case TState::BootCode:
            bootCode_.push_back(byte);
            if (bootCode_.size() == bootCodeSize_)
                goto ready;
            break;
        case TState::Records:
            pending_.push_back(byte);
            break;
        }
        continue;
    ready:
        state_ = TState::Records;
        // The boot code starts, switches to the download rate and reports ready.
        host_.After(StartUs, [this] {
            master_.SetBaudRate(static_cast<int32_t>(DownloadBaudRates[type_]));
            if (Fault != TBootFault::NoReady)
                Send(0x55);
        });
    }
    // Bytes gathered after the switch to Records are parsed at once.
    if (state_ == TState::Records)
        TakeRecords();
    return true;
}

void TMasterBootMode::TakeRecords()
{
    while (!pending_.empty()) {
        // Bytes before a colon are thrown away.
        if (pending_[0] != ':') {
            pending_.erase(pending_.begin());
            continue;
        }
        // A record is a colon, a length byte n, and then n+4 more bytes; until all n+6 bytes are
        // in, it waits.
        if (pending_.size() < 2 || pending_.size() < size_t{pending_[1]} + 6)
            return;
        std::vector<uint8_t> record(pending_.begin() + 1, pending_.begin() + 6 + pending_[1]);
        pending_.erase(pending_.begin(), pending_.begin() + 6 + pending_[1]);
        // The checksum passes when the record's bytes sum to 0 modulo 256.
        uint8_t sum = 0;
        for (uint8_t b : record)
            sum = static_cast<uint8_t>(sum + b);
        records_.push_back(record);
        const int number = static_cast<int>(records_.size());
        // With Silent, records from FaultRecord on are kept but never answered.
        if (Fault == TBootFault::Silent && number >= FaultRecord)
            continue;
        const bool refused = sum != 0 || (Fault == TBootFault::Nak && number == FaultRecord);
        // The end record has data length 0 (five bytes in all) and type byte 1.
        const bool end = record.size() == 5 && record[3] == 1;
        if (record == ExtendedAddressRecordFor(type_))
            closing_ = true;
        // With EndRecordOnly, once the extended-address record has been seen, only the end record
        // and refused records get a reply.
        if (Acks == TLoaderAcks::EveryRecord || !closing_ || end || refused)
            Send(refused ? 0x00 : 0x66);
        if (end && !refused) {
            state_ = TState::Off;
            completed_ = true;
            // The new software's version and the normal rate take effect two turnarounds later,
            // after the last acknowledge has gone out.
            host_.After(TurnaroundUs * 2, [this] {
                master_.SetBaudRate(normalRate_);
                master_.Identity.SoftwareMajor = NewMajor;
                master_.Identity.SoftwareMinor = NewMinor;
                if (OnCompleted)
                    OnCompleted();
            });
            return;
        }
    }
}

} // namespace vexa::test
