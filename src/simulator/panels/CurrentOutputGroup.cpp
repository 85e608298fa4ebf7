/*
 * Shows current outputs as pairs of COUT channels, with channels 2i and 2i+1 on one two-way bar.
 * The popup's two checkable actions call ToggleFault for the pair that opened it. That pair is
 * recorded in FMenuRow by the SetRowMenu callback. Faults live in the panel's Overload and
 * OpenLoad arrays, indexed by pair, and reach the module through SetErrorFlag. Refresh reapplies
 * limits and re-reports stored faults. ShowValue moves the bar and prints the number only while no
 * fault marker is shown.
 */
#include "simulator/panels/CurrentOutputGroup.h"

#include "model/Channel.h"
#include "simulator/controls/DoubleLedPanel.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/ModulePanel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace vexa::sim {

namespace {

const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);
// These are the flag values given to SetErrorFlag; they are distinct, so each fault can be set or
// cleared without touching the other.
constexpr uint8_t OverloadFlag = 1;
constexpr uint8_t OpenLoadFlag = 2;

QString CurrentName(const TChannel& channel) { return QString::fromStdString(channel.GetName()) + " [mA]"; }

} // namespace

TCurrentOutputGroup::TCurrentOutputGroup(TModulePanel& Panel, QWidget* parent)
    : QGroupBox(parent), FPanel(Panel), FMenu(new QMenu(this))
{
    // Two channels share a pair, so an odd capacity drops the last channel; for example, 5 gives 2
    // pairs.
    const int pairs = GroupCapacity(Panel, ctCOUT) / 2;
    // With 2 pairs the box is only 31*2+7 = 69 px wide, so the shorter title is used up to that
    // size.
    setTitle(pairs > 2 ? QStringLiteral("Current outputs") : QStringLiteral("Curr. outputs"));
    resize(31 * pairs + 7, 126);
    miOverload = FMenu->addAction(QStringLiteral("&Overload"));
    miOpenLoad = FMenu->addAction(QStringLiteral("&Open load"));
    miOverload->setCheckable(true);
    miOpenLoad->setCheckable(true);
    connect(miOverload, &QAction::triggered, this, [this] { ToggleFault(true); });
    connect(miOpenLoad, &QAction::triggered, this, [this] { ToggleFault(false); });
    // The check marks are synced from the panel's arrays each time the menu opens; if no valid row
    // is recorded, both show unchecked.
    connect(FMenu, &QMenu::aboutToShow, this, [this] {
        const bool inRange = FMenuRow >= 0 && FMenuRow < RowCount();
        miOverload->setChecked(inRange && FPanel.Overload[FMenuRow]);
        miOpenLoad->setChecked(inRange && FPanel.OpenLoad[FMenuRow]);
    });
    for (int i = 0; i < pairs; ++i) {
        auto* label = new QLabel(RowLetter(i), this);
        label->move(15 + 30 * i, 15);
        label->adjustSize();
        auto* bar = new TDoubleLedPanel(this);
        bar->setGeometry(12 + 30 * i, 30, 15, 71);
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->SetOnEnter([this, bar](QObject*) { FPanel.StatusText(bar, bar->toolTip()); });
        bar->SetOnExit([this, bar](QObject*) { FPanel.StatusText(bar, QString()); });
        // This records which pair opened the popup; both ToggleFault and the aboutToShow handler
        // read it.
        SetRowMenu(bar, FMenu, [this, i] { FMenuRow = i; });
        auto* value = new QLabel(QStringLiteral("0"), this);
        value->setGeometry(2 + 30 * i, 105, 25, 11);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A pair is tagged with its first channel number, 2*i.
        SetChannelTag({label, bar, value}, RowTag(FPanel, ctCOUT, 2 * i));
        FLabels.push_back(label);
        FBars.push_back(bar);
        FValues.push_back(value);
    }
}

void TCurrentOutputGroup::Refresh()
{
    for (int i = 0; i < RowCount(); ++i) {
        TDoubleLedPanel* bar = Bar(i);
        bar->SetValue(0);
        const TChannel* first = LookupRowChannel(FPanel, ctCOUT, 2 * i);
        const TChannel* second = LookupRowChannel(FPanel, ctCOUT, 2 * i + 1);
        if (!first && !second) {
            SetHints({Label(i), bar, ValueLabel(i)}, QString());
            ValueLabel(i)->hide();
            bar->setEnabled(false);
            continue;
        }
        bar->setEnabled(true);
        ValueLabel(i)->show();
        // When only one channel of the pair exists, that channel supplies the hint.
        const TChannel& leading = first ? *first : *second;
        // The up and down limits come from both channels together, and either of them may be null.
        const TPairCurrentLimits limits = PairCurrentLimits(first, second);
        bar->SetMinUp(limits.MinUp);
        bar->SetMaxUp(limits.MaxUp);
        bar->SetMinDn(limits.MinDn);
        bar->SetMaxDn(limits.MaxDn);
        if (first && second)
            SetHints({Label(i), bar, ValueLabel(i)}, CurrentName(*first) + "/" + CurrentName(*second));
        else
            SetHints({Label(i), bar, ValueLabel(i)}, CurrentName(leading));
        ValueLabel(i)->setText(QStringLiteral("0"));
        bar->SetLedColor(Lime);
        // Stored faults are sent to the module again on each Refresh. If both are set, the
        // open-load text is the one left on the label, because it is applied last.
        if (FPanel.Overload[i]) {
            FPanel.SetErrorFlag(ctCOUT, i, 1, OverloadFlag);
            bar->SetLedColor(Red);
            ValueLabel(i)->setText(QStringLiteral("OVL"));
        }
        if (FPanel.OpenLoad[i]) {
            FPanel.SetErrorFlag(ctCOUT, i, 1, OpenLoadFlag);
            bar->SetLedColor(Red);
            ValueLabel(i)->setText(QStringLiteral("OPL"));
        }
    }
}

void TCurrentOutputGroup::ShowValue(int Pair, int Value)
{
    if (Pair < 0 || Pair >= RowCount())
        return;
    Bar(Pair)->SetValue(Value);
    // During a fault the bar still moves, but the label keeps OVL or OPL.
    if (!FPanel.Overload[Pair] && !FPanel.OpenLoad[Pair])
        ValueLabel(Pair)->setText(QString::number(Value));
}

void TCurrentOutputGroup::ToggleFault(bool Overload)
{
    if (FMenuRow < 0 || FMenuRow >= RowCount())
        return;
    const int i = FMenuRow;
    // These are references into the panel's arrays, so the writes below change the panel's shared
    // state.
    uint8_t& fault = Overload ? FPanel.Overload[i] : FPanel.OpenLoad[i];
    uint8_t& other = Overload ? FPanel.OpenLoad[i] : FPanel.Overload[i];
    const uint8_t flag = Overload ? OverloadFlag : OpenLoadFlag;
    const uint8_t otherFlag = Overload ? OpenLoadFlag : OverloadFlag;
    // Choosing a fault that is already set clears it and puts back the bar's current value as
    // text.
    if (fault) {
        Bar(i)->SetLedColor(Lime);
        fault = 0;
        FPanel.SetErrorFlag(ctCOUT, i, 0, flag);
        ValueLabel(i)->setText(QString::number(Bar(i)->Value()));
        return;
    }
    Bar(i)->SetLedColor(Red);
    // Setting one fault first clears the other, both in the array and in the module's flag. This
    // keeps at most one fault per pair.
    other = 0;
    fault = 1;
    ValueLabel(i)->setText(Overload ? QStringLiteral("OVL") : QStringLiteral("OPL"));
    FPanel.SetErrorFlag(ctCOUT, i, 0, otherFlag);
    FPanel.SetErrorFlag(ctCOUT, i, 1, flag);
}

void TCurrentOutputGroup::ClearFaults()
{
    for (int i = 0; i < RowCount(); ++i) {
        // Open load is cleared before overload. The label is rewritten after each step and ends
        // with the bar's value.
        Bar(i)->SetLedColor(Lime);
        FPanel.OpenLoad[i] = 0;
        FPanel.SetErrorFlag(ctCOUT, i, 0, OpenLoadFlag);
        ValueLabel(i)->setText(QString::number(Bar(i)->Value()));
        FPanel.Overload[i] = 0;
        FPanel.SetErrorFlag(ctCOUT, i, 0, OverloadFlag);
        ValueLabel(i)->setText(QString::number(Bar(i)->Value()));
    }
}

} // namespace vexa::sim
