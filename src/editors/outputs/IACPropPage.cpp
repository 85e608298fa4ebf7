/*
 * Builds the internal analog channel's Properties page and moves its four slope records and its
 * BWL window between a channel buffer and switch widgets. Load fills each switch from the buffer,
 * and Collect checks them back in the same order against the fixed slope and window ranges.
 * SlopeRecords pairs switch i with record i for both directions of travel.
 */
#include "editors/outputs/IACPropPage.h"

#include "editors/ValueOrChannelSwitch.h"
#include "editors/outputs/CurrentOutputRanges.h"
#include "model/Channel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vexa {

namespace {

std::array<TValueRec*, 4> SlopeRecords(TChannel& b)
{
    return {&b.AccSlopePos, &b.RetSlopePos, &b.AccSlopeNeg, &b.RetSlopeNeg};
}

} // namespace

TIACPropPage::TIACPropPage(QWidget* parent) : TKindPage("IACProp", "IAC", true, parent)
{
    const std::array<const char*, 4> names{"IACAccP", "IACRetP", "IACAccM", "IACRetM"};
    for (size_t i = 0; i < Slopes.size(); ++i) {
        const QString name = QString::fromLatin1(names[i]);
        Slopes[i] = Switch(name);
        // Even indices are start slopes and odd ones stop slopes, matching the record order
        // +start, +stop, -start, -stop.
        const bool start = i % 2 == 0;
        SlopeLabels[i] = Label(QByteArray("lbl") + names[i],
                               start ? QStringLiteral("Start slope [ms]") : QStringLiteral("Stop slope [ms]"),
                               Slopes[i]->Edit());
    }
    swIACDamp = Switch(QStringLiteral("IACDamp"));
    lblIACDamp = Label("lblIACDamp", QStringLiteral("BWL window"), swIACDamp->Edit());

    grid_->addWidget(Label("lblIACPos", QStringLiteral("+")), 0, 1, Qt::AlignHCenter);
    grid_->addWidget(Label("lblIACNeg", QStringLiteral("-")), 0, 3, Qt::AlignHCenter);
    for (size_t i = 0; i < Slopes.size(); ++i) {
        // Row 1 holds the start slopes and row 2 the stop slopes; columns 0–1 are +, 2–3 are -.
        // Example: i = 3 (stop -) lands in row 2, with its label in column 2 and its switch in
        // column 3.
        const int row = 1 + static_cast<int>(i % 2);
        const int column = i < 2 ? 0 : 2;
        grid_->addWidget(SlopeLabels[i], row, column);
        grid_->addWidget(Slopes[i], row, column + 1);
    }
    grid_->addWidget(lblIACDamp, 3, 0);
    grid_->addWidget(swIACDamp, 3, 1);
    grid_->addWidget(Label("lblIACDampUnit", QStringLiteral("[%]")), 3, 2);
    // The + and - columns share the width alike, whichever shows a channel.
    grid_->setColumnStretch(1, 1);
    grid_->setColumnStretch(3, 1);
    // Row 4 takes the spare height, keeping the rows above at the top of the page.
    grid_->setRowStretch(4, 1);
}

void TIACPropPage::Load(TChannel& buffer, const TApplInfo& appl)
{
    TQuietScope quiet(quiet_);
    LoadNames(buffer);
    const std::array<TValueRec*, 4> records = SlopeRecords(buffer);
    for (size_t i = 0; i < Slopes.size(); ++i) {
        // Each edit is set to 0 before its record loads, whatever the previously loaded buffer
        // left in it.
        Slopes[i]->Edit()->setText(QStringLiteral("0"));
        Slopes[i]->Load(appl, *records[i]);
    }
    swIACDamp->Edit()->setText(QStringLiteral("0"));
    swIACDamp->Load(appl, buffer.BwlWindow);
}

bool TIACPropPage::Collect(TChannel& buffer, bool& pending)
{
    CollectNames(buffer);
    const std::array<TValueRec*, 4> records = SlopeRecords(buffer);
    // Stops at the first slope that fails, leaving later slopes and the window uncollected; the
    // window is collected only once all four slopes pass.
    for (size_t i = 0; i < Slopes.size(); ++i)
        if (!Slopes[i]->Collect(*records[i], pending, IacSlopeRange.Min, IacSlopeRange.Max, SlopeLabels[i]->text()))
            return false;
    return swIACDamp->Collect(buffer.BwlWindow, pending, BwlWindowRange.Min, BwlWindowRange.Max, lblIACDamp->text());
}

} // namespace vexa
