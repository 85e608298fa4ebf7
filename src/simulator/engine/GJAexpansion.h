#pragma once
// TGJAexpansion: the simulated GJA expansion module (eight voltage inputs, two
// frequency inputs, six current outputs, eight digital outputs).
//
//   identity reply 11 + a, input frames 103 + 10a (two frames, A and B) and
//   104 + 10a, status 105 + 10a, outputs from the master 102 + 10a,
//   configuration 100 + 10a and 101 + 10a (a = address 0-3).

#include "simulator/engine/VEXAExpansion.h"

namespace vexa::sim {

class TGJAexpansion : public TVEXAExpansion {
    Q_OBJECT

public:
    TGJAexpansion(TCanInterface& can, uint8_t address);

    void SendInputFrame1() override;
    void SendInputFrame2() override;
    void SendStatus() override;
    void ReceiveOutputs1(const CanRxFrame& frame) override;
    void ReceiveConfiguration(const CanRxFrame& frame) override;

private:
    uint8_t ModuleFlagsLocked() const;
    uint8_t CurrentFlagsLocked(int first) const;
};

} // namespace vexa::sim
