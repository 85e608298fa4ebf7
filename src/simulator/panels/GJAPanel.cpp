/*
 * Builds the GJA panel, hides the address and software error items and adds voltage, frequency,
 * current and digital boxes left to right. Reset and settings also cover voltage-input shorts and
 * current-output faults.
 */
#include "simulator/panels/GJAPanel.h"

#include "model/ModuleTypes.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/ModelPanelSteps.h"
#include "simulator/panels/PanelSettings.h"
#include "simulator/panels/SliderInputGroup.h"

#include <QAction>

namespace vexa::sim {

TGJAPanel::TGJAPanel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber)
    : TModulePanel(Owner, ApplInfo, mtGJA, ModuleNumber)
{
    miAddressError->setVisible(false);
    miSoftwareError->setVisible(false);
    // Each Add call advances x past its box, and SetLayoutWidth uses the final x.
    int x = HeaderOffset;
    AddVoltageInputs(x);
    AddFrequencyInputs(x);
    AddCurrentOutputs(x, 0);
    AddDigitalOutputs(x, 0);
    SetLayoutWidth(x);
    SetFocusCaption(VoltageInputs(), FocusedVoltageCaption);
    SetFocusCaption(FrequencyInputs(), FocusedFrequencyCaption);
    for (QWidget* box : {static_cast<QWidget*>(VoltageInputs()), static_cast<QWidget*>(FrequencyInputs()),
                         static_cast<QWidget*>(CurrentOutputs()), static_cast<QWidget*>(DigitalOutputs())})
        FollowCollapse(box);
}

void TGJAPanel::ResetErrors()
{
    TModulePanel::ResetErrors();
    // The base reset runs first; ClearFaults also tells the module that every pair's faults are
    // gone.
    VoltageInputs()->RemoveShorts();
    CurrentOutputs()->ClearFaults();
}

void TGJAPanel::ReadSettings(TSeqReader& Reader, int FormatVersion)
{
    TModulePanel::ReadSettings(Reader, FormatVersion);
    // The read order must match WriteSettings: base data, then short states, then fault pairs.
    ReadShortStates(Reader, *VoltageInputs());
    ReadFaultPairs(Reader, *this, CurrentOutputs()->RowCount());
}

void TGJAPanel::WriteSettings(TFileWriter& Writer)
{
    TModulePanel::WriteSettings(Writer);
    WriteShortStates(Writer, *VoltageInputs());
    WriteFaultPairs(Writer, *this, CurrentOutputs()->RowCount());
}

} // namespace vexa::sim
