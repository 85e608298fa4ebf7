/*
 * Adds the input and trigger channel pickers below the scaled-input page's name rows and moves
 * channel choices between them and a channel buffer. Load fills both pickers from the application
 * info, the trigger list led by a "Transmit continuously" entry, then selects the buffer's
 * channels; CollectChannels writes names and channels back. Picking either channel emits Changed,
 * and a trigger change also emits TriggerChanged.
 */
#include "editors/j1939/J1939OutputPage.h"

#include "editors/ChannelPicker.h"
#include "editors/EditorKindSets.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <QGridLayout>
#include <QLabel>

namespace vexa {

namespace {

const std::string TransmitContinuously = "Transmit continuously";

} // namespace

TJ1939OutputPage::TJ1939OutputPage(const char* pageName, const char* prefix, TChannelKindSet inputKinds,
                                   QWidget* parent)
    : TScaledInputPage(pageName, prefix, parent), inputKinds_(inputKinds)
{
    HideUnits();
    const QString kind = QString::fromLatin1(prefix);
    // Each picker takes the next free grid row, so nextRow_ ends just below the trigger picker,
    // where a derived page continues.
    const auto picker = [&](const QString& name, const QString& caption) {
        auto* combo = new TChannelPicker(this);
        combo->setObjectName(QStringLiteral("cb") + kind + name);
        auto* label = Label((QStringLiteral("lbl") + kind + name).toLatin1(), caption, combo);
        grid_->addWidget(label, nextRow_, 0);
        grid_->addWidget(combo, nextRow_, 1);
        ++nextRow_;
        return combo;
    };
    cbInput = picker(QStringLiteral("Input"), QStringLiteral("Input channel"));
    cbTrig = picker(QStringLiteral("Trig"), QStringLiteral("Trigger channel (edge triggered)"));
    // Whatever a derived page adds below, the free space stays at the bottom.
    grid_->setRowStretch(99, 1);
    connect(cbInput, &TChannelPicker::OnChange, this, &TJ1939OutputPage::Changed);
    connect(cbTrig, &TChannelPicker::OnChange, this, [this] {
        emit Changed();
        emit TriggerChanged();
    });
}

void TJ1939OutputPage::Load(TChannel& buffer, const TApplInfo* appl)
{
    buffer_ = &buffer;
    LoadNames(buffer);
    // Without application info the pickers keep their current lists and only the selection is
    // updated.
    if (appl) {
        cbInput->Fill(*appl, inputKinds_);
        // The extra entry sits at index 0, ahead of the listed digital channels.
        cbTrig->Fill(*appl, DigitalKinds, {TransmitContinuously});
    }
    cbInput->SelectChannel(buffer.RegP.Value, -1);
    cbTrig->SelectChannel(buffer.ChannelRef1, 0);
}

void TJ1939OutputPage::CollectChannels(TChannel& buffer)
{
    CollectNames(buffer);
    buffer.RegP.Value = cbInput->SelectedChannel();
    // Index 0 ("Transmit continuously") or no selection (-1) stores NoChannelId.
    buffer.ChannelRef1 = cbTrig->currentIndex() > 0 ? cbTrig->SelectedChannel() : NoChannelId;
}

bool TJ1939OutputPage::TransmitsContinuously() const { return cbTrig->currentIndex() <= 0; }

} // namespace vexa
