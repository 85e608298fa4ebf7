/*
 * Builds the GJE panel with voltage inputs, digital inputs and digital outputs, and hides four
 * error items. Reset also removes voltage-input shorts. Settings also store the shorts and each
 * button's momentary mode.
 */
#include "simulator/panels/GJEPanel.h"

#include "model/ModuleTypes.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/ModelPanelSteps.h"
#include "simulator/panels/PanelSettings.h"
#include "simulator/panels/SliderInputGroup.h"

#include <QAction>

namespace vexa::sim {

TGJEPanel::TGJEPanel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber)
    : TModulePanel(Owner, ApplInfo, mtGJE, ModuleNumber)
{
    // All four of these error items are hidden for this module.
    for (QAction* item : {miTemperatureError, miBatError, miAddressError, miSoftwareError})
        item->setVisible(false);
    int x = HeaderOffset;
    AddVoltageInputs(x);
    // Eight buttons per line put inputs 0..7 in the upper line.
    AddDigitalInputs(x, 8, 0);
    AddDigitalOutputs(x, 0);
    SetLayoutWidth(x);
    SetFocusCaption(VoltageInputs(), FocusedVoltageCaption);
    SetFocusCaption(DigitalInputs(), FocusedDigitalCaption);
    for (QWidget* box : {static_cast<QWidget*>(VoltageInputs()), static_cast<QWidget*>(DigitalInputs()),
                         static_cast<QWidget*>(DigitalOutputs())})
        FollowCollapse(box);
}

void TGJEPanel::ResetErrors()
{
    TModulePanel::ResetErrors();
    VoltageInputs()->RemoveShorts();
}

void TGJEPanel::ReadSettings(TSeqReader& Reader, int FormatVersion)
{
    TModulePanel::ReadSettings(Reader, FormatVersion);
    ReadShortStates(Reader, *VoltageInputs());
    // The read order must match WriteSettings: base data, then shorts, then momentary flags.
    ReadMomentary(Reader, *DigitalInputs());
}

void TGJEPanel::WriteSettings(TFileWriter& Writer)
{
    TModulePanel::WriteSettings(Writer);
    WriteShortStates(Writer, *VoltageInputs());
    WriteMomentary(Writer, *DigitalInputs());
}

} // namespace vexa::sim
