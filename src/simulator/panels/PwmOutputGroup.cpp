/*
 * Builds and updates a box of LED bars that show PWM output levels, one column per channel of the
 * panel's module. Rows pair up by index, the even row being the "+" side and the odd row the "-"
 * side of one letter. Refresh enables or disables both rows of a pair together, depending on the
 * channels it finds. ShowValue then writes a level into a single row's bar and value label.
 */
#include "simulator/panels/PwmOutputGroup.h"

#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/ModulePanel.h"

#include <QLabel>
#include <QMenu>

namespace vexa::sim {

TPwmOutputGroup::TPwmOutputGroup(TModulePanel& Panel, QWidget* parent)
    : QGroupBox(QStringLiteral("PWM out"), parent), FPanel(Panel)
{
    const int rows = GroupCapacity(Panel, ctPWM);
    // Each row is a 30-pixel column; for example, 4 rows give a width of 131.
    resize(31 * rows + 7, 126);
    // Without a menu, the rows get no row menu and Refresh never switches their context menu on.
    if (Panel.ModuleType() != mtWYK8)
        FMenu = new QMenu(this);
    for (int i = 0; i < rows; ++i) {
        // Rows 0 and 1 share the letter of pair 0, the first with "+" and the second with "-".
        auto* label = new QLabel(RowLetter(i / 2) + (i % 2 == 0 ? QStringLiteral("+") : QStringLiteral("-")), this);
        label->move(15 + 30 * i, 15);
        label->adjustSize();
        auto* bar = new TLedPanel(this);
        bar->setGeometry(12 + 30 * i, 30, 15, 71);
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->SetBottomToTop(true);
        auto* value = new QLabel(QStringLiteral("0"), this);
        value->setGeometry(2 + 30 * i, 105, 25, 11);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetChannelTag({label, bar, value}, RowTag(FPanel, ctPWM, i));
        if (FMenu)
            SetRowMenu(bar, FMenu);
        FLabels.push_back(label);
        FBars.push_back(bar);
        FValues.push_back(value);
    }
}

void TPwmOutputGroup::Refresh()
{
    for (int pair = 0; pair < RowCount() / 2; ++pair) {
        const TChannel* plus = LookupRowChannel(FPanel, ctPWM, 2 * pair);
        const TChannel* minus = LookupRowChannel(FPanel, ctPWM, 2 * pair + 1);
        QStringList names;
        for (const TChannel* channel : {plus, minus})
            if (channel)
                names << QString::fromStdString(channel->GetDisplayName());
        for (int row = 2 * pair; row <= 2 * pair + 1; ++row) {
            TLedPanel* bar = Bar(row);
            bar->SetValue(0);
            // A pair is disabled only when neither side has a channel; otherwise both rows are
            // enabled and carry the found names joined by "/", for example one name alone or
            // "A/B".
            if (names.isEmpty()) {
                SetHints({Label(row), bar}, QString());
                ValueLabel(row)->hide();
                bar->setContextMenuPolicy(Qt::NoContextMenu);
                bar->setEnabled(false);
                continue;
            }
            bar->setEnabled(true);
            if (FMenu)
                bar->setContextMenuPolicy(Qt::CustomContextMenu);
            ValueLabel(row)->show();
            bar->SetMin(0);
            // Even rows scale upward to 100, odd rows to -100.
            bar->SetMax(row % 2 == 0 ? 100 : -100);
            SetHints({Label(row), bar, ValueLabel(row)}, names.join(QLatin1Char('/')));
            ValueLabel(row)->setText(QStringLiteral("0"));
            bar->SetLedColor(QColor(0, 255, 0));
        }
    }
}

void TPwmOutputGroup::ShowValue(int Row, int Value)
{
    // Rows outside the box are ignored.
    if (Row < 0 || Row >= RowCount())
        return;
    Bar(Row)->SetValue(Value);
    ValueLabel(Row)->setText(QString::number(Value));
}

} // namespace vexa::sim
