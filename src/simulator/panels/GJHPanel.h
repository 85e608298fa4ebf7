#pragma once
// The panel of a GJH radio remote: spring-loadable voltage inputs, digital
// inputs, and its own faults (radio, emergency stop, battery low, address).

#include "simulator/panels/ModulePanel.h"

namespace vexa::sim {

class TGJHPanel : public TModulePanel {
    Q_OBJECT

public:
    TGJHPanel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber);

    void ResetErrors() override;
    void ReadSettings(TSeqReader& Reader, int FormatVersion) override;
    void WriteSettings(TFileWriter& Writer) override;

    uint8_t RadioError = 0;
    uint8_t EmergencyStop = 0;
    uint8_t BatteryLow = 0;
    uint8_t RemoteAddressError = 0;
    QAction* miRadioError = nullptr;
    QAction* miEmergencyStop = nullptr;
    QAction* miBatteryLow = nullptr;
    QAction* miRemoteAddressError = nullptr;
};

} // namespace vexa::sim
