#pragma once
// The panel of a GJF2: voltage and frequency inputs in the upper row;
// current, PWM and digital outputs and the EGAS output in the lower one.
// The EGAS bar's popup injects the EGAS faults, which a reset of all
// errors leaves raised. When the application has J1939 channels the panel
// adds a J1939 device panel for its module and passes it the J1939 outputs.

#include "simulator/panels/ModulePanel.h"

#include <QPointer>

namespace vexa::sim {

class TJ1939Panel;

class TGJF2Panel : public TModulePanel {
    Q_OBJECT

public:
    TGJF2Panel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber);

    void ResetErrors() override;
    void ReadSettings(TSeqReader& Reader, int FormatVersion) override;
    void WriteSettings(TFileWriter& Writer) override;

    // Creates the J1939 device panel of this module (same owner) when the
    // application has a JAIN, JGAS, JDIN, JAOUT or JDOUT channel; none for
    // an HZ2 master's own inputs and outputs. The caller places and wires it.
    TJ1939Panel* AddJ1939Panel();
    TJ1939Panel* J1939Panel() const;

    QMenu* EgasMenu() const { return FEgasMenu; }
    QAction* miEgasError = nullptr;
    QAction* miEgasVrefError = nullptr;
    uint8_t EgasError = 0;
    uint8_t EgasVrefError = 0;

protected:
    void ShowOutput(TChannelType Kind, int Index, int Value) override;

private:
    QMenu* FEgasMenu;
    QPointer<TJ1939Panel> FJ1939Panel;
};

} // namespace vexa::sim
