/*
 * Creates the three controls of one bar column as children of the box and returns them for the
 * caller to keep. Column row starts 30 px to the right of column row-1.
 */
#include "simulator/panels/BarRow.h"

#include "simulator/controls/LedPanel.h"
#include "simulator/controls/ScaledValueLabel.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/ModulePanel.h"

#include <QGroupBox>
#include <QLabel>

namespace vexa::sim {

TBarRow AddBarRow(QGroupBox& box, TModulePanel& panel, TChannelType kind, int row)
{
    TBarRow result;
    result.Label = new QLabel(RowLetter(row), &box);
    // For example, row 2 puts the letter at x 75.
    result.Label->move(15 + 30 * row, 15);
    result.Label->adjustSize();
    TLedPanel* bar = new TLedPanel(&box);
    bar->setGeometry(12 + 30 * row, 30, 15, 71);
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->SetBottomToTop(true);
    // The hint lambdas capture the panel by reference and the bar by pointer, so the panel must
    // outlive the bar.
    bar->SetOnEnter([&panel, bar](QObject*) { panel.StatusText(bar, bar->toolTip()); });
    bar->SetOnExit([&panel, bar](QObject*) { panel.StatusText(bar, QString()); });
    result.Bar = bar;
    result.Scaled = new TScaledValueLabel(&box);
    result.Scaled->setGeometry(2 + 30 * row, 105, 25, 11);
    result.Scaled->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    result.Scaled->setText(QStringLiteral("0"));
    SetChannelTag({result.Label, result.Bar, result.Scaled}, RowTag(panel, kind, row));
    return result;
}

} // namespace vexa::sim
