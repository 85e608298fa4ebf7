/*
 * Builds the GJA2 panel. It renames the reference-error item to VREF-A, shows the VREF-B item and
 * hides the address and software error items. It then adds its boxes left to right. Resetting and
 * settings persistence are extended with voltage-input shorts and current-output faults.
 */
#include "simulator/panels/GJA2Panel.h"

#include "model/ModuleTypes.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/ModelPanelSteps.h"
#include "simulator/panels/PanelSettings.h"
#include "simulator/panels/PwmOutputGroup.h"
#include "simulator/panels/SliderInputGroup.h"

#include <QAction>

namespace vexa::sim {

TGJA2Panel::TGJA2Panel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber)
    : TModulePanel(Owner, ApplInfo, mtGJA2, ModuleNumber)
{
    miVrefError->setText(QStringLiteral("VREF-A error"));
    miVrefBError->setVisible(true);
    miAddressError->setVisible(false);
    miSoftwareError->setVisible(false);
    // Each Add call places its box at x and moves x past it; the final x sets the panel width.
    int x = HeaderOffset;
    AddVoltageInputs(x);
    AddFrequencyInputs(x);
    AddCurrentOutputs(x, 0);
    AddPwmOutputs(x, 0);
    AddDigitalOutputs(x, 0);
    SetLayoutWidth(x);
    SetFocusCaption(VoltageInputs(), FocusedVoltageCaption);
    SetFocusCaption(FrequencyInputs(), FocusedFrequencyCaption);
    for (QWidget* box : {static_cast<QWidget*>(VoltageInputs()), static_cast<QWidget*>(FrequencyInputs()),
                         static_cast<QWidget*>(CurrentOutputs()), static_cast<QWidget*>(DigitalOutputs()),
                         static_cast<QWidget*>(PwmOutputs())})
        FollowCollapse(box);
}

void TGJA2Panel::ResetErrors()
{
    TModulePanel::ResetErrors();
    VoltageInputs()->RemoveShorts();
    for (int i = 0; i < VoltageInputs()->RowCount(); ++i)
        SetErrorFlag(ctVIN, i, 0, 3);
    CurrentOutputs()->ClearFaults();
}

void TGJA2Panel::ReadSettings(TSeqReader& Reader, int FormatVersion)
{
    TModulePanel::ReadSettings(Reader, FormatVersion);
    // The read order must match WriteSettings: base data, then short states, then fault pairs.
    ReadShortStates(Reader, *VoltageInputs());
    ReadFaultPairs(Reader, *this, CurrentOutputs()->RowCount());
}

void TGJA2Panel::WriteSettings(TFileWriter& Writer)
{
    TModulePanel::WriteSettings(Writer);
    WriteShortStates(Writer, *VoltageInputs());
    WriteFaultPairs(Writer, *this, CurrentOutputs()->RowCount());
}

} // namespace vexa::sim
