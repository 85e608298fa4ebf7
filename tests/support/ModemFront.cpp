/*
 * Emulates a modem in front of the master. Receive sends bytes to the master while online_;
 * otherwise it builds lines that Command handles at each '\r'. A dial's outcome runs later through
 * host_.After, and dialSerial_ discards an outcome from a dial that was cancelled or replaced.
 * "+++" clears only online_, so "ATO" can resume a call; "ATH" and DropCall clear connected_ as
 * well.
 */
#include "ModemFront.h"

#include <algorithm>
#include <cctype>

namespace vexa::test {

void TModemFront::Reply(const std::string& text)
{
    const std::string line = "\r\n" + text + "\r\n";
    host_.SendBytes(std::vector<uint8_t>(line.begin(), line.end()));
}

void TModemFront::Receive(std::span<const uint8_t> bytes)
{
    const int64_t now = host_.NowUs();
    if (online_) {
        // "+++" after the guard time escapes, also when its pluses arrive in
        // more than one piece.
        const bool pluses = std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == '+'; });
        // Once an escape has begun, later pieces skip the guard check: "+" then "++" counts 1,
        // then 3.
        if (pluses && (plusCount_ > 0 || now - lastDataUs_ >= GuardUs)) {
            plusCount_ += bytes.size();
            if (plusCount_ >= 3) {
                plusCount_ = 0;
                online_ = false;
                // "OK" comes one more guard time later.
                host_.After(GuardUs, [this] { Reply("OK"); });
            }
            return;
        }
        plusCount_ = 0;
        lastDataUs_ = now;
        master_.Receive(bytes);
        return;
    }
    // Any bytes cancel the dial, even without a '\r'.
    if (dialling_) {
        // A key pressed while dialling cancels the call.
        dialling_ = false;
        ++dialSerial_;
        Reply("NO CARRIER");
    }
    for (uint8_t byte : bytes) {
        if (byte == '\r') {
            const std::string line = line_;
            line_.clear();
            Command(line);
        } else if (byte != '\n' && !(byte == '+' && line_.empty())) {
            line_ += static_cast<char>(byte);
        }
    }
}

void TModemFront::Command(const std::string& line)
{
    std::string upper = line;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    // Lines not starting with "AT" are neither recorded nor answered.
    if (upper.rfind("AT", 0) != 0)
        return;
    commands_.push_back(line);
    // "ATD" while connected is not dialled; it falls through and gets "OK".
    if (upper.rfind("ATD", 0) == 0 && !connected_) {
        // "ATDT123" and "ATDP123" both yield "123", stored upper-cased.
        std::string number = upper.substr(3);
        if (!number.empty() && (number[0] == 'T' || number[0] == 'P'))
            number.erase(0, 1);
        dialled_.push_back(number);
        TDialOutcome outcome;
        // Numbers without an outcome use the default: "CONNECT 9600" after 200 ms.
        if (auto it = outcomes_.find(number); it != outcomes_.end())
            outcome = it->second;
        dialling_ = true;
        const uint64_t serial = ++dialSerial_;
        // With silence, the dial stays in progress until a byte cancels it.
        if (outcome.Reply.empty())
            return;
        host_.After(outcome.DelayUs, [this, serial, outcome] {
            if (serial != dialSerial_ || !dialling_)
                return;
            dialling_ = false;
            Reply(outcome.Reply);
            if (outcome.Reply.rfind("CONNECT", 0) == 0) {
                // "CONNECT 9600" gives atoi(" 9600") = 9600; a bare "CONNECT" gives 0 and leaves
                // the rate unchanged.
                const int rate = std::atoi(outcome.Reply.c_str() + 7);
                if (rate > 0)
                    master_.SetBaudRate(rate);
                connected_ = true;
                online_ = true;
                lastDataUs_ = host_.NowUs();
            }
        });
        return;
    }
    if (upper.rfind("ATH", 0) == 0) {
        connected_ = false;
        online_ = false;
        // Without SilentHangUp, the hang-up falls through to "OK".
        if (SilentHangUp)
            return;
    } else if (upper == "ATO" && connected_) {
        Reply("CONNECT");
        online_ = true;
        return;
    }
    Reply("OK");
}

void TModemFront::DropCall()
{
    if (!connected_)
        return;
    connected_ = false;
    online_ = false;
    Reply("NO CARRIER");
}

} // namespace vexa::test
