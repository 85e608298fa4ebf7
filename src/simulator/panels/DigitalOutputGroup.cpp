/*
 * Shows one lamp per DOUT pair (channels 2i and 2i+1), or one per channel for other kinds. There
 * are at most eight lamps, in two lines of four. Refresh enables a lamp that has at least one
 * channel and joins the channel names into its hint. ShowValue lights only enabled lamps.
 */
#include "simulator/panels/DigitalOutputGroup.h"

#include "model/Channel.h"
#include "simulator/controls/Led.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/ModulePanel.h"

#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace vexa::sim {

namespace {

constexpr int LampsPerLine = 4;
constexpr int MaxLamps = 8;

} // namespace

TDigitalOutputGroup::TDigitalOutputGroup(TModulePanel& Panel, QWidget* parent, TChannelType Kind)
    : QGroupBox(QStringLiteral("Digital outputs"), parent), FPanel(Panel), FKind(Kind), FMenu(new QMenu(this))
{
    const int channels = GroupCapacity(Panel, Kind);
    // For example, a DOUT capacity of 12 gives 6 lamps, while a JDOUT capacity of 12 is capped at
    // 8.
    const int lamps = std::min(Kind == ctDOUT ? channels / 2 : channels, MaxLamps);
    resize(96, 126);
    for (int i = 0; i < lamps; ++i) {
        const bool upper = i < LampsPerLine;
        // For example, lamp 5 goes in the lower line at column 1, x 30.
        const int column = upper ? i : i - LampsPerLine;
        auto* label = new QLabel(RowLetter(i), this);
        label->move(13 + 20 * column, upper ? 15 : 65);
        label->adjustSize();
        auto* lamp = new TLed(this);
        lamp->setGeometry(10 + 20 * column, upper ? 30 : 80, 14, 8);
        lamp->SetLedColor(lcGreen);
        lamp->SetOnEnter([this, lamp](QObject*) { FPanel.StatusText(lamp, lamp->toolTip()); });
        lamp->SetOnExit([this, lamp](QObject*) { FPanel.StatusText(lamp, QString()); });
        SetRowMenu(lamp, FMenu);
        SetChannelTag({label, lamp}, RowTag(FPanel, FKind, Kind == ctDOUT ? 2 * i : i));
        FLabels.push_back(label);
        FLamps.push_back(lamp);
    }
}

void TDigitalOutputGroup::Refresh()
{
    for (int i = 0; i < RowCount(); ++i) {
        TLed* lamp = Lamp(i);
        // Every lamp is enabled again first, so a lamp disabled by an earlier Refresh comes back
        // once a channel appears.
        lamp->setEnabled(true);
        const bool pairs = FKind == ctDOUT;
        const TChannel* first = LookupRowChannel(FPanel, FKind, pairs ? 2 * i : i);
        const TChannel* second = pairs ? LookupRowChannel(FPanel, FKind, 2 * i + 1) : nullptr;
        if (!first && !second) {
            SetHints({Label(i), lamp}, QString());
            lamp->setEnabled(false);
            continue;
        }
        lamp->setFocusPolicy(Qt::StrongFocus);
        QStringList names;
        for (const TChannel* channel : {first, second})
            if (channel)
                names << QString::fromStdString(channel->GetDisplayName());
        // The hint is "A/B" when both channels of a pair exist, and a single name otherwise.
        SetHints({Label(i), lamp}, names.join(QLatin1Char('/')));
    }
}

void TDigitalOutputGroup::ShowValue(int Row, int Value)
{
    // A disabled lamp, one with no channel, ignores posted values.
    if (Row >= 0 && Row < RowCount() && Lamp(Row)->isEnabled())
        Lamp(Row)->SetActive(Value != 0);
}

} // namespace vexa::sim
