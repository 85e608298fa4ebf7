#pragma once
// The panel of a Nuv joystick module: voltage inputs, digital inputs in two
// lines of five, the three direction rows X, Y, Z and its digital output.

#include "simulator/panels/ModulePanel.h"

namespace vexa::sim {

class TNuvPanel : public TModulePanel {
    Q_OBJECT

public:
    TNuvPanel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber);

    void ResetErrors() override;
    void ReadSettings(TSeqReader& Reader, int FormatVersion) override;
    void WriteSettings(TFileWriter& Writer) override;
};

} // namespace vexa::sim
