#pragma once
// The panel of a GJA2: voltage and frequency inputs, current, PWM and
// digital outputs; its reference errors are VREF-A and VREF-B.

#include "simulator/panels/ModulePanel.h"

namespace vexa::sim {

class TGJA2Panel : public TModulePanel {
    Q_OBJECT

public:
    TGJA2Panel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber);

    void ResetErrors() override;
    void ReadSettings(TSeqReader& Reader, int FormatVersion) override;
    void WriteSettings(TFileWriter& Writer) override;
};

} // namespace vexa::sim
