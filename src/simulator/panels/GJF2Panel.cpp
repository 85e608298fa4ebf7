/*
 * Lays out the GJF2 module panel in two rows, each with its own x cursor, and wires one EGAS fault
 * menu that every EGAS bar shares. The EGAS faults live in two bytes that the menu flips and
 * reports through SetErrorFlag as flags 14 and 15. The menu's check marks are recomputed from
 * those bytes each time it opens. ShowOutput sends the J1939 output kinds to the device panel made
 * by AddJ1939Panel and every other kind to the base. The settings block is the base frame, then
 * the voltage inputs' short states, then the current outputs' fault pairs.
 */
#include "simulator/panels/GJF2Panel.h"

#include "model/ModuleTypes.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/EgasOutputGroup.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/J1939Panel.h"
#include "simulator/panels/ModelPanelSteps.h"
#include "simulator/panels/PanelSettings.h"
#include "simulator/panels/PwmOutputGroup.h"
#include "simulator/panels/SliderInputGroup.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace vexa::sim {

TGJF2Panel::TGJF2Panel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber)
    : TModulePanel(Owner, ApplInfo, mtGJF2, ModuleNumber), FEgasMenu(new QMenu(this))
{
    miAddressError->setVisible(false);
    miSoftwareError->setVisible(false);
    // Each Add call places its box at the cursor and moves the cursor past the box plus a 4-pixel
    // gap, so upper and lower end at the right edge of their rows.
    int upper = HeaderOffset;
    AddVoltageInputs(upper);
    AddFrequencyInputs(upper);
    int lower = HeaderOffset;
    AddCurrentOutputs(lower, 1);
    AddPwmOutputs(lower, 1);
    AddDigitalOutputs(lower, 1);
    AddEgasOutputs(lower, 1);
    // The panel is as wide as its longer row: a lower row ending at 520 beside an upper row ending
    // at 400 gives 520.
    SetLayoutWidth(std::max(upper, lower));
    SetFocusCaption(VoltageInputs(), FocusedVoltageCaption);
    SetFocusCaption(FrequencyInputs(), FocusedFrequencyCaption);
    for (QWidget* box : {static_cast<QWidget*>(VoltageInputs()), static_cast<QWidget*>(FrequencyInputs()),
                         static_cast<QWidget*>(CurrentOutputs()), static_cast<QWidget*>(DigitalOutputs()),
                         static_cast<QWidget*>(PwmOutputs())})
        FollowCollapse(box);

    miEgasError = FEgasMenu->addAction(QStringLiteral("&EGAS error"));
    miEgasVrefError = FEgasMenu->addAction(QStringLiteral("EGAS &VREF error"));
    miEgasError->setCheckable(true);
    miEgasVrefError->setCheckable(true);
    // Flip the byte between 0 and 1 and report it; SetErrorFlag also updates bit 14 of the status
    // LED's flag set.
    connect(miEgasError, &QAction::triggered, this, [this] {
        EgasError = EgasError ? 0 : 1;
        SetErrorFlag(ctEGAS, 0, EgasError, 14);
    });
    connect(miEgasVrefError, &QAction::triggered, this, [this] {
        EgasVrefError = EgasVrefError ? 0 : 1;
        SetErrorFlag(ctEGAS, 0, EgasVrefError, 15);
    });
    connect(FEgasMenu, &QMenu::aboutToShow, this, [this] {
        miEgasError->setChecked(EgasError != 0);
        miEgasVrefError->setChecked(EgasVrefError != 0);
    });
    // One menu serves every EGAS bar, with no chosen step, since both faults are reported on EGAS
    // channel 0.
    for (int i = 0; i < EgasOutputs()->RowCount(); ++i)
        SetRowMenu(EgasOutputs()->Bar(i), FEgasMenu);
}

void TGJF2Panel::ResetErrors()
{
    // The base clears the module's own error bytes first; the EGAS bytes are not touched here.
    TModulePanel::ResetErrors();
    VoltageInputs()->RemoveShorts();
    // Every voltage row's flag 3 is sent as off, matching the shorts just removed.
    for (int i = 0; i < VoltageInputs()->RowCount(); ++i)
        SetErrorFlag(ctVIN, i, 0, 3);
    CurrentOutputs()->ClearFaults();
}

TJ1939Panel* TGJF2Panel::AddJ1939Panel()
{
    // An HZ2 master's panel (number 10) has no J1939 network of its own.
    if (ModuleNumber() >= J1939PanelNumberOffset || !ApplInfo() || !HasJ1939Channels(*ApplInfo()))
        return nullptr;
    // FJ1939Panel is a QPointer, so once the device panel is destroyed it reads as null and
    // ShowOutput stops forwarding.
    FJ1939Panel = new TJ1939Panel(parentWidget(), ApplInfo(), ModuleNumber());
    return FJ1939Panel;
}

TJ1939Panel* TGJF2Panel::J1939Panel() const { return FJ1939Panel; }

void TGJF2Panel::ShowOutput(TChannelType Kind, int Index, int Value)
{
    switch (Kind) {
    case ctJGAS:
    case ctJAOUT:
    case ctJDOUT:
        if (FJ1939Panel)
            FJ1939Panel->OutputChange(Kind, uint8_t(Index), Value);
        break;
    default:
        TModulePanel::ShowOutput(Kind, Index, Value);
        break;
    }
}

void TGJF2Panel::ReadSettings(TSeqReader& Reader, int FormatVersion)
{
    // These reads must keep WriteSettings' order, since each step consumes the stream where the
    // previous one stopped.
    TModulePanel::ReadSettings(Reader, FormatVersion);
    ReadShortStates(Reader, *VoltageInputs());
    ReadFaultPairs(Reader, *this, CurrentOutputs()->RowCount());
}

void TGJF2Panel::WriteSettings(TFileWriter& Writer)
{
    TModulePanel::WriteSettings(Writer);
    WriteShortStates(Writer, *VoltageInputs());
    WriteFaultPairs(Writer, *this, CurrentOutputs()->RowCount());
}

} // namespace vexa::sim
