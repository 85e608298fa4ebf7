/*
 * Builds the analog-output box as one bar column per JAOUT slot the panel can hold, and all rows
 * share one popup menu. The constructor fills three parallel vectors, and RowCount, Bar, Label and
 * ScaledLabel index into them. Refresh then fits each row to its channel's raw and scaled limits.
 * After that, ShowValue pushes a raw value into both the bar and the scaled label of a row.
 */
#include "simulator/panels/AnalogOutputGroup.h"

#include "model/Channel.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/controls/ScaledValueLabel.h"
#include "simulator/panels/BarRow.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/ModulePanel.h"

#include <QLabel>
#include <QMenu>

namespace vexa::sim {

TAnalogOutputGroup::TAnalogOutputGroup(TModulePanel& Panel, QWidget* parent)
    : QGroupBox(QStringLiteral("Analog out"), parent), FPanel(Panel), FMenu(new QMenu(this))
{
    const int rows = GroupCapacity(Panel, ctJAOUT);
    // Columns sit 30 px apart, so the box is 30 px per row plus 7; for example, 4 rows give a
    // width of 127.
    resize(30 * rows + 7, 126);
    for (int i = 0; i < rows; ++i) {
        const TBarRow row = AddBarRow(*this, FPanel, ctJAOUT, i);
        SetRowMenu(row.Bar, FMenu);
        FLabels.push_back(row.Label);
        FBars.push_back(row.Bar);
        FScaled.push_back(row.Scaled);
    }
}

void TAnalogOutputGroup::Refresh()
{
    for (int i = 0; i < RowCount(); ++i) {
        TLedPanel* bar = Bar(i);
        TScaledValueLabel* scaled = ScaledLabel(i);
        // The bar is zeroed before its limits change, so a value left from an earlier channel is
        // not drawn against the new range.
        bar->SetValue(0);
        const TChannel* channel = LookupRowChannel(FPanel, ctJAOUT, i);
        if (channel) {
            bar->setEnabled(true);
            scaled->show();
            bar->SetMin(int32_t(channel->MinBits));
            bar->SetMax(int32_t(channel->MaxBits));
            // The label gets the bar's raw limits, so it maps the same raw value between them onto
            // its scaled range.
            scaled->SetMin(bar->Min());
            scaled->SetMax(bar->Max());
            // This is integer division by 256, so a ScaledMin of 25600 gives 100 and any remainder
            // is dropped.
            scaled->SetScMin(channel->ScaledMin / 256);
            scaled->SetScMax(channel->ScaledMax / 256);
            SetHints({Label(i), bar, scaled}, QString::fromStdString(channel->GetName()));
        } else {
            SetHints({Label(i), bar, scaled}, QString());
            scaled->hide();
            bar->setEnabled(false);
        }
        // Both paths reset the text and the green colour, so a row that loses its channel still
        // looks cleared.
        scaled->setText(QStringLiteral("0"));
        bar->SetLedColor(QColor(0, 255, 0));
    }
}

void TAnalogOutputGroup::ShowValue(int Row, int Value)
{
    // Rows outside 0..RowCount()-1 are ignored instead of indexing past the vectors.
    if (Row < 0 || Row >= RowCount())
        return;
    Bar(Row)->SetValue(Value);
    ScaledLabel(Row)->SetValue(Value);
}

} // namespace vexa::sim
