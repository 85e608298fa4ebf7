#pragma once
// TCanMaster: a master module on a virtual CAN bus, for the simulator's tests
// and benchmarks. It asks for identity objects, sends network commands by node
// and code, configuration and output frames, and runs master cycles (a set of
// frames sent together at a chosen period); the simulator's answers are
// recorded with their times of arrival (the peer's record).
//
// Network command (identifier 0): node, request (1: identity object), object
// or command code.

#include "CanBusPeer.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace vexa::test {

inline constexpr uint32_t NetworkCommandId = 0;
inline constexpr uint8_t IdentityRequest = 1;

using TMasterFrame = std::pair<uint32_t, QByteArray>;

// The frames of an identity request and of a network command.
TMasterFrame IdentityRequestFrame(uint8_t object, uint8_t node = 0);
TMasterFrame NetworkCommandFrame(uint8_t node, uint8_t code);

class TCanMaster {
public:
    explicit TCanMaster(const QString& url);
    ~TCanMaster();
    TCanMaster(const TCanMaster&) = delete;
    TCanMaster& operator=(const TCanMaster&) = delete;

    bool Connected() const { return peer_.Connected(); }
    TCanBusPeer& Peer() { return peer_; }

    std::chrono::steady_clock::time_point RequestIdentity(uint8_t object, uint8_t node = 0);
    std::chrono::steady_clock::time_point NetworkCommand(uint8_t node, uint8_t code);
    // A configuration or output frame.
    std::chrono::steady_clock::time_point SendFrame(uint32_t id, const QByteArray& data);

    // Sends `frames` together every `period` until StopCycles (or the end).
    void StartCycles(std::chrono::milliseconds period, std::vector<TMasterFrame> frames);
    void StopCycles();
    int CyclesSent() const { return cycles_.load(); }

    // The answers recorded since index `from` with identifier `id`.
    std::vector<TPeerFrame> Answers(uint32_t id, size_t from = 0) const;
    // The next answer with identifier `id` at index `from` or later.
    std::optional<TPeerFrame> AwaitAnswer(uint32_t id, int ms, size_t from) const;
    size_t Mark() const { return peer_.ReceivedCount(); }

private:
    TCanBusPeer peer_;
    std::thread cycler_;
    std::atomic<bool> cycling_{false};
    std::atomic<int> cycles_{0};
};

} // namespace vexa::test
