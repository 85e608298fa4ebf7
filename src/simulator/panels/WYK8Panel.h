#pragma once
// The panel of a WYK8 console's own inputs and outputs: voltage, digital and
// frequency inputs in the upper row; current, PWM and digital outputs and
// the alarm lamp in the lower one.

#include "simulator/panels/ModulePanel.h"

class QGroupBox;
class QLabel;

namespace vexa::sim {

class TWYK8Panel : public TModulePanel {
    Q_OBJECT

public:
    TWYK8Panel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber);

    void RefreshChannels() override;
    void ResetErrors() override;
    void ReadSettings(TSeqReader& Reader, int FormatVersion) override;
    void WriteSettings(TFileWriter& Writer) override;

    QGroupBox* AlarmBox() const { return FAlarmBox; }
    TLed* AlarmLamp() const { return FAlarmLamp; }

protected:
    void ShowOutput(TChannelType Kind, int Index, int Value) override;

private:
    QGroupBox* FAlarmBox;
    QLabel* FAlarmLabel;
    TLed* FAlarmLamp;
};

} // namespace vexa::sim
