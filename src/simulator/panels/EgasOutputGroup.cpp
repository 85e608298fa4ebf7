/*
 * Builds one bar column per EGAS or JGAS slot, and only JGAS gets its own popup. Refresh sets each
 * bar's limits. For JGAS these are the channel's scaled range divided by 256. For EGAS they are
 * the mV limits turned into converter counts, and the label then shows 0..100.
 */
#include "simulator/panels/EgasOutputGroup.h"

#include "model/Channel.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/controls/ScaledValueLabel.h"
#include "simulator/panels/BarRow.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/ModulePanel.h"

#include <QLabel>
#include <QMenu>

#include <cmath>

namespace vexa::sim {

namespace {

// mV to the counts of a 10-bit converter at 5 V.
int CountsOf(int millivolts) { return int(std::lround(millivolts * 1023.0 / 5000.0)); }

} // namespace

TEgasOutputGroup::TEgasOutputGroup(TModulePanel& Panel, QWidget* parent, TChannelType Kind)
    : QGroupBox(Kind == ctJGAS ? QStringLiteral("JGAS") : QStringLiteral("EGAS"), parent), FPanel(Panel), FKind(Kind)
{
    const int rows = GroupCapacity(Panel, Kind);
    // The width allows 31 px per row, while AddBarRow places columns 30 px apart.
    resize(31 * rows + 7, 126);
    // FMenu stays null for EGAS, so the SetRowMenu call below is skipped.
    if (Kind == ctJGAS)
        FMenu = new QMenu(this);
    for (int i = 0; i < rows; ++i) {
        const TBarRow row = AddBarRow(*this, FPanel, FKind, i);
        if (FMenu)
            SetRowMenu(row.Bar, FMenu);
        FLabels.push_back(row.Label);
        FBars.push_back(row.Bar);
        FScaled.push_back(row.Scaled);
    }
}

void TEgasOutputGroup::Refresh()
{
    for (int i = 0; i < RowCount(); ++i) {
        TLedPanel* bar = Bar(i);
        bar->SetValue(0);
        const TChannel* channel = LookupRowChannel(FPanel, FKind, i);
        if (!channel) {
            // The scaled label is hidden instead of being cleared of its hint.
            SetHints({Label(i), bar}, QString());
            ScaledLabel(i)->hide();
            bar->setEnabled(false);
            continue;
        }
        bar->setEnabled(true);
        SetHints({Label(i), bar, ScaledLabel(i)}, QString::fromStdString(channel->GetDisplayName()));
        TScaledValueLabel* scaled = ScaledLabel(i);
        if (FKind == ctJGAS) {
            // The bar already runs in scaled units, so the label's raw and scaled ranges are the
            // same.
            bar->SetMin(channel->ScaledMin / 256);
            bar->SetMax(channel->ScaledMax / 256);
            scaled->SetScMin(bar->Min());
            scaled->SetScMax(bar->Max());
        } else {
            // For example, 500 mV gives lround(102.3) = 102 and 4500 mV gives lround(920.7) = 921.
            bar->SetMin(CountsOf(channel->Min));
            bar->SetMax(CountsOf(channel->Max));
            scaled->SetScMin(0);
            scaled->SetScMax(100);
        }
        scaled->SetMin(bar->Min());
        scaled->SetMax(bar->Max());
        // The label starts at its lower raw limit, not at the text "0".
        scaled->SetValue(scaled->Min());
        scaled->show();
        bar->SetLedColor(QColor(0, 255, 0));
    }
}

void TEgasOutputGroup::ShowValue(int Row, int Value)
{
    if (Row < 0 || Row >= RowCount())
        return;
    Bar(Row)->SetValue(Value);
    ScaledLabel(Row)->SetValue(Value);
}

} // namespace vexa::sim
