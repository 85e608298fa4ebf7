/*
 * Edits one digital object in a modal dialog that works on copy_, a copy of the object made by
 * EditObject and dropped after exec. The object is either a comparison (an input or the fixed
 * "True" entry, an operator and an operand) or an interval (a low limit, an analog input and a
 * high limit, true inside or outside), and a non-zero Operator1 marks an interval. The mode radios
 * switch between ShowComparison and ShowInterval, and the pickers and radios write into copy_ as
 * they change. On OK, StoreObject reads the edits into copy_, and btnOkClick assigns the copy to
 * the object only when it differs.
 */
#include "editors/objects/DigObjectDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/VX.h"
#include "editors/ChannelPicker.h"
#include "editors/EditorKindSets.h"
#include "editors/objects/DigObjectRules.h"
#include "editors/objects/ObjectEditorTexts.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vexa {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The edit is made editable again before the value is shown, because BlankEdit may have made it
// read-only.
void ShowConstant(QLineEdit* edit, int32_t value)
{
    SetEditEditable(edit, true);
    edit->setText(LocaleFixedEditText(value));
}

// An edit that shows nothing and takes nothing.
void BlankEdit(QLineEdit* edit)
{
    edit->clear();
    SetEditEditable(edit, false);
}

} // namespace

TDigObjectDlg::TDigObjectDlg(QWidget* owner) : TObjectDlgBase(owner)
{
    setObjectName(QStringLiteral("DigObjectDlg"));
    CreateForm();
    SetupForm(this);
}

TDigObjectDlg::~TDigObjectDlg() = default;

void TDigObjectDlg::CreateForm()
{
    // Grid rows 0 to 9 hold the mode radios, then the comparison part in rows 1 to 3 and the
    // interval part in rows 4 to 9; both parts stay on screen, and the inactive one is disabled.
    auto* grid = new QGridLayout;
    rbComparison_ = new QRadioButton(QStringLiteral("Co&mparison"), this);
    rbInterval_ = new QRadioButton(QStringLiteral("Inter&val"), this);
    auto* modes = new QHBoxLayout;
    modes->addWidget(rbComparison_);
    modes->addWidget(rbInterval_);
    modes->addStretch();
    grid->addLayout(modes, 0, 0, 1, 3);

    lblOperandA_ = new QLabel(QStringLiteral("&Input"), this);
    cbOperandA_ = new TChannelPicker(this);
    lblOperandA_->setBuddy(cbOperandA_);
    grid->addWidget(lblOperandA_, 1, 0);
    grid->addWidget(cbOperandA_, 1, 1);
    cbOperator_ = new QComboBox(this);
    // A right click on the operator box pops up pmOperator_, which cbOperandAChange fills with the
    // same operator texts.
    cbOperator_->setContextMenuPolicy(Qt::CustomContextMenu);
    pmOperator_ = new QMenu(cbOperator_);
    grid->addWidget(cbOperator_, 2, 1);
    operandB_ = MakeValueRow(QStringLiteral("Operand"), grid, 3);

    low_ = MakeValueRow(QStringLiteral("Low limit"), grid, 4);
    lblOp1_ = new QLabel(QStringLiteral(">"), this);
    grid->addWidget(lblOp1_, 5, 1, Qt::AlignHCenter);
    lblInterval_ = new QLabel(QStringLiteral("In&put"), this);
    cbInterval_ = new TChannelPicker(this);
    lblInterval_->setBuddy(cbInterval_);
    grid->addWidget(lblInterval_, 6, 0);
    grid->addWidget(cbInterval_, 6, 1);
    lblOp2_ = new QLabel(QStringLiteral(">"), this);
    grid->addWidget(lblOp2_, 7, 1, Qt::AlignHCenter);
    high_ = MakeValueRow(QStringLiteral("High limit"), grid, 8);

    gbInterval_ = new QGroupBox(QStringLiteral("Object is True when"), this);
    rbInside_ = new QRadioButton(QStringLiteral("...input value is i&nside limits"), gbInterval_);
    rbOutside_ = new QRadioButton(QStringLiteral("...input value is o&utside limits"), gbInterval_);
    auto* sense = new QVBoxLayout(gbInterval_);
    sense->addWidget(rbInside_);
    sense->addWidget(rbOutside_);
    grid->addWidget(gbInterval_, 9, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnDelete_);
    buttons->addWidget(btnCancel_);
    auto* body = new QHBoxLayout;
    body->addWidget(vx1_, 0, Qt::AlignTop);
    body->addLayout(grid, 1);
    auto* form = new QVBoxLayout(this);
    form->addLayout(body);
    form->addLayout(buttons);

    // Both mode radios share one slot, which reads rbComparison_ to choose the mode.
    connect(rbComparison_, &QRadioButton::clicked, this, &TDigObjectDlg::rbComparisonClick);
    connect(rbInterval_, &QRadioButton::clicked, this, &TDigObjectDlg::rbComparisonClick);
    connect(cbOperandA_, &TChannelPicker::OnChange, this, &TDigObjectDlg::cbOperandAChange);
    // activated fires only when the user chooses an item, so index changes made in code do not
    // reach cbOperatorChange.
    connect(cbOperator_, &QComboBox::activated, this, &TDigObjectDlg::cbOperatorChange);
    connect(cbOperator_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmOperator_->popup(cbOperator_->mapToGlobal(at)); });
    connect(operandB_.check, &QCheckBox::clicked, this, &TDigObjectDlg::chbOperandBClick);
    connect(low_.check, &QCheckBox::clicked, this, [this](bool checked) { SwitchRow(low_, checked); });
    connect(high_.check, &QCheckBox::clicked, this, [this](bool checked) { SwitchRow(high_, checked); });
    connect(cbInterval_, &TChannelPicker::OnChange, this, &TDigObjectDlg::cbIntervalChange);
    connect(rbInside_, &QRadioButton::clicked, this, &TDigObjectDlg::rbInsideClick);
    connect(rbOutside_, &QRadioButton::clicked, this, &TDigObjectDlg::rbInsideClick);
    connect(btnOk_, &QPushButton::clicked, this, &TDigObjectDlg::btnOkClick);
}

bool TDigObjectDlg::EditObject(TDigObject& object, uint8_t listType, TChannel& channel, int state)
{
    BeginEdit(object, listType, channel, state);
    // The result of CreateCopy is cast to a TDigObject owned by the dialog, and every later step
    // edits that copy instead of the object.
    copy_.reset(static_cast<TDigObject*>(object.CreateCopy().release()));
    FormShow();
    exec();
    // copy_ is null between edits, and the handlers below dereference it without a check.
    copy_.reset();
    return changed_;
}

TChannel* TDigObjectDlg::InputChannel() const
{
    TApplInfo* appl = Application();
    // Only an Operand2 that names a channel counts as the input; the "True" constant or an unset
    // id gives null.
    if (!appl || copy_->Operand2.Kind != TOperand::okChannel || copy_->Operand2.Value == NoChannelId)
        return nullptr;
    return appl->FindChannel(copy_->Operand2.Value);
}

void TDigObjectDlg::FormShow()
{
    PlaceOverOwner();
    operandB_.edit->clear();
    low_.edit->clear();
    high_.edit->clear();
    // DigObjectCaption may give no caption for this list type and channel kind; the current title
    // then stays.
    if (const auto caption = DigObjectCaption(listType_, channel_->Kind))
        setWindowTitle(Text(*caption));
    if (const TApplInfo* appl = Application()) {
        // The input picker gets one fixed entry, "True", which the handlers treat as index 0; the
        // interval and limit pickers list only analog kinds.
        cbOperandA_->Fill(*appl, AllKinds, {"True"});
        low_.picker->Fill(*appl, AnalogKinds);
        cbInterval_->Fill(*appl, AnalogKinds);
        high_.picker->Fill(*appl, AnalogKinds);
    }
    // An unset Operand2 becomes the digital constant, so a new object opens on the "True" entry.
    if (copy_->Operand2.Kind == TOperand::okNone)
        copy_->Operand2.Kind = TOperand::okDigitalConstant;
    // Operator1 is set by rbInsideClick and cleared by ShowComparison, so it tells which mode the
    // object was stored in.
    const bool interval = copy_->Operator1 != 0;
    (interval ? rbInterval_ : rbComparison_)->setChecked(true);
    rbComparisonClick();
    // Showing the form writes into copy_, so the flag is cleared afterwards.
    changed_ = false;
}

void TDigObjectDlg::rbComparisonClick()
{
    if (rbComparison_->isChecked())
        ShowComparison();
    else
        ShowInterval();
}

void TDigObjectDlg::EnableInterval(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(low_.label), static_cast<QWidget*>(low_.check),
                             static_cast<QWidget*>(lblOp1_), static_cast<QWidget*>(lblInterval_),
                             static_cast<QWidget*>(cbInterval_), static_cast<QWidget*>(lblOp2_),
                             static_cast<QWidget*>(high_.label), static_cast<QWidget*>(high_.check),
                             static_cast<QWidget*>(rbInside_), static_cast<QWidget*>(rbOutside_),
                             static_cast<QWidget*>(gbInterval_)})
        control->setEnabled(enabled);
    // Disabling also returns both limit rows to blank, read-only constant edits and clears the
    // interval selection, so comparison mode shows no old limits.
    if (!enabled) {
        ShowRowChannel(low_, false);
        ShowRowChannel(high_, false);
        BlankEdit(low_.edit);
        BlankEdit(high_.edit);
        cbInterval_->SelectIndex(-1);
    }
}

void TDigObjectDlg::ShowComparison()
{
    SetFaceHint(Text(ComparisonHint()));
    // A comparison has no first operand or operator, which also makes FormShow reopen the object
    // as a comparison.
    copy_->Operand1 = {TOperand::okNone, 0};
    copy_->Operator1 = 0;
    lblOperandA_->setEnabled(true);
    cbOperandA_->setEnabled(true);
    operandB_.label->setEnabled(true);
    // The "True" constant maps to entry 0, and a channel that is not found falls back to entry 0
    // as well.
    if (copy_->Operand2.Kind == TOperand::okDigitalConstant)
        cbOperandA_->SelectIndex(0);
    else
        cbOperandA_->SelectChannel(copy_->Operand2.Value, 0);
    // Called directly so that the operator list and the operand row match the selection just made.
    cbOperandAChange();
    EnableInterval(false);
    cbOperandA_->setFocus(Qt::OtherFocusReason);
}

void TDigObjectDlg::ShowInterval()
{
    SetFaceHint(Text(IntervalHint()));
    EnableInterval(true);
    // Coming from a comparison on "True", Operand2 holds no channel, so the first channel of the
    // interval picker is taken, or NoChannelId when there is none.
    if (copy_->Operand2.Kind != TOperand::okChannel) {
        const int first = FirstChannelIndex(cbInterval_->Items());
        copy_->Operand2 = {TOperand::okChannel,
                           first >= 0 ? cbInterval_->Items()[static_cast<size_t>(first)].Id : NoChannelId};
    }
    // The fallback index is min(1, count - 1): -1 for an empty picker, 0 for one entry, otherwise
    // 1. cbIntervalChange then writes the channel shown back into Operand2.
    cbInterval_->SelectChannel(copy_->Operand2.Value, std::min(1, cbInterval_->count() - 1));
    cbIntervalChange();
    // Any operator other than coLess and coGreater becomes coLess, the inside sense.
    if (copy_->Operator2 != coLess && copy_->Operator2 != coGreater)
        copy_->Operator2 = coLess;
    (copy_->Operator2 == coLess ? rbInside_ : rbOutside_)->setChecked(true);
    rbInsideClick();
    // Limits that are neither constants nor channels show the defaults 0 and 25600 (100 * 256).
    ShowLimit(low_, copy_->Operand1, 0);
    ShowLimit(high_, copy_->Operand3, 100 * 256);

    lblOperandA_->setEnabled(false);
    cbOperandA_->setEnabled(false);
    cbOperandA_->SelectIndex(-1);
    cbOperator_->setEnabled(false);
    cbOperator_->setCurrentIndex(-1);
    operandB_.label->setEnabled(false);
    operandB_.check->setEnabled(false);
    ShowRowChannel(operandB_, false);
    BlankEdit(operandB_.edit);
    cbInterval_->setFocus(Qt::OtherFocusReason);
}

void TDigObjectDlg::ShowLimit(const TValueRow& row, const TOperand& limit, int32_t defaultValue)
{
    // A channel limit shows its picker and leaves the edit empty but editable.
    if (limit.Kind == TOperand::okChannel) {
        ShowRowChannel(row, true);
        row.picker->SelectChannel(limit.Value, FirstChannelIndex(row.picker->Items()));
        SetEditEditable(row.edit, true);
        row.edit->clear();
    } else {
        ShowRowChannel(row, false);
        ShowConstant(row.edit, limit.Kind == TOperand::okConstant ? limit.Value : defaultValue);
    }
}

void TDigObjectDlg::cbOperandAChange()
{
    // The operator box and the operand row are reset first, so a selection with no usable channel
    // leaves them disabled and blank.
    cbOperator_->setEnabled(false);
    cbOperator_->setCurrentIndex(cbOperator_->count() > 0 ? 0 : -1);
    operandB_.check->setEnabled(false);
    ShowRowChannel(operandB_, false);
    BlankEdit(operandB_.edit);
    // Entry 0 stores the digital constant 1 as Operand2 and leaves the operator and the operand
    // disabled.
    if (cbOperandA_->currentIndex() == 0) {
        copy_->Operand2 = {TOperand::okDigitalConstant, 1};
        return;
    }
    const TChannelId id = cbOperandA_->SelectedChannel();
    TApplInfo* appl = Application();
    TChannel* input = appl && id != NoChannelId ? appl->FindChannel(id) : nullptr;
    // A channel that is not found is stored with no id, which InputChannel reports as no input.
    if (!input) {
        copy_->Operand2 = {TOperand::okChannel, NoChannelId};
        return;
    }
    ChangeDigInput(*copy_, id);
    const TDigInputClass inputClass = DigInputClassOfKind(input->Kind);

    cbOperator_->setEnabled(true);
    cbOperator_->clear();
    pmOperator_->clear();
    const std::vector<std::string> operators = DigOperatorTexts(inputClass);
    // The combo box and the context menu get the same texts in the same order, and each menu
    // action passes its index to pmiOperatorClick, so both point at the same operator.
    for (size_t i = 0; i < operators.size(); ++i) {
        cbOperator_->addItem(Text(operators[i]));
        QAction* action = pmOperator_->addAction(Text(operators[i]));
        const int index = static_cast<int>(i);
        connect(action, &QAction::triggered, this, [this, index] { pmiOperatorClick(index); });
    }
    // Only classes other than Digital and without fixed states get the check box and an editable
    // operand edit here; ShowOperand may still enable the check box for some operand kinds.
    if (inputClass != TDigInputClass::Digital && !HasFixedStates(inputClass)) {
        operandB_.check->setEnabled(true);
        SetEditEditable(operandB_.edit, true);
    }
    FillOperandList(*input);
    // Operator2 counts from 1 and the combo index from 0, so Operator2 3 selects index 2; the
    // index is taken after NormaliseDigOperator has run.
    NormaliseDigOperator(*copy_, inputClass);
    cbOperator_->setCurrentIndex(copy_->Operator2 - 1);
    ShowOperand(*input);
    cbOperandA_->setFocus(Qt::OtherFocusReason);
}

void TDigObjectDlg::FillOperandList(const TChannel& input)
{
    if (const TApplInfo* appl = Application())
        operandB_.picker->Fill(*appl, DigOperandChannelKinds(DigInputClassOfKind(input.Kind)),
                               DigOperandFixedEntries(input));
}

void TDigObjectDlg::ShowOperand(const TChannel& input)
{
    const TDigInputClass inputClass = DigInputClassOfKind(input.Kind);
    // For a Digital class or a class with fixed states, the check box stays disabled for channel
    // operands, so the row keeps its picker.
    const bool fixed = inputClass == TDigInputClass::Digital || HasFixedStates(inputClass);
    const TOperand& operand = copy_->Operand3;
    switch (operand.Kind) {
    case TOperand::okConstant:
        operandB_.check->setEnabled(true);
        ShowRowChannel(operandB_, false);
        ShowConstant(operandB_.edit, operand.Value);
        break;
    case TOperand::okDigitalConstant:
    case TOperand::okErrorFlag:
        // A digital constant never enables the check box; an error flag enables it only for an
        // input that is not fixed.
        operandB_.check->setEnabled(!fixed && operand.Kind == TOperand::okErrorFlag);
        ShowRowChannel(operandB_, true);
        operandB_.picker->SelectIndex(DigOperandEntryOf(operand, inputClass));
        break;
    case TOperand::okChannel:
        operandB_.check->setEnabled(!fixed);
        ShowRowChannel(operandB_, true);
        operandB_.picker->SelectChannel(operand.Value, 0);
        break;
    // Other kinds leave the row as cbOperandAChange blanked it.
    default:
        break;
    }
}

void TDigObjectDlg::cbOperatorChange(int index)
{
    // An index of -1 (no selection) leaves Operator2 alone; otherwise Operator2 is the index plus
    // one, so index 0 stores 1.
    if (index >= 0)
        copy_->Operator2 = static_cast<uint8_t>(index + 1);
}

void TDigObjectDlg::pmiOperatorClick(int index)
{
    // setCurrentIndex does not emit activated, so the change is passed on directly.
    cbOperator_->setCurrentIndex(index);
    cbOperatorChange(index);
}

void TDigObjectDlg::chbOperandBClick(bool checked)
{
    ShowRowChannel(operandB_, checked);
    if (checked) {
        // A picker that is switched on with no selection is given entry 1 through UserChanged.
        if (operandB_.picker->currentIndex() < 0)
            operandB_.picker->UserChanged(1);
        operandB_.picker->setFocus(Qt::OtherFocusReason);
    } else {
        // The edit is made editable again, because cbOperandAChange or ShowOperand may have left
        // it read-only, and its text is selected for typing.
        SetEditEditable(operandB_.edit, true);
        operandB_.edit->setFocus(Qt::OtherFocusReason);
        operandB_.edit->selectAll();
    }
}

void TDigObjectDlg::cbIntervalChange()
{
    // Each change of the interval input goes straight into Operand2, which InputChannel then reads
    // for the unit warnings.
    copy_->Operand2 = {TOperand::okChannel, cbInterval_->SelectedChannel()};
}

void TDigObjectDlg::rbInsideClick()
{
    // Both sign labels show the sense, "<" with coLess for inside and ">" with coGreater for
    // outside, and Operator1 mirrors Operator2.
    const bool inside = rbInside_->isChecked();
    lblOp1_->setText(inside ? QStringLiteral("<") : QStringLiteral(">"));
    lblOp2_->setText(lblOp1_->text());
    copy_->Operator2 = inside ? coLess : coGreater;
    copy_->Operator1 = copy_->Operator2;
}

void TDigObjectDlg::WarnWrongUnit(TChannelId valueChannel, const TChannel* input)
{
    const TApplInfo* appl = Application();
    // Nothing is checked without an application, an input, an input unit or a chosen value
    // channel, and a mismatch only raises a warning.
    if (!appl || !input || input->GetUnit().empty() || valueChannel == NoChannelId)
        return;
    const TChannel* value = appl->FindChannel(valueChannel);
    if (value && UnitsDiffer(value->GetUnit(), input->GetUnit()))
        ShowBox(WrongUnitText(value->GetDisplayName(), input->GetUnit()), mkWarning);
}

bool TDigObjectDlg::StoreLimit(const TValueRow& row, TOperand& limit, const char* caption, const TChannel* input)
{
    if (row.check->isChecked()) {
        limit = {TOperand::okChannel, row.picker->SelectedChannel()};
        WarnWrongUnit(limit.Value, input);
        return true;
    }
    // The previous value goes to ReadDigConstant only when the limit already held a constant.
    const std::optional<int32_t> shown =
        limit.Kind == TOperand::okConstant ? std::optional<int32_t>(limit.Value) : std::nullopt;
    const TDigConstantVerdict verdict =
        ReadDigConstant(row.edit->text().toStdString(), shown, caption, LocaleDecimalNotation());
    // On rejection, the message is shown with the edit passed to ShowBox, and limit keeps its old
    // value.
    if (!verdict.valid) {
        ShowBox(verdict.message, mkError, row.edit);
        return false;
    }
    limit = {TOperand::okConstant, verdict.value};
    return true;
}

bool TDigObjectDlg::StoreObject()
{
    TDigObject& copy = *copy_;
    if (rbComparison_->isChecked()) {
        copy.Operand1 = {TOperand::okNone, 0};
        copy.Operator1 = 0;
        // A comparison on the "True" constant stores no operator and no operand B.
        if (copy.Operand2.Kind == TOperand::okDigitalConstant) {
            copy.Operator2 = coNone;
            copy.Operand3 = {TOperand::okNone, 0};
        } else if (!operandB_.check->isChecked()) {
            if (!StoreLimit(operandB_, copy.Operand3, OperandCaption, nullptr))
                return false;
        } else if (const TChannel* input = InputChannel()) {
            const TDigInputClass inputClass = DigInputClassOfKind(input->Kind);
            copy.Operand3 =
                DigOperandFromEntry(inputClass, operandB_.picker->currentIndex(), operandB_.picker->SelectedChannel());
            if (copy.Operand3.Kind == TOperand::okChannel)
                WarnWrongUnit(copy.Operand3.Value, input);
        }
        // ErrorFlagOperatorMessage checks the whole copy after Operand3 is stored, and any message
        // rejects the OK with the operator box passed to ShowBox.
        if (const auto message = ErrorFlagOperatorMessage(copy)) {
            ShowBox(*message, mkError, cbOperator_);
            return false;
        }
    } else {
        // Index 0 or no selection counts as no input channel.
        if (cbInterval_->currentIndex() <= 0) {
            ShowBox(PleaseSelectChannelText, mkInformation, cbInterval_);
            return false;
        }
        const TChannel* input = InputChannel();
        // The low limit is stored before the high one, so when the high limit is rejected, the low
        // limit is already in copy_.
        if (!StoreLimit(low_, copy.Operand1, LowLimitCaption, input) ||
            !StoreLimit(high_, copy.Operand3, HighLimitCaption, input))
            return false;
    }
    // IsEqual compares the object with the whole copy, including what the pickers wrote while the
    // form was shown.
    changed_ = !editedObject_->IsEqual(copy);
    return true;
}

void TDigObjectDlg::btnOkClick()
{
    if (!StoreObject())
        return;
    if (changed_) {
        // Assign puts copy_ onto the object; with no change, the dialog still closes with mrOk and
        // the application is not marked.
        editedObject_->Assign(*copy_);
        MarkApplicationChanged();
    }
    done(mrOk);
}

} // namespace vexa
