/*
 * Builds the J1939 device panel of a GJF2 as a module panel of type GJF2, numbered as the host
 * plus J1939PanelNumberOffset. It has three rows: the first JAIN box; the second JAIN box with the
 * JDIN buttons and JDOUT lamps; and the analog output bars with the JGAS bar. ChannelModuleNumber
 * returns the host number, so the groups look up the host's channels, while RefreshChannels
 * replaces the caption with the host module's name. ShowOutput handles only the three output
 * kinds, and ChannelControl maps a kind and index to its control, splitting JAIN at FirstBoxRows.
 * The engine diagnostics item acts only after SetDiagnostics has supplied an engine and a frame
 * source.
 */
#include "simulator/panels/J1939Panel.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "simulator/EngineDiagWindow.h"
#include "simulator/controls/Led.h"
#include "simulator/controls/LedButton.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/panels/AnalogOutputGroup.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/EgasOutputGroup.h"
#include "simulator/panels/ModelPanelSteps.h"
#include "simulator/panels/PanelSettings.h"
#include "simulator/panels/SliderInputGroup.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace vexa::sim {

namespace {

// Must agree with the row split of the two JAIN boxes and with ChannelControl.
constexpr int FirstBoxRows = 15;
constexpr int DigitalInputsPerLine = 4;
const QString FocusedAnalogCaption = QStringLiteral("&Analog in");

} // namespace

bool HasJ1939Channels(const TApplInfo& ApplInfo)
{
    // Returns at the first match; an application without channels gives false.
    for (const auto& channel : ApplInfo.Channels())
        switch (channel->Kind) {
        case ctJAIN:
        case ctJGAS:
        case ctJDIN:
        case ctJAOUT:
        case ctJDOUT:
            return true;
        default:
            break;
        }
    return false;
}

TJ1939Panel::TJ1939Panel(QWidget* Owner, TApplInfo* ApplInfo, uint8_t HostNumber)
    : TModulePanel(Owner, ApplInfo, mtGJF2, uint8_t(HostNumber + J1939PanelNumberOffset))
{
    // With these hidden, and VREF-B already hidden by the base, no module error item remains on
    // this panel's menu.
    for (QAction* item : {miTemperatureError, miVrefError, miBatError, miAddressError, miSoftwareError})
        item->setVisible(false);
    ModuleMenu()->addSeparator();
    miEngineDiagnostic = ModuleMenu()->addAction(QStringLiteral("Engine &diagnostic..."));
    connect(miEngineDiagnostic, &QAction::triggered, this, &TJ1939Panel::EngineDiagnosticClick);

    int upper = HeaderOffset;
    // The last two arguments are the first JAIN row and this box's row count.
    FAnalogInputs[0] = new TSliderInputGroup(*this, ctJAIN, this, false, 0, FirstBoxRows);
    PlaceGroup(FAnalogInputs[0], upper, 0);
    int middle = HeaderOffset;
    // Starts at row 15, with no row count given.
    FAnalogInputs[1] = new TSliderInputGroup(*this, ctJAIN, this, false, FirstBoxRows);
    PlaceGroup(FAnalogInputs[1], middle, 1);
    AddDigitalInputs(middle, DigitalInputsPerLine, 1, ctJDIN);
    AddDigitalOutputs(middle, 1, ctJDOUT);
    int lower = HeaderOffset;
    FAnalogOutputs = new TAnalogOutputGroup(*this, this);
    PlaceGroup(FAnalogOutputs, lower, 2);
    AddEgasOutputs(lower, 2, ctJGAS);
    // The panel is as wide as the widest of its three rows.
    SetLayoutWidth(std::max({upper, middle, lower}));

    for (TSliderInputGroup* box : FAnalogInputs) {
        // J1939 values cannot be shorted.
        box->miShortMinus->setVisible(false);
        box->miShortPlus->setVisible(false);
        SetFocusCaption(box, FocusedAnalogCaption);
        FollowCollapse(box);
    }
    SetFocusCaption(DigitalInputs(), FocusedDigitalCaption);
    for (QWidget* box : {static_cast<QWidget*>(DigitalInputs()), static_cast<QWidget*>(FAnalogOutputs),
                         static_cast<QWidget*>(DigitalOutputs()), static_cast<QWidget*>(EgasOutputs())})
        FollowCollapse(box);
}

void TJ1939Panel::RefreshChannels()
{
    // The base sets the caption from the module with this panel's own number. It is then replaced
    // by the host's name, by its full designation when the name is empty, or by "<unknown>" when
    // no host module is found.
    TModulePanel::RefreshChannels();
    QString host = QStringLiteral("<unknown>");
    if (ApplInfo())
        if (const TModule* module = ApplInfo()->FindModule(MakeModuleId(mtGJF2, HostNumber()))) {
            const std::string name = module->GetName();
            host = QString::fromStdString(name.empty() ? module->GetFullDesignation() : name);
        }
    CaptionLabel()->setText(QStringLiteral("J1939 device on ") + host);
    CaptionLabel()->adjustSize();
    // These groups are not held in the base's group fields, so the base refresh does not reach
    // them.
    for (TSliderInputGroup* box : FAnalogInputs)
        box->Refresh();
    FAnalogOutputs->Refresh();
}

void TJ1939Panel::ReadSettings(TSeqReader& Reader, int FormatVersion)
{
    TModulePanel::ReadSettings(Reader, FormatVersion);
    // After the base frame come box 0's short states, then box 1's; WriteSettings keeps the same
    // order.
    for (TSliderInputGroup* box : FAnalogInputs)
        ReadShortStates(Reader, *box);
}

void TJ1939Panel::WriteSettings(TFileWriter& Writer)
{
    TModulePanel::WriteSettings(Writer);
    for (TSliderInputGroup* box : FAnalogInputs)
        WriteShortStates(Writer, *box);
}

void TJ1939Panel::SetDiagnostics(TVEXAsystem* Engine, std::function<CanTxFrame()> DiagFrame)
{
    FEngine = Engine;
    FDiagFrame = std::move(DiagFrame);
}

void TJ1939Panel::EngineDiagnosticClick()
{
    // Nothing happens until SetDiagnostics has supplied both.
    if (!FEngine || !FDiagFrame)
        return;
    const CanTxFrame frame = FDiagFrame();
    TEngineDiagWindow window(*FEngine, frame, this->window());
    // Bytes 2 to 5 are joined little-endian.
    const uint32_t third = uint32_t(frame.Data[2]) | uint32_t(frame.Data[3]) << 8 | uint32_t(frame.Data[4]) << 16 |
                           uint32_t(frame.Data[5]) << 24;
    // The SPN is the low 16 bits plus bits 21-23 as its bits 16-18, and the FMI comes from bits
    // 16-20. Bytes 0x34, 0x12, 0x23 give SPN 0x11234 and FMI 3.
    window.SetSpn((third & 0xFFFF) | ((third >> 21) & 7) << 16);
    window.SetFmi((third >> 16) & 31);
    window.SetLampFlags(frame.Data[0]);
    // Modal; the window lives on the stack and is destroyed on return.
    window.exec();
}

void TJ1939Panel::ShowOutput(TChannelType Kind, int Index, int Value)
{
    // The base ShowOutput is not called, so input kinds are ignored here.
    switch (Kind) {
    case ctJAOUT:
        FAnalogOutputs->ShowValue(Index, Value);
        break;
    case ctJDOUT:
        DigitalOutputs()->ShowValue(Index, Value);
        break;
    case ctJGAS:
        EgasOutputs()->ShowValue(Index, Value);
        break;
    default:
        // The J1939 inputs are the panel's own.
        break;
    }
}

QWidget* TJ1939Panel::ChannelControl(TChannelType Kind, int Index) const
{
    if (Index < 0)
        return nullptr;
    switch (Kind) {
    case ctJAIN: {
        // JAIN index 17 goes to box 1, row 2.
        TSliderInputGroup* box = FAnalogInputs[Index < FirstBoxRows ? 0 : 1];
        const int row = Index < FirstBoxRows ? Index : Index - FirstBoxRows;
        return row < box->RowCount() ? static_cast<QWidget*>(box->Slider(row)) : nullptr;
    }
    case ctJDIN:
        return Index < DigitalInputs()->RowCount() ? static_cast<QWidget*>(DigitalInputs()->Button(Index)) : nullptr;
    case ctJDOUT:
        return Index < DigitalOutputs()->RowCount() ? static_cast<QWidget*>(DigitalOutputs()->Lamp(Index)) : nullptr;
    case ctJAOUT:
        return Index < FAnalogOutputs->RowCount() ? static_cast<QWidget*>(FAnalogOutputs->Bar(Index)) : nullptr;
    case ctJGAS:
        return Index < EgasOutputs()->RowCount() ? static_cast<QWidget*>(EgasOutputs()->Bar(Index)) : nullptr;
    default:
        return nullptr;
    }
}

} // namespace vexa::sim
