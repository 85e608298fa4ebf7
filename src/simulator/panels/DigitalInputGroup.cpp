/*
 * Lays out one lamp button per input slot of Kind, in two lines. A button change goes through
 * InputChange into the channel's MeasuredInt and then to the panel's InputChange for the module.
 * The shared popup toggles momentary mode on the row recorded in FMenuRow. Refresh reloads the
 * buttons from the channels, and ShowValue sets a button from a posted value.
 */
#include "simulator/panels/DigitalInputGroup.h"

#include "model/Channel.h"
#include "simulator/controls/LedButton.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/ModulePanel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vexa::sim {

TDigitalInputGroup::TDigitalInputGroup(TModulePanel& Panel, int PerLine, QWidget* parent, TChannelType Kind)
    : QGroupBox(QStringLiteral("Digital inputs"), parent), FPanel(Panel), FKind(Kind), FMenu(new QMenu(this))
{
    const int rows = GroupCapacity(Panel, Kind);
    // The width counts half the rows as columns; for example, 16 rows give 25*8+16 = 216.
    resize(25 * (rows / 2) + 16, 126);
    setCursor(Qt::PointingHandCursor);
    miMomentary = FMenu->addAction(QStringLiteral("&Momentary button"));
    miMomentary->setCheckable(true);
    connect(miMomentary, &QAction::triggered, this, [this] {
        // FMenuRow is -1 until a row has opened the popup, so the action then does nothing.
        if (FMenuRow >= 0 && FMenuRow < RowCount())
            Button(FMenuRow)->SetMomentary(!Button(FMenuRow)->Momentary());
    });
    connect(FMenu, &QMenu::aboutToShow, this, [this] {
        miMomentary->setChecked(FMenuRow >= 0 && FMenuRow < RowCount() && Button(FMenuRow)->Momentary());
    });
    for (int i = 0; i < rows; ++i) {
        // Rows below PerLine go in the upper line; the rest start again at column 0 in the lower
        // line. For example, with PerLine 8, row 10 lands at column 2, x 60, y 80.
        const bool upper = i < PerLine;
        const int column = upper ? i : i - PerLine;
        auto* label = new QLabel(RowLetter(i), this);
        label->move(15 + 25 * column, upper ? 15 : 65);
        label->adjustSize();
        auto* button = new TLedButton(this);
        button->SetLedWidth(12);
        button->SetLedHeight(5);
        button->SetLitColor(QColor(0, 255, 0));
        button->SetUnLitColor(QColor(0, 128, 0));
        button->setGeometry(10 + 25 * column, upper ? 30 : 80, 20, 20);
        button->setCursor(Qt::PointingHandCursor);
        // Each button reports its down state together with its own row index.
        button->SetOnChange([this, i](QObject*, bool down) { InputChange(i, down); });
        button->SetOnEnter([this, button](QObject*) { FPanel.StatusText(button, button->toolTip()); });
        button->SetOnExit([this, button](QObject*) { FPanel.StatusText(button, QString()); });
        SetRowMenu(button, FMenu, [this, i] { FMenuRow = i; });
        SetChannelTag({label, button}, RowTag(FPanel, FKind, i));
        FLabels.push_back(label);
        FButtons.push_back(button);
    }
}

void TDigitalInputGroup::Refresh()
{
    for (int i = 0; i < RowCount(); ++i) {
        TChannel* channel = LookupRowChannel(FPanel, FKind, i);
        if (!channel) {
            Button(i)->setEnabled(false);
            SetHints({Label(i), Button(i)}, QString());
            continue;
        }
        Button(i)->setEnabled(true);
        SetHints({Label(i), Button(i)}, QString::fromStdString(channel->GetDisplayName()));
        // Any non-zero value counts as down; for example, a MeasuredInt of 5 shows down and is
        // then stored as 1.
        const bool down = channel->MeasuredInt != 0;
        Button(i)->SetDown(down);
        // The channel holds the state the button shows, also when the button
        // was down (or up) already and so did not report a change.
        channel->MeasuredInt = down ? 1 : 0;
    }
}

void TDigitalInputGroup::InputChange(int Row, bool Down)
{
    TChannel* channel = LookupRowChannel(FPanel, FKind, Row);
    // A row with no channel changes nothing, and the module is not told.
    if (!channel)
        return;
    channel->MeasuredInt = Down ? 1 : 0;
    // The channel is updated before the panel is told, passing the channel's number and J1939Id.
    FPanel.InputChange(FKind, channel->Number, Down ? 1 : 0, channel->J1939Id);
}

void TDigitalInputGroup::ShowValue(int Row, int Value)
{
    if (Row >= 0 && Row < RowCount())
        Button(Row)->SetDown(Value != 0);
}

} // namespace vexa::sim
