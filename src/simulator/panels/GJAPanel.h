#pragma once
// The panel of a GJA: voltage and frequency inputs, current and digital outputs.

#include "simulator/panels/ModulePanel.h"

namespace vexa::sim {

class TGJAPanel : public TModulePanel {
    Q_OBJECT

public:
    TGJAPanel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber);

    void ResetErrors() override;
    void ReadSettings(TSeqReader& Reader, int FormatVersion) override;
    void WriteSettings(TFileWriter& Writer) override;
};

} // namespace vexa::sim
