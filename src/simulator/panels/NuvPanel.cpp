/*
 * Builds the Nuv joystick module panel and saves and restores its settings block. After the base
 * panel's part, ReadSettings and WriteSettings handle, in the same order, the voltage rows' short
 * states, the digital buttons' momentary flags and one spring byte per direction row. The read
 * stops before the spring bytes for blocks older than version 102.
 */
#include "simulator/panels/NuvPanel.h"

#include "model/ModuleTypes.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/ModelPanelSteps.h"
#include "simulator/panels/PanelSettings.h"
#include "simulator/panels/SliderInputGroup.h"

#include <QAction>

namespace vexa::sim {

namespace {

// The version from which the blocks hold the direction sliders' spring loading.
constexpr int SpringingVersion = 102;

} // namespace

TNuvPanel::TNuvPanel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber)
    : TModulePanel(Owner, ApplInfo, mtNuv, ModuleNumber)
{
    miAddressError->setVisible(false);
    miSoftwareError->setVisible(false);
    // The running x offset starts after the header and is handed through each Add call in turn;
    // its final value sets the layout width.
    int x = HeaderOffset;
    AddVoltageInputs(x);
    AddDigitalInputs(x, 5, 0);
    AddDirectionInputs(x);
    AddDigitalOutputs(x, 0);
    SetLayoutWidth(x);
    SetFocusCaption(VoltageInputs(), FocusedVoltageCaption);
    SetFocusCaption(DigitalInputs(), FocusedDigitalCaption);
    SetFocusCaption(DirectionInputs(), QStringLiteral("Di&rection"));
    // Only the three input boxes follow collapsing; the digital output box is not passed here.
    for (QWidget* box : {static_cast<QWidget*>(VoltageInputs()), static_cast<QWidget*>(DigitalInputs()),
                         static_cast<QWidget*>(DirectionInputs())})
        FollowCollapse(box);
}

void TNuvPanel::ResetErrors()
{
    TModulePanel::ResetErrors();
    // Besides the base panel's errors, every voltage row with a channel loses its short and
    // resends its slider value.
    VoltageInputs()->RemoveShorts();
}

void TNuvPanel::ReadSettings(TSeqReader& Reader, int FormatVersion)
{
    TModulePanel::ReadSettings(Reader, FormatVersion);
    ReadShortStates(Reader, *VoltageInputs());
    ReadMomentary(Reader, *DigitalInputs());
    // Older blocks do not hold the spring loading.
    if (FormatVersion < SpringingVersion)
        return;
    // One byte per direction row, nonzero meaning spring loaded.
    for (int i = 0; i < DirectionInputs()->RowCount(); ++i)
        DirectionInputs()->Slider(i)->SetSpringing(ReadByte(Reader) != 0);
}

void TNuvPanel::WriteSettings(TFileWriter& Writer)
{
    TModulePanel::WriteSettings(Writer);
    WriteShortStates(Writer, *VoltageInputs());
    WriteMomentary(Writer, *DigitalInputs());
    // Spring bytes are written unconditionally, after the same fields and in the same order in
    // which ReadSettings reads them.
    for (int i = 0; i < DirectionInputs()->RowCount(); ++i)
        WriteByte(Writer, DirectionInputs()->Slider(i)->Springing() ? 1 : 0);
}

} // namespace vexa::sim
