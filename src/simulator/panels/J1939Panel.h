#pragma once
// The J1939 device panel: the J1939 device on the J1939 network of a GJF2.
// It sets the J1939 analog inputs (JAIN, two "Analog in" boxes) and digital
// inputs (JDIN) the device sends, shows the J1939 outputs the application
// drives (JDOUT lamps, "Analog out" bars, the JGAS value) and opens the
// engine diagnostics window that injects DM1 messages. Its module number is
// its host's + 4, which keeps its place in the panel table and the settings
// block apart from the host's; every channel it shows is the host's.

#include "platform/can/CanFrames.h"
#include "simulator/panels/ModulePanel.h"

#include <functional>

namespace vexa::sim {

class TAnalogOutputGroup;
class TVEXAsystem;

// The panel number of a GJF2's J1939 device panel: the host's + 4.
inline constexpr uint8_t J1939PanelNumberOffset = 4;

class TJ1939Panel : public TModulePanel {
    Q_OBJECT

public:
    TJ1939Panel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t HostNumber);

    uint8_t HostNumber() const { return uint8_t(ModuleNumber() - J1939PanelNumberOffset); }
    uint8_t ChannelModuleNumber() const override { return HostNumber(); }
    void RefreshChannels() override;
    void ReadSettings(TSeqReader& Reader, int FormatVersion) override;
    void WriteSettings(TFileWriter& Writer) override;

    // The engine that writes the DM1 frames and restarts the master, and the
    // host module's DM1 template (read under the module's lock).
    void SetDiagnostics(TVEXAsystem* Engine, std::function<CanTxFrame()> DiagFrame);
    // "Engine &diagnostic...": the engine diagnostics window, modal, set from the template.
    void EngineDiagnosticClick();

    // Box 0 holds JAIN rows 0-14, box 1 the rest.
    TSliderInputGroup* AnalogInputs(int Box) const { return FAnalogInputs[Box]; }
    TAnalogOutputGroup* AnalogOutputs() const { return FAnalogOutputs; }
    QAction* miEngineDiagnostic = nullptr;

protected:
    void ShowOutput(TChannelType Kind, int Index, int Value) override;
    QWidget* ChannelControl(TChannelType Kind, int Index) const override;

private:
    TSliderInputGroup* FAnalogInputs[2] = {nullptr, nullptr};
    TAnalogOutputGroup* FAnalogOutputs = nullptr;
    TVEXAsystem* FEngine = nullptr;
    std::function<CanTxFrame()> FDiagFrame;
};

// Whether the application has a channel of a J1939 kind that the device
// panel shows (JAIN, JGAS, JDIN, JAOUT or JDOUT).
bool HasJ1939Channels(const TApplInfo& ApplInfo);

} // namespace vexa::sim
