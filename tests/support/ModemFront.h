#pragma once
// A modem in front of the master-module emulator, as the tool meets it on the
// line: in command mode every "AT..." line is answered "OK"; "ATD<number>" is
// answered, after a delay, with the outcome set for that number ("CONNECT
// <rate>", "BUSY", "NO CARRIER", "NO ANSWER", or silence); after CONNECT the
// bytes reach the master, which answers at the connection rate. "+++" after a
// guard time returns to command mode, "ATH" hangs up, and the remote end can
// drop the call. Any byte while dialling cancels the dial.

#include "MasterEmulator.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace vexa::test {

struct TDialOutcome {
    // The result line; empty: the modem says nothing at all.
    std::string Reply = "CONNECT 9600";
    int64_t DelayUs = 200'000;
};

class TModemFront {
public:
    TModemFront(TEmulatorHost& host, TMasterEmulator& master) : host_(host), master_(master) {}

    // The outcome of dialling number (digits as dialled); others connect at 9600.
    void SetOutcome(const std::string& number, TDialOutcome outcome) { outcomes_[number] = std::move(outcome); }
    // "ATH" hangs up without a word (a modem that does not confirm).
    bool SilentHangUp = false;
    // Silence before "+++" that makes it an escape.
    int64_t GuardUs = 500'000;

    // Bytes from the tool.
    void Receive(std::span<const uint8_t> bytes);
    // The remote end hangs up: "NO CARRIER" and back to command mode.
    void DropCall();

    bool Connected() const { return connected_; }
    // Every command line the modem received, in order.
    const std::vector<std::string>& Commands() const { return commands_; }
    // Numbers dialled, as they reached the modem.
    const std::vector<std::string>& Dialled() const { return dialled_; }

private:
    void Command(const std::string& line);
    void Reply(const std::string& text);

    TEmulatorHost& host_;
    TMasterEmulator& master_;
    std::map<std::string, TDialOutcome> outcomes_;
    std::string line_;
    bool connected_ = false;
    bool online_ = false;
    // Counts dial attempts so a cancelled dial's late outcome is ignored.
    uint64_t dialSerial_ = 0;
    bool dialling_ = false;
    int64_t lastDataUs_ = 0;
    size_t plusCount_ = 0;
    std::vector<std::string> commands_;
    std::vector<std::string> dialled_;
};

} // namespace vexa::test
