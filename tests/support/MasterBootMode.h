#pragma once
// The boot mode of a master module for the system-software update: entered when
// the module is switched off and on (the RTS line let go on the fake port, or
// the test's answer to the restart prompt). Byte 0 at the boot rate brings the
// identification byte; the boot code of the type is taken; 0x55 follows at the
// download rate; each ':' record is checked and acknowledged (0x66) and kept;
// after the end record the module runs its new system software at its normal
// rate. Loaders differ in what they answer for the two records the tool adds
// before the end record: some acknowledge each, others only the end record.

#include "MasterEmulator.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vexa::test {

enum class TBootFault { None, NoIdent, WrongIdent, NoReady, Nak, Silent };

// Which of the closing records (extended address, data sum, end) the loader acknowledges.
enum class TLoaderAcks { EveryRecord, EndRecordOnly };

class TMasterBootMode {
public:
    TMasterBootMode(TEmulatorHost& host, TMasterEmulator& master, uint8_t moduleType);
    ~TMasterBootMode();

    TBootFault Fault = TBootFault::None;
    TLoaderAcks Acks = TLoaderAcks::EveryRecord;
    // For Nak and Silent: the record (counted from 1) that is refused or never answered.
    int FaultRecord = 1;
    // The version the module reports after a complete download.
    uint8_t NewMajor = 0;
    uint8_t NewMinor = 0;
    // How long the module takes before it sends a byte.
    int64_t TurnaroundUs = 1000;
    // How long the boot code takes to start before it reports ready.
    int64_t StartUs = 50'000;

    // Called when the new system software runs (the application is gone).
    std::function<void()> OnCompleted;

    void Enter();
    bool Active() const { return state_ != TState::Off; }
    bool Completed() const { return completed_; }
    const std::vector<uint8_t>& BootCode() const { return bootCode_; }
    // The records taken, without the colon.
    const std::vector<std::vector<uint8_t>>& Records() const { return records_; }

private:
    enum class TState { Off, WaitStart, BootCode, Records };
    bool Receive(std::span<const uint8_t> bytes);
    void Send(uint8_t byte);
    void TakeRecords();

    TEmulatorHost& host_;
    TMasterEmulator& master_;
    uint8_t type_;
    int32_t normalRate_ = 0;
    TState state_ = TState::Off;
    bool completed_ = false;
    // Between the extended-address record and the end record.
    bool closing_ = false;
    size_t bootCodeSize_ = 0;
    std::vector<uint8_t> bootCode_;
    std::vector<uint8_t> pending_;
    std::vector<std::vector<uint8_t>> records_;
};

} // namespace vexa::test
