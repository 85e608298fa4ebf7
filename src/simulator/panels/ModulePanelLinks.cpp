// The spreadsheet side of a module panel: the rows' link marks in hints and
// labels, the values its links send to cells, and the integration of outputs.
#include "simulator/panels/ModulePanel.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "simulator/controls/DoubleLedPanel.h"
#include "simulator/controls/LedButton.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/controls/ScaledValueLabel.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/links/ExcelCell.h"
#include "simulator/panels/CurrentOutputGroup.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/DigitalOutputGroup.h"
#include "simulator/panels/EgasOutputGroup.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/PwmOutputGroup.h"
#include "simulator/panels/SliderInputGroup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace vexa::sim {

namespace {

const QString InSuffix = QStringLiteral("\nIN from Excel: ");
const QString OutSuffix = QStringLiteral("\nOUT to Excel: ");

// Cuts the hint at the first link suffix it finds, so repeated updates replace the link text
// instead of stacking it; for example, "Pressure\nOUT to Excel: B2\nAs percent" becomes
// "Pressure", and a hint without a suffix comes back unchanged.
QString WithoutLinkSuffix(const QString& hint)
{
    for (const QString& suffix : {InSuffix, OutSuffix}) {
        const qsizetype at = hint.indexOf(suffix);
        if (at >= 0)
            return hint.left(at);
    }
    return hint;
}

// An unlinked row gets an empty suffix and so keeps its bare hint. A link's suffix gives its
// direction and cell, then the time to maximum with two decimals when it integrates, then a line
// when it is shown as a percentage.
QString LinkSuffix(const TExcelCell* link)
{
    if (!link)
        return QString();
    QString suffix = (link->IsInput ? InSuffix : OutSuffix) + QString::fromStdString(link->GetCell());
    if (link->Integrating)
        suffix += QStringLiteral("\nIntegrating: ") + LocaleFixedText(link->TimeToMax, 2) +
                  QStringLiteral(" sec");
    if (link->AsPercent)
        suffix += QStringLiteral("\nAs percent");
    return suffix;
}

// UpdateAllChannelHints walks only these kinds; ctJAIN and ctJDIN rows change only through a
// direct UpdateChannelHints call.
constexpr TChannelType LinkedKinds[] = {ctVIN, ctFIN, ctDAC, ctDIN, ctCOUT, ctDOUT, ctPWM, ctEGAS};

} // namespace

// Links turns the kind and index into a position, and the lookup callback turns that position into
// the record. The result is null when the row has no link or no lookup is set.
TExcelCell* TModulePanel::FindLink(TChannelType Kind, int Index) const
{
    const int position = Links.Find(Kind, Index);
    return position >= 0 && FLinkLookup ? FLinkLookup(position) : nullptr;
}

// The label always comes first, since UpdateChannelHints bolds the first control. ctJAIN shares
// the voltage group and ctJDIN the digital input group. A missing group or an index outside 0 to
// RowCount - 1 gives an empty list.
std::vector<QWidget*> TModulePanel::RowControls(TChannelType Kind, int Index) const
{
    const auto inRange = [Index](const auto* group) { return group && Index >= 0 && Index < group->RowCount(); };
    switch (Kind) {
    case ctVIN:
    case ctJAIN:
    case ctFIN:
    case ctDAC: {
        const TSliderInputGroup* group =
            Kind == ctFIN ? FFrequencyInputs : Kind == ctDAC ? FDirectionInputs : FVoltageInputs;
        if (inRange(group))
            return {group->Label(Index), group->Slider(Index), group->Edit(Index)};
        break;
    }
    case ctDIN:
    case ctJDIN:
        if (inRange(FDigitalInputs))
            return {FDigitalInputs->Label(Index), FDigitalInputs->Button(Index)};
        break;
    case ctCOUT:
        if (inRange(FCurrentOutputs))
            return {FCurrentOutputs->Label(Index), FCurrentOutputs->Bar(Index), FCurrentOutputs->ValueLabel(Index)};
        break;
    case ctDOUT:
        if (inRange(FDigitalOutputs))
            return {FDigitalOutputs->Label(Index), FDigitalOutputs->Lamp(Index)};
        break;
    case ctPWM:
        if (inRange(FPwmOutputs))
            return {FPwmOutputs->Label(Index), FPwmOutputs->Bar(Index), FPwmOutputs->ValueLabel(Index)};
        break;
    case ctEGAS:
        if (inRange(FEgasOutputs))
            return {FEgasOutputs->Label(Index), FEgasOutputs->Bar(Index), FEgasOutputs->ScaledLabel(Index)};
        break;
    default:
        break;
    }
    return {};
}

// Rows without controls are skipped. Otherwise each control's hint gets the current suffix, and
// the label is bold exactly while the row has a link.
void TModulePanel::UpdateChannelHints(TChannelType Kind, int Index)
{
    const std::vector<QWidget*> controls = RowControls(Kind, Index);
    if (controls.empty())
        return;
    const TExcelCell* link = FindLink(Kind, Index);
    const QString suffix = LinkSuffix(link);
    for (QWidget* control : controls) {
        const QString base = WithoutLinkSuffix(control->toolTip());
        // A row without a channel has no hint to carry a link.
        control->setToolTip(base.isEmpty() ? base : base + suffix);
    }
    QFont font = controls.front()->font();
    font.setBold(link != nullptr);
    controls.front()->setFont(font);
}

// Every index from 0 to 23 is tried for each kind; indices past a group's rows give no controls
// and are ignored.
void TModulePanel::UpdateAllChannelHints()
{
    for (TChannelType kind : LinkedKinds)
        for (int index = 0; index < 24; ++index)
            UpdateChannelHints(kind, index);
}

// Sends an output to a cell linked as an output. Integrating COUT, DOUT and PWM rows write nothing
// here, because Integrate writes their cells. For a percentage, with MinUp 0, MaxUp 2000 and Value
// 500, the cell is lround(500 * 100 / 2000) = 25. With MinDn 0, MaxDn -2000 and Value -500, the
// cell is -25. A zero value or an empty span gives 0.
void TModulePanel::ExcelOutput(TChannelType Kind, int Index, int Value)
{
    const TExcelCell* link = FindLink(Kind, Index);
    if (!link || link->IsInput || !FOnExcelWrite)
        return;
    float cell = float(Value);
    switch (Kind) {
    case ctCOUT: {
        if (link->Integrating)
            return;
        if (link->AsPercent && FCurrentOutputs && Index < FCurrentOutputs->RowCount()) {
            const TDoubleLedPanel* bar = FCurrentOutputs->Bar(Index);
            if (Value > 0 && bar->MaxUp() != bar->MinUp())
                cell = float(std::lround(double(Value - bar->MinUp()) * 100 / (bar->MaxUp() - bar->MinUp())));
            else if (Value < 0 && bar->MaxDn() != bar->MinDn())
                cell = -float(std::lround(double(Value - bar->MinDn()) * 100 / (bar->MaxDn() - bar->MinDn())));
            else
                cell = 0;
        }
        break;
    }
    case ctDOUT:
    case ctPWM:
        if (link->Integrating)
            return;
        break;
    case ctEGAS:
        // EGAS writes the value its scaled label shows, not the raw one.
        if (FEgasOutputs && Index < FEgasOutputs->RowCount())
            cell = float(FEgasOutputs->ScaledLabel(Index)->DisplayedValue());
        break;
    default:
        // Posted input values (poll, replay) reach the cell by the input path.
        return;
    }
    FOnExcelWrite(link->Row, link->Column, cell);
}

// A moved input goes to a cell only when its link is an output link. Digital inputs write their
// raw value at once.
void TModulePanel::ExcelInputOutput(TChannelType Kind, int Index, int Value)
{
    const TExcelCell* link = FindLink(Kind, Index);
    if (!link || link->IsInput || !FOnExcelWrite)
        return;
    if (Kind == ctDIN || Kind == ctJDIN) {
        FOnExcelWrite(link->Row, link->Column, float(Value));
        return;
    }
    // The row sets its measured value after handing the raw one on.
    const int row = link->Row;
    const int column = link->Column;
    // A zero-delay timer runs after the row has stored its measured value. It copies the row and
    // column rather than the record. With the panel as context, the call is dropped if the panel
    // is gone, and the channel is looked up again when it runs.
    QTimer::singleShot(0, this, [this, Kind, Index, row, column] {
        if (const TChannel* channel = LookupRowChannel(*this, Kind, Index); channel && FOnExcelWrite)
            FOnExcelWrite(row, column, float(channel->GetMeasuredValue()));
    });
}

// Only COUT and DOUT integrate; other kinds leave the position empty and write nothing. The record
// holds the running state, so a cell is written only when its integration step returns a position.
void TModulePanel::Integrate(TChannelType ChType, int ChNo, int Value)
{
    TExcelCell* link = FindLink(ChType, ChNo);
    if (!link)
        return;
    std::optional<float> position;
    if (ChType == ctCOUT)
        position = link->IntegrateCurrent(Value);
    else if (ChType == ctDOUT)
        position = link->IntegrateDigital(Value != 0);
    if (position && FOnExcelWrite)
        FOnExcelWrite(link->Row, link->Column, *position);
}

} // namespace vexa::sim
