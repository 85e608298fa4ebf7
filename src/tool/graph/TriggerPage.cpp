/*
 * Builds and runs the trigger page: slope lists, level, offset and stop-time edits, and the
 * trigger-channel check box, all reading and writing the shared TGraphInfo. ShowSettings copies
 * the graph's settings into the controls with signals blocked. ReadSettings validates only the
 * fields that take part and writes them back. Each user change writes its setting, then recomputes
 * the control states from Inputs through TriggerControlStates and ApplyStates. ApplyStates settles
 * any field about to grey out before making it read-only, so a greyed field shows the value the
 * graph holds.
 */
#include "tool/graph/TriggerPage.h"

#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/NumberEditRules.h"
#include "desktop/ValidatedEdits.h"
#include "model/GraphInfo.h"
#include "tool/graph/SlopePictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vexa {

namespace {

// Every number on the page is shown with two decimals in the locale's notation.
QString FixedText(double value) { return LocaleFixedText(value, 2); }

QComboBox* SlopeList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setIconSize(QSize(SlopePictureSize, SlopePictureSize));
    // The list index is the slope code: 0 none, 1 positive, 2 negative. SlopePicture draws the
    // matching picture for each code.
    const char* captions[] = {"None", "Positive", "Negative"};
    for (int i = 0; i < 3; ++i)
        list->addItem(QIcon(SlopePicture(i)), QString::fromLatin1(captions[i]));
    // Lists and edits start disabled or read-only until ApplyStates or UpdateControls enables
    // them.
    list->setEnabled(false);
    return list;
}

QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(64);
    SetEditEditable(edit, false);
    return edit;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

void FocusEdit(QLineEdit* edit)
{
    // Only a visible edit is focused. Selecting all its text lets typing replace the shown value.
    if (edit->isVisible()) {
        edit->setFocus();
        edit->selectAll();
    }
}

} // namespace

TTriggerPage::TTriggerPage(TGraphInfo& graph, QWidget* parent) : QWidget(parent), graph_(graph)
{
    setObjectName(QStringLiteral("Trig"));
    // The page is narrower than the caption on one line: it wraps before
    // "channel" so that nothing is cut.
    cbTrigChan = new QCheckBox(QStringLiteral("Trigger on this\nchannel"), this);
    cbTrigChan->setObjectName(QStringLiteral("cbTrigChan"));
    cbTrigChan->setEnabled(false);
    cbTrigChan->setToolTip(QStringLiteral("Trigger on this channel"));

    gbStart = new QGroupBox(QStringLiteral("Start condition"), this);
    gbStart->setObjectName(QStringLiteral("gbStart"));
    cbStartSlope = SlopeList(gbStart, "cbStartSlope");
    edStartLevel = Edit(gbStart, "edStartLevel");
    // The unit labels start empty; SetLevelUnit fills both.
    lblLevelSort1 = Label(gbStart, "lblLevelSort1", {});
    edStartDelay = Edit(gbStart, "edStartDelay");
    auto* start = new QGridLayout(gbStart);
    start->setContentsMargins(4, 2, 4, 4);
    start->setVerticalSpacing(2);
    start->addWidget(cbStartSlope, 0, 0, 1, 3);
    start->addWidget(Label(gbStart, "lblStartLevel", QString::fromLatin1(LevelCaption)), 1, 0);
    start->addWidget(edStartLevel, 1, 1);
    start->addWidget(lblLevelSort1, 1, 2);
    start->addWidget(Label(gbStart, "lblStartDelay", QString::fromLatin1(OffsetCaption)), 2, 0);
    start->addWidget(edStartDelay, 2, 1);
    start->addWidget(Label(gbStart, "lblStartDelaySort", QStringLiteral("s")), 2, 2);

    gbStop = new QGroupBox(QStringLiteral("Stop condition"), this);
    gbStop->setObjectName(QStringLiteral("gbStop"));
    cbStopSlope = SlopeList(gbStop, "cbStopSlope");
    edStopLevel = Edit(gbStop, "edStopLevel");
    lblLevelSort2 = Label(gbStop, "lblLevelSort2", {});
    edStopDelay = Edit(gbStop, "edStopDelay");
    cbStopTime = new QCheckBox(QString::fromLatin1(StopAfterCaption), gbStop);
    cbStopTime->setObjectName(QStringLiteral("cbStopTime"));
    cbStopTime->setEnabled(false);
    edStopTime = Edit(gbStop, "edStopTime");
    cbStopTimeSort = new QComboBox(gbStop);
    cbStopTimeSort->setObjectName(QStringLiteral("cbStopTimeSort"));
    // Index 0 is seconds, 1 minutes and 2 hours. ShowSettings sets it from StopTimeDisplay's Unit,
    // and StopTimeSeconds reads it back.
    cbStopTimeSort->addItems({QStringLiteral("seconds"), QStringLiteral("minutes"), QStringLiteral("hours")});
    cbStopTimeSort->setEnabled(false);
    auto* stop = new QGridLayout(gbStop);
    stop->setContentsMargins(4, 2, 4, 4);
    stop->setVerticalSpacing(2);
    stop->addWidget(cbStopSlope, 0, 0, 1, 3);
    stop->addWidget(Label(gbStop, "lblStopLevel", QString::fromLatin1(LevelCaption)), 1, 0);
    stop->addWidget(edStopLevel, 1, 1);
    stop->addWidget(lblLevelSort2, 1, 2);
    stop->addWidget(Label(gbStop, "lblStopDelay", QString::fromLatin1(OffsetCaption)), 2, 0);
    stop->addWidget(edStopDelay, 2, 1);
    stop->addWidget(Label(gbStop, "lblStopDelaySort", QStringLiteral("s")), 2, 2);
    stop->addWidget(cbStopTime, 3, 0, 1, 3);
    stop->addWidget(edStopTime, 4, 0, 1, 1);
    stop->addWidget(cbStopTimeSort, 4, 1, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(cbTrigChan);
    layout->addWidget(gbStart);
    layout->addWidget(gbStop);
    layout->addStretch(1);

    // activated fires only on a user's choice, not on setCurrentIndex. Focus moves to the level
    // only when a slope other than none was chosen.
    connect(cbStartSlope, &QComboBox::activated, this, [this] {
        cbStartSlopeChange();
        if (cbStartSlope->currentIndex() > 0)
            FocusEdit(edStartLevel);
    });
    connect(cbStopSlope, &QComboBox::activated, this, [this] {
        cbStopSlopeChange();
        // While the stop time is checked, picking a stop slope leaves the focus where it is.
        if (cbStopSlope->currentIndex() > 0 && !cbStopTime->isChecked())
            FocusEdit(edStopLevel);
    });
    // clicked fires only on user clicks, not on setChecked, so programmatic updates do not reach
    // these handlers.
    connect(cbStopTime, &QCheckBox::clicked, this, [this] { cbStopTimeClick(); });
    connect(cbTrigChan, &QCheckBox::clicked, this, [this] { cbTrigChanClick(); });
}

void TTriggerPage::SetLevelUnit(const QString& unit)
{
    lblLevelSort1->setText(unit);
    lblLevelSort2->setText(unit);
}

void TTriggerPage::ShowSettings()
{
    // Signals are blocked while the controls are filled, so the fill does not emit change signals
    // back toward graph_.
    const QSignalBlocker blockStart(cbStartSlope);
    const QSignalBlocker blockStop(cbStopSlope);
    const QSignalBlocker blockTime(cbStopTime);
    const QSignalBlocker blockChan(cbTrigChan);
    // A slope code beyond tslFalling is shown as index 0, none.
    cbStartSlope->setCurrentIndex(graph_.StartSlope <= tslFalling ? graph_.StartSlope : 0);
    edStartLevel->setText(FixedText(graph_.StartLevel));
    edStartDelay->setText(FixedText(graph_.StartOffset));
    cbStopSlope->setCurrentIndex(graph_.StopSlope <= tslFalling ? graph_.StopSlope : 0);
    edStopLevel->setText(FixedText(graph_.StopLevel));
    edStopDelay->setText(FixedText(graph_.StopOffset));
    cbStopTime->setChecked(graph_.StopTimeOn);
    // The stop time is stored in seconds. It is shown as the number and unit that StopTimeDisplay
    // picks.
    const TStopTimeDisplay stopTime = StopTimeDisplay(graph_.StopTime);
    edStopTime->setText(FixedText(stopTime.Number));
    cbStopTimeSort->setCurrentIndex(stopTime.Unit);
    // The box is checked only when the trigger slot is the active slot. A negative TriggerSlot
    // never checks it.
    cbTrigChan->setChecked(graph_.TriggerSlot >= 0 && graph_.TriggerSlot == graph_.ActiveSlot);
}

bool TTriggerPage::ReadSettings()
{
    // Only the fields of the conditions chosen take part; one greyed out
    // keeps the value it holds, whatever it may show.
    const TTriggerControlStates takingPart = TriggerControlStates(Inputs());
    bool changed = false;
    // read reports whether the edit held an acceptable number for range, passing the range's
    // bounds and caption to ValidateSingleEdit.
    const auto read = [&changed](QLineEdit* edit, float& value, const TTriggerFieldRange& range) {
        return ValidateSingleEdit(edit, value, changed, range.Min, range.Max, QString::fromLatin1(range.Caption));
    };
    // && stops at the first field that fails, so ReadSettings returns false without reading the
    // fields after it.
    if (takingPart.StartFields &&
        !(read(edStartLevel, graph_.StartLevel, LevelRange) && read(edStartDelay, graph_.StartOffset, OffsetRange)))
        return false;
    if (takingPart.StopFields &&
        !(read(edStopLevel, graph_.StopLevel, LevelRange) && read(edStopDelay, graph_.StopOffset, OffsetRange)))
        return false;
    if (takingPart.StopTime) {
        // The edit holds the number in the unit chosen in cbStopTimeSort. It is validated as that
        // number, then converted back to seconds.
        float number = StopTimeDisplay(graph_.StopTime).Number;
        if (!read(edStopTime, number, StopTimeRange))
            return false;
        graph_.StopTime = StopTimeSeconds(number, cbStopTimeSort->currentIndex());
    }
    return true;
}

bool TTriggerPage::SettleGreyedField(QLineEdit* edit, float& value, const TTriggerFieldRange& range) const
{
    const TDecimalNotation notation = LocaleDecimalNotation();
    // The text is checked in the locale's decimal notation. An invalid text leaves value
    // unchanged, and the edit is then rewritten to show value either way.
    const auto verdict = CheckSingleEditText(edit->text().toStdString(), value, range.Min, range.Max,
                                             range.Caption, notation);
    if (verdict.valid)
        value = verdict.value;
    edit->setText(FixedText(value));
    return verdict.valid;
}

void TTriggerPage::SettleGreyedFields(const TTriggerControlStates& states)
{
    // A field that greys out takes no more part: a number it holds is taken
    // as the field's value, anything else gives way to its last valid value,
    // so what a greyed field shows is what measuring and the saves take.
    const auto greying = [](QLineEdit* edit, bool editable) { return !editable && !edit->isReadOnly(); };
    if (greying(edStartLevel, states.StartFields))
        SettleGreyedField(edStartLevel, graph_.StartLevel, LevelRange);
    if (greying(edStartDelay, states.StartFields))
        SettleGreyedField(edStartDelay, graph_.StartOffset, OffsetRange);
    if (greying(edStopLevel, states.StopFields))
        SettleGreyedField(edStopLevel, graph_.StopLevel, LevelRange);
    if (greying(edStopDelay, states.StopFields))
        SettleGreyedField(edStopDelay, graph_.StopOffset, OffsetRange);
    if (greying(edStopTime, states.StopTime)) {
        const TStopTimeDisplay shown = StopTimeDisplay(graph_.StopTime);
        float number = static_cast<float>(shown.Number);
        // If the text fails, both the number and the unit are restored from the stored stop time,
        // so the pair shown matches graph_.StopTime.
        if (SettleGreyedField(edStopTime, number, StopTimeRange)) {
            graph_.StopTime = StopTimeSeconds(number, cbStopTimeSort->currentIndex());
        } else {
            edStopTime->setText(FixedText(shown.Number));
            cbStopTimeSort->setCurrentIndex(shown.Unit);
        }
    }
}

TTriggerInputs TTriggerPage::Inputs() const
{
    TTriggerInputs in;
    // Channels present and the page shown are assumed here; UpdateControls overrides both with the
    // real state.
    in.HasChannels = true;
    in.TrigPageShown = true;
    in.TrigChannelChecked = cbTrigChan->isChecked();
    in.StartSlope = cbStartSlope->currentIndex();
    in.StopSlope = cbStopSlope->currentIndex();
    in.StopAfterChecked = cbStopTime->isChecked();
    return in;
}

void TTriggerPage::ApplyStates(const TTriggerControlStates& states)
{
    // Settling has to come first, because greying tests each edit's current read-only state, which
    // SetEditEditable is about to change.
    SettleGreyedFields(states);
    cbTrigChan->setEnabled(states.TrigChannel);
    cbStartSlope->setEnabled(states.StartSlope);
    SetEditEditable(edStartLevel, states.StartFields);
    SetEditEditable(edStartDelay, states.StartFields);
    cbStopSlope->setEnabled(states.StopSlope);
    SetEditEditable(edStopLevel, states.StopFields);
    SetEditEditable(edStopDelay, states.StopFields);
    cbStopTime->setEnabled(states.StopAfter);
    SetEditEditable(edStopTime, states.StopTime);
    cbStopTimeSort->setEnabled(states.StopTimeUnit);
}

void TTriggerPage::UpdateControls(bool measuring, bool hasChannels, bool pageShown)
{
    TTriggerInputs in = Inputs();
    in.Measuring = measuring;
    in.HasChannels = hasChannels;
    in.TrigPageShown = pageShown;
    // For example, with the page hidden, no measurement and channels present, only the check box
    // is enabled. Every other control keeps its state.
    if (!pageShown && !measuring && hasChannels) {
        // Away from the page only the check box follows.
        cbTrigChan->setEnabled(true);
        return;
    }
    ApplyStates(TriggerControlStates(in));
}

// Even a full disable passes through SettleGreyedFields, so edits that grey out here keep a valid
// value.
void TTriggerPage::DisableControls() { ApplyStates(DisabledTriggerControls()); }

void TTriggerPage::cbStartSlopeChange()
{
    const int index = cbStartSlope->currentIndex();
    // An index of -1, meaning no current item, is stored as 0, none.
    graph_.StartSlope = static_cast<uint8_t>(index > 0 ? index : 0);
    ApplyStates(TriggerControlStates(Inputs()));
}

void TTriggerPage::cbStopSlopeChange()
{
    const int index = cbStopSlope->currentIndex();
    graph_.StopSlope = static_cast<uint8_t>(index > 0 ? index : 0);
    ApplyStates(TriggerControlStates(Inputs()));
}

void TTriggerPage::cbStopTimeClick()
{
    graph_.StopTimeOn = cbStopTime->isChecked();
    ApplyStates(TriggerControlStates(Inputs()));
}

void TTriggerPage::cbTrigChanClick()
{
    // Checking the box makes the active slot the trigger slot. Unchecking it leaves the new
    // trigger slot to TriggerSlotAfterUncheck.
    if (cbTrigChan->isChecked())
        graph_.TriggerSlot = static_cast<int8_t>(graph_.ActiveSlot);
    else
        graph_.TriggerSlot = TriggerSlotAfterUncheck(graph_.TriggerSlot, graph_.ActiveSlot);
    ApplyStates(TriggerControlStates(Inputs()));
}

void TTriggerPage::ShowTriggerChannel()
{
    // Signals are blocked so the check mark follows graph_ without running cbTrigChanClick.
    const QSignalBlocker blockChan(cbTrigChan);
    cbTrigChan->setChecked(graph_.TriggerSlot >= 0 && graph_.TriggerSlot == graph_.ActiveSlot);
}

} // namespace vexa
