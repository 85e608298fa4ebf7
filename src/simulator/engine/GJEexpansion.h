#pragma once
// TGJEexpansion: the simulated GJE expansion module (ten voltage inputs,
// sixteen digital inputs, four digital outputs).
//
//   identity reply 21 + a, input frames 202 + 10a (two frames, A and B),
//   status 203 + 10a, outputs from the master 201 + 10a, configuration
//   200 + 10a (a = address 0-3).

#include "simulator/engine/VEXAExpansion.h"

namespace vexa::sim {

class TGJEexpansion : public TVEXAExpansion {
    Q_OBJECT

public:
    TGJEexpansion(TCanInterface& can, uint8_t address);

    void SendInputFrame1() override;
    void SendStatus() override;
    void ReceiveOutputs1(const CanRxFrame& frame) override;
    void ReceiveConfiguration(const CanRxFrame& frame) override;
};

} // namespace vexa::sim
