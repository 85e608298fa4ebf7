#pragma once
// Where a frame from the master goes: which simulated modules (by module type
// and address 0-3) run which operation, in the order they run. The routes name
// every module that could be addressed; the engine skips those it does not
// simulate.
//
// Network commands (identifier 0): byte 0 the node, byte 1 the request (1 asks
// for an identity object), byte 2 the object or the node's command code.

#include "platform/can/CanFrames.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vexa::sim {

enum class TFrameOp : uint8_t {
    SendIdentity,            // the identity object of byte 2
    SendIdentityBeyondTable, // the same, by every module kept beyond addresses 0-3
    SendKeepAlive,           // the system's keep-alive frame (no module)
    SendInputs,
    SendInputFrame1,
    SendInputFrame2,
    SendStatus,
    ReceiveConfiguration,
    ReceiveOutputs1,
    ReceiveOutputs2,
    ReceiveJ1939Frame,
    ReceiveGasValue,
};

struct TFrameRoute {
    TFrameOp Op;
    uint8_t ModuleType;
    uint8_t Address;
    bool operator==(const TFrameRoute&) const = default;
};

class TFrameRoutes {
public:
    static constexpr size_t Capacity = 48;
    void Add(TFrameOp op, uint8_t moduleType = 0, uint8_t address = 0) { routes_[count_++] = {op, moduleType, address}; }
    const TFrameRoute* begin() const { return routes_.data(); }
    const TFrameRoute* end() const { return routes_.data() + count_; }
    size_t size() const { return count_; }
    const TFrameRoute& operator[](size_t i) const { return routes_[i]; }

private:
    std::array<TFrameRoute, Capacity> routes_{};
    size_t count_ = 0;
};

TFrameRoutes RouteFrame(const CanRxFrame& frame);

} // namespace vexa::sim
