#pragma once
// The panel of a GJE: voltage inputs, digital inputs in two lines of eight,
// digital outputs.

#include "simulator/panels/ModulePanel.h"

namespace vexa::sim {

class TGJEPanel : public TModulePanel {
    Q_OBJECT

public:
    TGJEPanel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber);

    void ResetErrors() override;
    void ReadSettings(TSeqReader& Reader, int FormatVersion) override;
    void WriteSettings(TFileWriter& Writer) override;
};

} // namespace vexa::sim
