#pragma once
// TGJHexpansion: the simulated GJH module (ten voltage inputs, sixteen digital
// inputs and four flags), at address 0 only. It receives no frames: its
// watchdog is restarted each time it sends its inputs.
//
//   identity reply 1011 + a, input frames 1110 and 1111 (on node 0 code 0 and
//   on node 100), no status, outputs or configuration of its own.

#include "simulator/engine/VEXAExpansion.h"

namespace vexa::sim {

inline constexpr uint32_t GjhInputFrameA = 1110;
inline constexpr uint32_t GjhInputFrameB = 1111;

class TGJHexpansion : public TVEXAExpansion {
    Q_OBJECT

public:
    TGJHexpansion(TCanInterface& can, uint8_t address);

    void SendInputFrame1() override;
    // Kinds 9-12: radio error, emergency stop, battery low, second address error.
    void SetErrorFlag(TChannelType kind, int index, uint8_t on, uint8_t errorKind) override;

private:
    uint8_t RadioError_ = 0;
    uint8_t EmergencyStop_ = 0;
    uint8_t BatteryLow_ = 0;
    uint8_t SecondAddressError_ = 0;
    uint8_t FurtherFlags_[2] = {0, 0}; // sent, never set
};

} // namespace vexa::sim
