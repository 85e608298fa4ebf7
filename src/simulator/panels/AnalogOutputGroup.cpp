#include "simulator/panels/AnalogOutputGroup.h"

#include "model/Channel.h"
#include "simulator/controls/LedPanel.h"
#include "simulator/controls/ScaledValueLabel.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/ModulePanel.h"

#include <QLabel>

namespace vexa::sim {

TAnalogOutputGroup::TAnalogOutputGroup(TModulePanel& Panel, QWidget* parent)
    : QGroupBox(QStringLiteral("Analog out"), parent), FPanel(Panel)
{
    const int rows = GroupCapacity(Panel, ctJAOUT);
    resize(30 * rows + 7, 126);
    for (int i = 0; i < rows; ++i) {
        auto* label = new QLabel(RowLetter(i), this);
        label->move(15 + 30 * i, 15);
        label->adjustSize();
        auto* bar = new TLedPanel(this);
        bar->setGeometry(12 + 30 * i, 30, 15, 71);
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->SetBottomToTop(true);
        bar->SetOnEnter([this, bar](QObject*) { FPanel.StatusText(bar, bar->toolTip()); });
        bar->SetOnExit([this, bar](QObject*) { FPanel.StatusText(bar, QString()); });
        auto* scaled = new TScaledValueLabel(this);
        scaled->setGeometry(2 + 30 * i, 105, 25, 11);
        scaled->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        scaled->setText(QStringLiteral("0"));
        FLabels.push_back(label);
        FBars.push_back(bar);
        FScaled.push_back(scaled);
    }
}

void TAnalogOutputGroup::Refresh()
{
    for (int i = 0; i < RowCount(); ++i) {
        TLedPanel* bar = Bar(i);
        TScaledValueLabel* scaled = ScaledLabel(i);
        bar->SetValue(0);
        const TChannel* channel = LookupRowChannel(FPanel, ctJAOUT, i);
        if (channel) {
            bar->setEnabled(true);
            scaled->show();
            bar->SetMin(int32_t(channel->MinBits));
            bar->SetMax(int32_t(channel->MaxBits));
            scaled->SetMin(bar->Min());
            scaled->SetMax(bar->Max());
            scaled->SetScMin(channel->ScaledMin / 256);
            scaled->SetScMax(channel->ScaledMax / 256);
            SetHints({Label(i), bar, scaled}, QString::fromStdString(channel->GetName()));
        } else {
            SetHints({Label(i), bar, scaled}, QString());
            scaled->hide();
            bar->setEnabled(false);
        }
        scaled->setText(QStringLiteral("0"));
        bar->SetLedColor(QColor(0, 255, 0));
    }
}

void TAnalogOutputGroup::ShowValue(int Row, int Value)
{
    if (Row < 0 || Row >= RowCount())
        return;
    Bar(Row)->SetValue(Value);
    ScaledLabel(Row)->SetValue(Value);
}

} // namespace vexa::sim
