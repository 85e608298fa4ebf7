/*
 * Drives a box of vertical sliders with edits, each row tied to one channel of the panel's module,
 * and keeps slider, edit, channel and module in step. Slider positions are inverted, position =
 * Max + Min - raw, and every conversion between position and raw value goes through that sum. A
 * slider move runs InputChange, PassOn and HandOn, which store the raw value and notify the panel;
 * ShowMeasured then rewrites the edit. A typed value goes through CommitEdit, RawOf and HandOn,
 * and the slider is then placed with its signals blocked. FMenuRow, set when a row's popup opens,
 * selects the row for every menu action.
 */
#include "simulator/panels/SliderInputGroup.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/UserInteraction.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/panels/GroupHelpers.h"
#include "simulator/panels/ModulePanel.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vexa::sim {

namespace {

// These mV values double as the tags passed to ShortCircuit and ShortRow and as the raw value the
// module gets for a short.
constexpr int ShortToMinus = 0;   // mV
constexpr int ShortToPlus = 5000; // mV
// These are the edit texts of a shorted row; Refresh, ShortState and MenuPopup recognise a short
// by a read-only edit holding one of them.
const QString MinusVref = QStringLiteral("-VREF");
const QString PlusVref = QStringLiteral("+VREF");

} // namespace

TSliderInputGroup::TSliderInputGroup(TModulePanel& Panel, TChannelType Kind, QWidget* parent, bool SpringLoadable,
                                     int FirstRow, int Rows)
    : QGroupBox(Kind == ctFIN    ? QStringLiteral("Freq. inputs")
                : Kind == ctDAC  ? QStringLiteral("Direction")
                : Kind == ctJAIN ? QStringLiteral("Analog in")
                                 : QStringLiteral("Voltage inputs"),
                parent),
      FPanel(Panel), FKind(Kind), FFirstRow(FirstRow)
{
    const int capacity = GroupCapacity(Panel, Kind);
    // Rows are clipped to what lies past FirstRow: with a capacity of 8 and FirstRow 2, Rows -1
    // gives 6 and Rows 3 gives 3, while FirstRow 10 gives 0.
    const int rows = std::max(0, Rows < 0 ? capacity - FirstRow : std::min(Rows, capacity - FirstRow));
    // Direction boxes keep a fixed width; the others grow by 40 pixels per row, so 4 rows give
    // 167.
    resize(Kind == ctDAC ? 126 : 40 * rows + 7, 126);
    // Direction rows and spring-loadable voltage rows get the spring menu, the other voltage rows
    // and the J1939 analog rows get the short-circuit menu, and frequency rows get a bare menu.
    if (Kind == ctDAC || (Kind == ctVIN && SpringLoadable))
        BuildSpringMenu();
    else if (Kind == ctVIN || Kind == ctJAIN)
        BuildVoltageMenu();
    else
        // The plain popup: the link items alone.
        FMenu = new QMenu(this);
    // The rows must exist before BuildRows, which fills them in by index.
    FRows.resize(size_t(rows));
    BuildRows();
}

void TSliderInputGroup::BuildSpringMenu()
{
    FMenu = new QMenu(this);
    miSpringLoaded = FMenu->addAction(QStringLiteral("&Spring loaded"));
    miSpringLoaded->setCheckable(true);
    // The action's own check mark is not read here: the slider's state is flipped, and aboutToShow
    // sets the mark from it on the next opening.
    connect(miSpringLoaded, &QAction::triggered, this, [this] {
        if (FMenuRow >= 0 && FMenuRow < RowCount())
            Slider(FMenuRow)->SetSpringing(!Slider(FMenuRow)->Springing());
    });
    connect(FMenu, &QMenu::aboutToShow, this, [this] {
        miSpringLoaded->setChecked(FMenuRow >= 0 && FMenuRow < RowCount() && Slider(FMenuRow)->Springing());
    });
}

void TSliderInputGroup::BuildVoltageMenu()
{
    FMenu = new QMenu(this);
    miShortMinus = FMenu->addAction(QStringLiteral("&Short circuit to -VREF"));
    miShortPlus = FMenu->addAction(QStringLiteral("S&hort circuit to +VREF"));
    FMenu->addSeparator();
    miResetToErrorValue = FMenu->addAction(QStringLiteral("&Reset to error value"));
    miShortMinus->setCheckable(true);
    miShortPlus->setCheckable(true);
    connect(miShortMinus, &QAction::triggered, this, [this] { ShortCircuit(ShortToMinus); });
    connect(miShortPlus, &QAction::triggered, this, [this] { ShortCircuit(ShortToPlus); });
    connect(miResetToErrorValue, &QAction::triggered, this, &TSliderInputGroup::ResetToErrorValue);
    connect(FMenu, &QMenu::aboutToShow, this, &TSliderInputGroup::MenuPopup);
}

void TSliderInputGroup::BuildRows()
{
    const int rows = RowCount();
    for (int i = 0; i < rows; ++i) {
        TRow& row = FRows[size_t(i)];
        // The id counts from the box's first row, so in a box starting at row 2, row 0 is tied to
        // the kind's row 2.
        row.Id = MakeChannelId(FKind, FPanel.ModuleType(), FPanel.ChannelModuleNumber(), unsigned(FFirstRow + i));
        // Direction rows are lettered X, Y and Z from 'X' + i; the others take the letter of their
        // absolute row.
        row.Label = new QLabel(FKind == ctDAC ? QString(QChar(char16_t(u'X' + i))) : RowLetter(FFirstRow + i), this);
        row.Label->move(20 + 40 * i, 15);
        row.Label->adjustSize();
        row.Slider = new TSnapTrackBar(Qt::Vertical, this);
        row.Slider->setGeometry(15 + 40 * i, 25, 22, 81);
        row.Slider->setTickPosition(QSlider::TicksRight);
        // The top of the slider is its minimum position, the raw maximum.
        row.Slider->setInvertedAppearance(true);
        // Keys and the wheel are inverted to match the inverted appearance.
        row.Slider->setInvertedControls(true);
        row.Slider->setCursor(Qt::SizeVerCursor);
        row.Edit = new QLineEdit(this);
        row.Edit->setGeometry(5 + 40 * i, 102, 36, 19);
        row.Edit->setFocusPolicy(Qt::ClickFocus);
        SetChannelTag({row.Label, row.Slider, row.Edit}, row.Id);
        for (QWidget* control : {static_cast<QWidget*>(row.Slider), static_cast<QWidget*>(row.Edit)}) {
            control->installEventFilter(this);
            // The callback records the row in FMenuRow, which the menu actions then act on.
            SetRowMenu(control, FMenu, [this, i] { FMenuRow = i; });
        }
        // Every unblocked value change hands the new position on; SetPosition blocks this so it
        // can move the thumb without a send.
        connect(row.Slider, &QSlider::valueChanged, this, [this, i] { InputChange(i); });
        if (miSpringLoaded) {
            // A spring-loaded slider returns to its middle when released.
            row.Slider->SetOnMouseUp([slider = row.Slider](QObject*, Qt::MouseButton, int, int) {
                // A -100 to 100 slider returns to 0. This setValue is not blocked, so the centred
                // value reaches the module.
                if (slider->Springing())
                    slider->setValue(slider->minimum() + (slider->maximum() - slider->minimum()) / 2);
            });
        }
    }
}

TSliderInputGroup::~TSliderInputGroup() = default;

TChannel* TSliderInputGroup::ChannelOf(const TRow& row) const
{
    // Without application info, no row has a channel.
    return FPanel.ApplInfo() ? FPanel.ApplInfo()->FindChannel(row.Id) : nullptr;
}

int TSliderInputGroup::RowOf(QObject* control) const
{
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Slider == control || FRows[i].Edit == control)
            return int(i);
    return -1;
}

void TSliderInputGroup::MakeEditable(TRow& row, bool Editable)
{
    row.Edit->setReadOnly(!Editable);
    // A hidden thumb also makes PassOn ignore the row, which is how a short keeps its value.
    row.Slider->SetThumbVisible(Editable);
}

void TSliderInputGroup::Refresh()
{
    for (size_t i = 0; i < FRows.size(); ++i) {
        TRow& row = FRows[i];
        TChannel* channel = LookupRowChannel(FPanel, FKind, FFirstRow + int(i));
        if (!channel) {
            // Signals are blocked so that resetting a row without a channel sends nothing to the
            // module.
            QSignalBlocker blocker(row.Slider);
            row.Label->setToolTip(QString());
            row.Slider->setEnabled(false);
            row.Slider->SetThumbVisible(false);
            row.Slider->setToolTip(QString());
            row.Slider->setRange(0, 100);
            // Position 100 stands for raw 0 under the inverted mapping.
            row.Slider->setValue(100);
            row.Slider->setTickInterval(10);
            row.Slider->setSingleStep(1);
            row.Slider->setPageStep(10);
            row.Edit->setReadOnly(true);
            row.Edit->setEnabled(false);
            row.Edit->setToolTip(QString());
            row.Edit->clear();
            row.Shown.clear();
            continue;
        }
        const QString hint = QString::fromStdString(channel->GetDisplayName());
        for (QWidget* control : {static_cast<QWidget*>(row.Label), static_cast<QWidget*>(row.Slider),
                                 static_cast<QWidget*>(row.Edit)})
            control->setToolTip(hint);
        row.Range = FKind == ctFIN    ? FrequencyInputRange(*channel)
                    : FKind == ctDAC  ? DirectionInputRange()
                    : FKind == ctJAIN ? J1939InputRange(*channel)
                                      : VoltageInputRange(*channel);
        {
            // Changing the range can clamp the value; blocking keeps that clamp from reaching the
            // module before the position below is set.
            QSignalBlocker blocker(row.Slider);
            row.Slider->setRange(row.Range.Min, row.Range.Max);
            const TSliderSteps steps = FKind == ctFIN   ? FrequencySliderSteps(row.Range)
                                       : FKind == ctDAC ? DirectionSliderSteps()
                                                        : VoltageSliderSteps(row.Range);
            row.Slider->setTickInterval(steps.TickInterval);
            row.Slider->setSingleStep(steps.SingleStep);
            row.Slider->setPageStep(steps.PageStep);
        }
        // A short survives a refresh: the row keeps its VREF text and sends nothing.
        const bool shorted = row.Edit->isEnabled() && row.Edit->isReadOnly() &&
                             (row.Edit->text() == MinusVref || row.Edit->text() == PlusVref);
        if (shorted)
            continue;
        MakeEditable(row, true);
        row.Edit->setEnabled(true);
        row.Slider->setEnabled(true);
        // Direction rows never keep a typed value; their position comes straight from the rounded
        // measured value.
        const std::optional<int32_t> kept = FKind == ctDAC ? std::nullopt : RawOfLiveValue(row, *channel);
        const int live = FKind == ctDAC ? int(std::lround(channel->GetMeasuredValue()))
                                        : kept.value_or(channel->MeasuredInt);
        // With Min 0 and Max 5000, raw 1200 sits at position 3800.
        int position = row.Range.Max + row.Range.Min - live;
        if (!kept && IsVoltageLike() && IsSymmetric(row.Range) && channel->MeasuredInt == 0)
            position = row.Range.Min + (row.Range.Max - row.Range.Min) / 2;
        SetPosition(row, position);
        // PassOn sends the raw value of the position, and when that raw value equals the kept one
        // it leaves the typed measured value untouched.
        PassOn(int(i), kept);
    }
}

std::optional<int32_t> TSliderInputGroup::RawOfLiveValue(const TRow& row, const TChannel& channel) const
{
    // A measured value outside the scaled range cannot be a kept one.
    if (!InScaledRange(row.Range, channel.MeasuredValue))
        return std::nullopt;
    // The stored raw value holds 16 bits; a J1939 input's raw value may need more.
    const int32_t raw = RawOf(row, channel.MeasuredValue);
    // The comparison uses 16 bits, like MeasuredInt: a raw 40000 truncates to -25536 and so
    // matches a stored -25536.
    if (int16_t(raw) != channel.MeasuredInt)
        return std::nullopt;
    return raw;
}

void TSliderInputGroup::HandOn(TChannel& channel, int raw)
{
    switch (FKind) {
    // Direction rows leave MeasuredInt alone and send raw times 256, so 50 goes out as 12800.
    case ctDAC:
        // A direction reaches the module as its scaled value.
        FPanel.InputChange(ctDAC, channel.Number, raw * 256, 0);
        break;
    case ctFIN:
        channel.MeasuredInt = int16_t(raw);
        // Frequency rows send 0 in place of the J1939 id.
        FPanel.InputChange(ctFIN, channel.Number, raw, 0);
        break;
    default:
        channel.MeasuredInt = int16_t(raw);
        FPanel.InputChange(FKind, channel.Number, raw, channel.J1939Id);
        break;
    }
}

int32_t TSliderInputGroup::Measured(const TRow& row, int32_t raw) const
{
    // For a direction row, raw 50 gives a measured value of 12800.
    if (FKind == ctDAC)
        return raw * 256;
    return FKind == ctFIN ? FrequencyMeasuredOfRaw(row.Range, raw) : MeasuredOfRaw(row.Range, raw);
}

int32_t TSliderInputGroup::RawOf(const TRow& row, int32_t measured) const
{
    // Integer division truncates toward zero, so a measured -300 gives raw -1.
    if (FKind == ctDAC)
        return measured / 256;
    return FKind == ctFIN ? FrequencyRawOfMeasured(row.Range, measured) : RawOfMeasured(row.Range, measured);
}

void TSliderInputGroup::SetPosition(TRow& row, int Position)
{
    // Blocking keeps a programmatic move from looping back through InputChange.
    QSignalBlocker blocker(row.Slider);
    row.Slider->setValue(Position);
}

void TSliderInputGroup::ShowMeasured(TRow& row, const TChannel& channel)
{
    const double value = channel.GetMeasuredValue();
    // When ShowsWholeNumbers holds, hundredths are rounded before the test, so 12.004 counts as
    // whole and shows as 12, while 12.5 keeps two decimals.
    const bool whole = !IsVoltageLike() || (ShowsWholeNumbers(row.Range) && std::llround(value * 100) % 100 == 0);
    // Shown is what CommitEdit compares against to recognise an untouched edit.
    row.Shown = whole ? QString::number(std::lround(value)) : LocaleFixedText(value, 2);
    row.Edit->setText(row.Shown);
    // The value's first digits show when it is longer than the box.
    row.Edit->setCursorPosition(0);
}

void TSliderInputGroup::InputChange(int Row) { PassOn(Row, std::nullopt); }

void TSliderInputGroup::PassOn(int Row, std::optional<int32_t> KeptRaw)
{
    TRow& row = FRows[size_t(Row)];
    TChannel* channel = ChannelOf(row);
    // Rows without a channel, or with a hidden thumb because they are shorted or unbound, hand
    // nothing on.
    if (!channel || !row.Slider->ThumbVisible())
        return;
    // The position is turned back into raw: position 3800 in a 0 to 5000 range gives raw 1200.
    const int raw = row.Range.Max + row.Range.Min - row.Slider->value();
    HandOn(*channel, raw);
    // An empty KeptRaw never equals raw, so a plain slider move always recomputes the measured
    // value; only a refresh at the kept raw value keeps the typed one.
    if (KeptRaw != raw)
        channel->MeasuredValue = Measured(row, raw);
    ShowMeasured(row, *channel);
}

bool TSliderInputGroup::CommitEdit(int Row)
{
    TRow& row = FRows[size_t(Row)];
    // The flag is set while the range message box is open; a focus-out during that time would
    // commit again, so it is refused here.
    if (row.Committing)
        return false;
    TChannel* channel = ChannelOf(row);
    if (!channel) {
        FPanel.StatusText(row.Edit, QString());
        return true;
    }
    // A shorted row's edit is read-only and accepts nothing.
    if (row.Edit->isReadOnly())
        return true;
    const QString text = row.Edit->text().trimmed();
    // Left as shown, the edit stands for the kept value, with the decimals it
    // does not show: the channel and the module keep what they have.
    if (text == row.Shown) {
        FPanel.StatusText(row.Edit, QString());
        return true;
    }
    bool number = false;
    // Frequency values are typed as whole numbers, voltages in the user's notation.
    double typed = 0;
    if (!IsVoltageLike()) {
        // toInt refuses decimals, so "12.5" typed into a frequency row is not a number.
        typed = double(text.toInt(&number));
    } else if (const std::optional<double> decimal = ParseDecimalText(text.toStdString(), LocaleDecimalNotation())) {
        typed = *decimal;
        number = true;
    }
    // Unparsable text is dropped and the kept value shown again; returning true lets the focus
    // move on.
    if (!number) {
        ShowMeasured(row, *channel);
        FPanel.StatusText(row.Edit, QString());
        return true;
    }
    // The value is scaled by 256 with rounding, so 2.5 becomes 640.
    const int32_t value = int32_t(std::lround(typed * 256));
    if (!InScaledRange(row.Range, value)) {
        // The edit shows again what it showed before the refused entry.
        ShowMeasured(row, *channel);
        // The bounds are shown as whole numbers through integer division of the scaled limits.
        const std::string message = channel->GetName() + " is out of range. Must be within the range " +
                                    std::to_string(row.Range.ScMin / 256) + " - " +
                                    std::to_string(row.Range.ScMax / 256) + ".";
        row.Committing = true;
        CurrentUserInteraction().ShowMessageBox(message, mkError, mbOK, 0, 0);
        row.Committing = false;
        row.Edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The typed value is stored exactly while the module gets its nearest raw value, so
    // RawOfLiveValue later recognises the pair as kept.
    channel->MeasuredValue = value;
    const int raw = RawOf(row, value);
    HandOn(*channel, raw);
    // The slider follows with its signals blocked, so PassOn does not overwrite the typed value.
    SetPosition(row, row.Range.Max + row.Range.Min - raw);
    // The box shows the value as it is kept: as a save and a reopen show it.
    ShowMeasured(row, *channel);
    FPanel.StatusText(row.Edit, QString());
    return true;
}

void TSliderInputGroup::ShortCircuit(int Tag)
{
    if (FMenuRow < 0 || FMenuRow >= RowCount())
        return;
    TRow& row = FRows[size_t(FMenuRow)];
    TChannel* channel = ChannelOf(row);
    if (!channel)
        return;
    const QString shortText = Tag == ShortToMinus ? MinusVref : PlusVref;
    // Choosing the short the row already has removes it, and InputChange then sends the slider's
    // value again.
    if (row.Edit->isReadOnly() && row.Edit->text() == shortText) {
        MakeEditable(row, true);
        InputChange(FMenuRow);
        return;
    }
    // Otherwise the row is shorted, including when it held the other short.
    ShortRow(FMenuRow, Tag);
}

void TSliderInputGroup::ShortRow(int Row, int Tag)
{
    TRow& row = FRows[size_t(Row)];
    TChannel* channel = ChannelOf(row);
    // The text is set even without a channel, so the row looks shorted although nothing is sent.
    MakeEditable(row, false);
    row.Edit->setText(Tag == ShortToMinus ? MinusVref : PlusVref);
    if (!channel)
        return;
    // MeasuredInt takes the tag itself, 0 or 5000.
    channel->MeasuredInt = int16_t(Tag);
    // The module takes the short as the reference voltage itself.
    FPanel.InputChange(ctVIN, channel->Number, Tag, channel->J1939Id);
}

int TSliderInputGroup::ShortState(int Row) const
{
    const TRow& row = FRows[size_t(Row)];
    // An editable row is never reported as shorted, whatever its text.
    if (!row.Edit->isReadOnly())
        return 0;
    if (row.Edit->text() == MinusVref)
        return 1;
    if (row.Edit->text() == PlusVref)
        return 2;
    return 0;
}

void TSliderInputGroup::SetShortState(int Row, int State)
{
    if (Row < 0 || Row >= RowCount())
        return;
    TRow& row = FRows[size_t(Row)];
    switch (State) {
    case 0:
        // State 0 only restores the slider thumb and the edit; unlike RemoveShorts, it sends
        // nothing.
        MakeEditable(row, true);
        break;
    case 1:
        ShortRow(Row, ShortToMinus);
        break;
    case 2:
        ShortRow(Row, ShortToPlus);
        break;
    default:
        break;
    }
}

void TSliderInputGroup::RemoveShorts()
{
    for (int i = 0; i < RowCount(); ++i) {
        TRow& row = FRows[size_t(i)];
        if (!ChannelOf(row))
            continue;
        MakeEditable(row, true);
        // InputChange sends the slider's current position, which a short left unchanged.
        InputChange(i);
    }
}

void TSliderInputGroup::ResetToErrorValue()
{
    if (FMenuRow < 0 || FMenuRow >= RowCount())
        return;
    TRow& row = FRows[size_t(FMenuRow)];
    TChannel* channel = ChannelOf(row);
    if (!channel)
        return;
    MakeEditable(row, true);
    // A zero scaled span is replaced by 1 so the division never divides by zero, and the 64-bit
    // products cannot overflow.
    const int64_t scaledSpan = row.Range.ScMax == row.Range.ScMin ? 1 : int64_t(row.Range.ScMax) - row.Range.ScMin;
    // ErrorValue is mapped linearly onto the position span: ScMin 0, ScMax 1280, Min 0, Max 5000
    // and ErrorValue 256 give a = 1000, position 4000 and raw 1000.
    const int64_t a = (int64_t(channel->ErrorValue) - row.Range.ScMin) * (int64_t(row.Range.Max) - row.Range.Min) /
                      scaledSpan;
    SetPosition(row, int(row.Range.Max - a));
    // No kept value is passed, so the measured value is recomputed from the new raw value.
    InputChange(FMenuRow);
}

void TSliderInputGroup::MenuPopup()
{
    if (!FMenu)
        return;
    const bool inRange = FMenuRow >= 0 && FMenuRow < RowCount();
    const QLineEdit* edit = inRange ? FRows[size_t(FMenuRow)].Edit : nullptr;
    // A read-only edit on a valid row counts as shorted; the edit's text then decides which mark
    // is set.
    const bool shorted = edit && edit->isReadOnly();
    miShortMinus->setChecked(shorted && edit->text() == MinusVref);
    miShortPlus->setChecked(shorted && edit->text() == PlusVref);
}

void TSliderInputGroup::ShowValue(int Row, int Value)
{
    if (Row < 0 || Row >= RowCount())
        return;
    TRow& row = FRows[size_t(Row)];
    // The call is unblocked: QSlider clamps the value into range and emits valueChanged only when
    // the position changes, so an unchanged value sends nothing.
    row.Slider->setValue(row.Range.Max + row.Range.Min - Value);
}

bool TSliderInputGroup::eventFilter(QObject* watched, QEvent* event)
{
    const int index = RowOf(watched);
    // Only the rows' sliders and edits are handled here; other objects go to the base filter.
    if (index < 0)
        return QGroupBox::eventFilter(watched, event);
    TRow& row = FRows[size_t(index)];
    auto* control = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // While the control has focus, its tooltip, the channel name, becomes the status text.
        FPanel.StatusText(control, control->toolTip());
        break;
    case QEvent::FocusOut:
        // Leaving the edit commits it; a refused entry takes the focus back itself.
        if (watched == row.Edit)
            CommitEdit(index);
        else
            FPanel.StatusText(control, QString());
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Typing a digit or minus on the slider starts an entry in the edit with that character
        // and the cursor after it; the key is consumed.
        if (watched == row.Slider && text.size() == 1 && (text[0] == u'-' || text[0].isDigit()) &&
            row.Edit->isEnabled() && !row.Edit->isReadOnly()) {
            row.Edit->setFocus(Qt::OtherFocusReason);
            row.Edit->setText(text);
            row.Edit->setCursorPosition(1);
            return true;
        }
        if (watched != row.Edit)
            break;
        // The keys that confirm a value take it themselves: focus events do
        // not come where the window is not the active one.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // On success, the focus returns to the slider; the key is consumed either way.
            if (CommitEdit(index))
                row.Slider->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // After an accepted value, Tab moves the focus on, and the FocusOut that follows finds the
        // text equal to Shown and changes nothing.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // A refused value keeps the focus in the edit.
            if (!CommitEdit(index))
                return true;
        }
        break;
    }
    default:
        break;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace vexa::sim
