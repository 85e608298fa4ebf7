/*
 * Builds the WYK8 panel on top of TModulePanel. The constructor fills an upper row with input
 * groups and a lower row with output groups and an alarm box, then sizes the panel to the wider
 * row. Each override calls the base class first, then handles what only this module has: the alarm
 * lamp bound to the ctALRM channels, the voltage-input shorts, the current-output faults and the
 * VREF-B error byte. ReadSettings and WriteSettings walk one sequential stream, so their steps
 * must stay in the same order.
 */
#include "simulator/panels/WYK8Panel.h"

#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/ModelPanelSteps.h"
#include "simulator/panels/PanelSettings.h"
#include "simulator/panels/PwmOutputGroup.h"
#include "simulator/panels/SliderInputGroup.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace vexa::sim {

TWYK8Panel::TWYK8Panel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t ModuleNumber)
    : TModulePanel(Owner, ApplInfo, mtWYK8, ModuleNumber)
{
    // Adapts the base panel's error menu: the VREF item is relabelled for A, the VREF-B item is
    // shown, and the address and software error items are hidden.
    miVrefError->setText(QStringLiteral("VREF-A error"));
    miVrefBError->setVisible(true);
    miAddressError->setVisible(false);
    miSoftwareError->setVisible(false);
    // upper and lower hold each row's x position, starting after the header, and the wider of the
    // two becomes the layout width.
    int upper = HeaderOffset;
    AddVoltageInputs(upper);
    AddDigitalInputs(upper, 5, 0);
    AddFrequencyInputs(upper);
    int lower = HeaderOffset;
    AddCurrentOutputs(lower, 1);
    AddPwmOutputs(lower, 1);
    AddDigitalOutputs(lower, 1);
    FAlarmBox = new QGroupBox(QStringLiteral("Alarm"), this);
    // The alarm box sits in the lower row at y 152, and the next group starts 4 pixels after it.
    FAlarmBox->setGeometry(lower, 24 + 128, 96, 126);
    lower += FAlarmBox->width() + 4;
    FAlarmLabel = new QLabel(QStringLiteral("A"), FAlarmBox);
    FAlarmLabel->move(13, 15);
    FAlarmLabel->adjustSize();
    FAlarmLamp = new TLed(FAlarmBox);
    FAlarmLamp->setGeometry(10, 30, 14, 8);
    FAlarmLamp->SetLedColor(lcGreen);
    // Hovering shows the lamp's hint in the status text; leaving clears it.
    FAlarmLamp->SetOnEnter([this](QObject*) { StatusText(FAlarmLamp, FAlarmLamp->toolTip()); });
    FAlarmLamp->SetOnExit([this](QObject*) { StatusText(FAlarmLamp, QString()); });
    SetLayoutWidth(std::max(upper, lower));
    SetFocusCaption(VoltageInputs(), FocusedVoltageCaption);
    SetFocusCaption(FrequencyInputs(), FocusedFrequencyCaption);
    for (QWidget* box : {static_cast<QWidget*>(VoltageInputs()), static_cast<QWidget*>(FrequencyInputs()),
                         static_cast<QWidget*>(CurrentOutputs()), static_cast<QWidget*>(DigitalOutputs())})
        FollowCollapse(box);
}

void TWYK8Panel::RefreshChannels()
{
    TModulePanel::RefreshChannels();
    // Re-enabled first because an earlier refresh may have disabled the lamp when no alarm channel
    // existed.
    FAlarmLamp->setEnabled(true);
    QStringList names;
    // Up to two alarm channels, rows 0 and 1. Their names become one hint, e.g. "A/B".
    for (int number : {0, 1})
        if (const TChannel* channel = LookupRowChannel(*this, ctALRM, number))
            names << QString::fromStdString(channel->GetDisplayName());
    // With no alarm channel the hints are cleared and the lamp is disabled, so ShowOutput ignores
    // alarm values.
    if (names.isEmpty()) {
        SetHints({FAlarmLabel, FAlarmLamp}, QString());
        FAlarmLamp->setEnabled(false);
        return;
    }
    FAlarmLamp->setFocusPolicy(Qt::StrongFocus);
    SetHints({FAlarmLabel, FAlarmLamp}, names.join(QLatin1Char('/')));
}

void TWYK8Panel::ShowOutput(TChannelType Kind, int Index, int Value)
{
    // Every output other than the alarm is drawn by the base panel.
    if (Kind != ctALRM) {
        TModulePanel::ShowOutput(Kind, Index, Value);
        return;
    }
    // Lime while the master raises the alarm, green otherwise.
    if (FAlarmLamp->isEnabled())
        FAlarmLamp->SetActive(Value != 0);
}

void TWYK8Panel::ResetErrors()
{
    TModulePanel::ResetErrors();
    // Clears the voltage-input shorts, passes each voltage-input row through SetErrorFlag with
    // value 0, then clears the current-output faults.
    VoltageInputs()->RemoveShorts();
    for (int i = 0; i < VoltageInputs()->RowCount(); ++i)
        SetErrorFlag(ctVIN, i, 0, 13);
    CurrentOutputs()->ClearFaults();
}

void TWYK8Panel::ReadSettings(TSeqReader& Reader, int FormatVersion)
{
    // Must mirror WriteSettings step for step. The number of fault pairs read is the
    // current-output row count at read time.
    TModulePanel::ReadSettings(Reader, FormatVersion);
    ReadShortStates(Reader, *VoltageInputs());
    ReadFaultPairs(Reader, *this, CurrentOutputs()->RowCount());
    VrefBError = ReadByte(Reader);
}

void TWYK8Panel::WriteSettings(TFileWriter& Writer)
{
    // Must mirror ReadSettings step for step; VrefBError is written last as one byte.
    TModulePanel::WriteSettings(Writer);
    WriteShortStates(Writer, *VoltageInputs());
    WriteFaultPairs(Writer, *this, CurrentOutputs()->RowCount());
    WriteByte(Writer, VrefBError);
}

} // namespace vexa::sim
