#pragma once
// The panel of a GJF2: voltage and frequency inputs in the upper row;
// current, PWM and digital outputs and the EGAS output in the lower one.
// The EGAS bar's popup injects the EGAS faults, which a reset of all
// errors leaves raised.

#include "simulator/panels/ModulePanel.h"

namespace vexa::sim {

class TGJF2Panel : public TModulePanel {
    Q_OBJECT

public:
    TGJF2Panel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber);

    void ResetErrors() override;
    void ReadSettings(TSeqReader& Reader, int FormatVersion) override;
    void WriteSettings(TFileWriter& Writer) override;

    QMenu* EgasMenu() const { return FEgasMenu; }
    QAction* miEgasError = nullptr;
    QAction* miEgasVrefError = nullptr;
    uint8_t EgasError = 0;
    uint8_t EgasVrefError = 0;

private:
    QMenu* FEgasMenu;
};

} // namespace vexa::sim
