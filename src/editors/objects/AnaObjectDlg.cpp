/*
 * Edits one analog object in a modal dialog that works on fields_, a copy of the object's six
 * fields taken by EditObject. FormShow fills the pickers and rows from fields_.
 * UpdateInputControls switches the In rows, the range radios and the curve picture between a
 * digital and an analog input each time the input picker changes. On OK, StoreObject checks each
 * row back into fields_ and compares the result with the object. btnOkClick writes the fields and
 * marks the application changed only when they differ, and a rejected value keeps the dialog open.
 */
#include "editors/objects/AnaObjectDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/VX.h"
#include "editors/ChannelPicker.h"
#include "editors/EditorKindSets.h"
#include "editors/objects/AnaCurvePictures.h"
#include "editors/objects/ObjectEditorTexts.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexa {

namespace {

// Turns the rule functions' std::string texts into QStrings for the widgets.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// The value pickers list every channel kind except the digital ones; only the input picker also
// offers digital channels.
constexpr TChannelKindSet ValueKinds = AllKinds & ~DigitalKinds;

} // namespace

TAnaObjectDlg::TAnaObjectDlg(QWidget* owner) : TObjectDlgBase(owner)
{
    setObjectName(QStringLiteral("AnaObjectDlg"));
    CreateForm();
    SetupForm(this);
}

TAnaObjectDlg::~TAnaObjectDlg() = default;

void TAnaObjectDlg::CreateForm()
{
    // Grid rows 0 to 5 hold the input picker, In 1, In 2, Out 1, Out 2, and then the range box
    // beside the curve picture; column 3 shows the input unit for the In rows and "%" for the Out
    // rows.
    auto* grid = new QGridLayout;
    lblChannel_ = new QLabel(QStringLiteral("&Input"), this);
    cbChannel_ = new TChannelPicker(this);
    lblChannel_->setBuddy(cbChannel_);
    grid->addWidget(lblChannel_, 0, 0);
    grid->addWidget(cbChannel_, 0, 1);
    in1_ = MakeValueRow(QStringLiteral("In 1"), grid, 1);
    in2_ = MakeValueRow(QStringLiteral("In 2"), grid, 2);
    out1_ = MakeValueRow(QStringLiteral("Out 1"), grid, 3);
    out2_ = MakeValueRow(QStringLiteral("Out 2"), grid, 4);
    lblInLoUnit_ = new QLabel(this);
    lblInHiUnit_ = new QLabel(this);
    grid->addWidget(lblInLoUnit_, 1, 3);
    grid->addWidget(lblInHiUnit_, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 4, 3);

    gbRange_ = new QGroupBox(QStringLiteral("Outside range"), this);
    rbFreeze_ = new QRadioButton(QStringLiteral("&Freeze value"), gbRange_);
    rbReturn_ = new QRadioButton(QStringLiteral("&Return to zero"), gbRange_);
    auto* range = new QVBoxLayout(gbRange_);
    range->addWidget(rbFreeze_);
    range->addWidget(rbReturn_);
    imCurve_ = new QLabel(this);
    // The label is fixed to the size of the drawn pictures, so it keeps one size whichever picture
    // ShowCurve sets.
    imCurve_->setFixedSize(AnaCurvePictureWidth, AnaCurvePictureHeight);
    auto* lower = new QHBoxLayout;
    lower->addWidget(gbRange_, 1);
    lower->addWidget(imCurve_);
    grid->addLayout(lower, 5, 0, 1, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The OK, Delete and Cancel buttons and vx1_ belong to TObjectDlgBase; this form only places
    // them.
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnDelete_);
    buttons->addWidget(btnCancel_);
    auto* body = new QHBoxLayout;
    body->addWidget(vx1_, 0, Qt::AlignTop);
    body->addLayout(grid, 1);
    auto* form = new QVBoxLayout(this);
    form->addLayout(body);
    form->addLayout(buttons);

    connect(cbChannel_, &TChannelPicker::OnChange, this, &TAnaObjectDlg::UpdateInputControls);
    // The lambda captures the address of a row that is a member of this dialog, so the pointer
    // lives as long as the connection.
    for (TValueRow* row : {&in1_, &in2_, &out1_, &out2_})
        connect(row->check, &QCheckBox::clicked, this, [this, row](bool checked) { SwitchRow(*row, checked); });
    // Both radios share one slot, which reads rbFreeze_ to choose the curve.
    connect(rbFreeze_, &QRadioButton::clicked, this, &TAnaObjectDlg::gbRangeClick);
    connect(rbReturn_, &QRadioButton::clicked, this, &TAnaObjectDlg::gbRangeClick);
    connect(btnOk_, &QPushButton::clicked, this, &TAnaObjectDlg::btnOkClick);
}

bool TAnaObjectDlg::EditObject(TAnaObject& object, uint8_t listType, TChannel& channel, int state)
{
    BeginEdit(object, listType, channel, state);
    // All edits go to this copy; the object itself is written only in btnOkClick.
    fields_ = AnaObjectFieldsOf(object);
    FormShow();
    exec();
    // exec blocks until the dialog closes; the result is changed_, which StoreObject sets on a
    // successful OK.
    return changed_;
}

const TChannel* TAnaObjectDlg::SelectedInput() const
{
    // Null when there is no application or no channel is selected; callers then treat the input
    // like an analog one.
    const TChannelId id = cbChannel_->SelectedChannel();
    const TApplInfo* appl = Application();
    return appl && id != NoChannelId ? appl->FindChannel(id) : nullptr;
}

void TAnaObjectDlg::FormShow()
{
    PlaceOverOwner();
    SetFaceHint(QString());
    setWindowTitle(Text(AnaObjectCaption(listType_)));
    rbReturn_->setText(Text(AnaReturnCaption(listType_)));
    lblInLoUnit_->clear();
    lblInHiUnit_->clear();
    rbFreeze_->setChecked(true);
    // Every row is first reset to a blank constant edit, and both unit labels are cleared, so
    // nothing from an earlier edit stays visible.
    for (const TValueRow* row : {&in1_, &in2_, &out1_, &out2_}) {
        ShowRowChannel(*row, false);
        row->edit->clear();
    }
    if (const TApplInfo* appl = Application()) {
        cbChannel_->Fill(*appl, AllKinds);
        for (const TValueRow* row : {&in1_, &in2_, &out1_, &out2_})
            row->picker->Fill(*appl, ValueKinds);
    }
    // With no channel at all nothing can be edited: the message is shown, every control except
    // Cancel is disabled, and the method returns before any field is displayed.
    if (cbChannel_->count() == 0) {
        ShowBox(NoChannelsAvailableText, mkInformation);
        cbChannel_->setEnabled(false);
        rbFreeze_->setEnabled(false);
        rbReturn_->setEnabled(false);
        for (const TValueRow* row : {&in1_, &in2_, &out1_, &out2_}) {
            row->check->setEnabled(false);
            SetEditEditable(row->edit, false);
        }
        btnOk_->setEnabled(false);
        btnCancel_->setFocus(Qt::OtherFocusReason);
        return;
    }
    cbChannel_->setEnabled(true);
    // The stored input is selected if it is listed; otherwise the first channel entry is selected.
    cbChannel_->SelectChannel(fields_.InputChannel, FirstChannelIndex(cbChannel_->Items()));
    rbFreeze_->setEnabled(true);
    rbReturn_->setEnabled(true);
    for (const TValueRow* row : {&in1_, &in2_, &out1_, &out2_})
        SetEditEditable(row->edit, true);
    // The In rows, range radios and curve depend on the selected input and are set up there; the
    // Out rows below do not depend on it.
    UpdateInputControls();
    out1_.check->setEnabled(true);
    out2_.check->setEnabled(true);
    ShowValue(out1_, fields_.Out1);
    ShowValue(out2_, fields_.Out2);
    btnOk_->setEnabled(true);
    cbChannel_->setFocus(Qt::OtherFocusReason);
}

void TAnaObjectDlg::ShowValue(const TValueRow& row, const TValueRec& value)
{
    // A channel point shows its picker, and an index of 0 or below after SelectChannel is replaced
    // by the first channel entry. A constant is shown as the locale's fixed-point text.
    if (value.Kind == TValueRec::vkChannel) {
        ShowRowChannel(row, true);
        row.picker->SelectChannel(value.Value, FirstChannelIndex(row.picker->Items()));
        if (row.picker->currentIndex() <= 0)
            row.picker->SelectIndex(FirstChannelIndex(row.picker->Items()));
    } else {
        ShowRowChannel(row, false);
        row.edit->setText(LocaleFixedEditText(value.Value));
    }
}

void TAnaObjectDlg::UpdateInputControls()
{
    const TChannel* input = SelectedInput();
    // With a digital input, Out 1 and Out 2 belong to False and True. The In rows therefore become
    // read-only texts holding the channel's False and True names, and the range radios are
    // disabled.
    if (input && input->IsDigital()) {
        SetFaceHint(Text(AnaDigitalInputHint()));
        rbFreeze_->setEnabled(false);
        rbReturn_->setEnabled(false);
        for (const TValueRow* row : {&in1_, &in2_}) {
            ShowRowChannel(*row, false);
            row->check->setEnabled(false);
            SetEditEditable(row->edit, false);
        }
        in1_.edit->setText(Text(input->GetFalseText()));
        in2_.edit->setText(Text(input->GetTrueText()));
        lblInLoUnit_->clear();
        lblInHiUnit_->clear();
        ShowCurve(AnaCurvePictureName(true, false, listType_));
        return;
    }
    SetFaceHint(Text(AnaAnalogInputHint()));
    rbFreeze_->setEnabled(true);
    rbReturn_->setEnabled(true);
    (fields_.Freeze ? rbFreeze_ : rbReturn_)->setChecked(true);
    // With no input selected, the unit labels stay empty.
    const QString unit = input ? Text(input->GetUnit()) : QString();
    lblInLoUnit_->setText(unit);
    lblInHiUnit_->setText(unit);
    in1_.check->setEnabled(true);
    in2_.check->setEnabled(true);
    SetEditEditable(in1_.edit, true);
    SetEditEditable(in2_.edit, true);
    ShowValue(in1_, fields_.In1);
    ShowValue(in2_, fields_.In2);
    // Redraws the curve to match the radio that was just restored.
    gbRangeClick();
}

void TAnaObjectDlg::gbRangeClick()
{
    ShowCurve(AnaCurvePictureName(false, rbFreeze_->isChecked(), listType_));
}

void TAnaObjectDlg::ShowCurve(const std::string& name)
{
    // Kept so that CurveName reports the picture currently shown.
    curveName_ = name;
    imCurve_->setPixmap(AnaCurvePicture(name));
}

bool TAnaObjectDlg::StoreValue(const TValueRow& row, TValueRec& value, int32_t min, int32_t max, const char* caption,
                               const std::string& unit)
{
    // A channel point takes the selected channel as it is; a unit that differs from the expected
    // unit only raises a warning and still returns true.
    if (row.check->isChecked()) {
        value = {TValueRec::vkChannel, row.picker->SelectedChannel()};
        const TApplInfo* appl = Application();
        const TChannel* channel = appl && value.Value != NoChannelId ? appl->FindChannel(value.Value) : nullptr;
        if (channel && UnitsDiffer(channel->GetUnit(), unit))
            ShowBox(WrongUnitText(channel->GetDisplayName(), unit), mkWarning);
        return true;
    }
    // A constant row starts from the previous constant, or from 0 when the point was a channel.
    // ReadFixedEdit gets it together with min, max and caption; on rejected text the method
    // returns false before value is assigned. Its changed flag is not used here.
    int32_t constant = value.Kind == TValueRec::vkConstant ? value.Value : 0;
    bool changed = false;
    if (!ReadFixedEdit(row.edit, constant, changed, min, max, caption))
        return false;
    value = {TValueRec::vkConstant, constant};
    return true;
}

bool TAnaObjectDlg::StoreObject()
{
    const TChannel* input = SelectedInput();
    fields_.InputChannel = cbChannel_->SelectedChannel();
    const bool digital = input && input->IsDigital();
    // For a digital input, the points are fixed at 0 (False) and 1 (True), and Freeze keeps its
    // old value; AnaObjectFieldsChange ignores all three.
    if (digital) {
        fields_.In1 = {TValueRec::vkConstant, 0};
        fields_.In2 = {TValueRec::vkConstant, 1};
    } else {
        fields_.Freeze = rbFreeze_->isChecked();
        const std::string unit = input ? input->GetUnit() : std::string();
        // Input points are checked against plus or minus AnaInputLimit and the input's unit. The
        // short-circuit stops at the first bad row, after InputChannel, Freeze and any earlier row
        // are already stored in fields_.
        if (!StoreValue(in1_, fields_.In1, -AnaInputLimit, AnaInputLimit, "In 1", unit) ||
            !StoreValue(in2_, fields_.In2, -AnaInputLimit, AnaInputLimit, "In 2", unit))
            return false;
    }
    // Output points are checked against the edited channel's own unit and must lie between 0 and
    // AnaOutputMax, which is 100 in 24.8 fixed point, so 50 % is stored as 12800.
    const std::string ownUnit = channel_->GetUnit();
    if (!StoreValue(out1_, fields_.Out1, 0, AnaOutputMax, "Out 1", ownUnit) ||
        !StoreValue(out2_, fields_.Out2, 0, AnaOutputMax, "Out 2", ownUnit))
        return false;
    // Compared with the object itself, so that what an earlier failed OK
    // collected is written as well.
    changed_ = AnaObjectFieldsChange(fields_, static_cast<const TAnaObject&>(*editedObject_), digital);
    return true;
}

void TAnaObjectDlg::btnOkClick()
{
    // A rejected value keeps the dialog open with the fields collected so far.
    if (!StoreObject())
        return;
    if (changed_) {
        // Unchanged fields still close the dialog with mrOk, but nothing is written and the
        // application is not marked.
        WriteAnaObjectFields(static_cast<TAnaObject&>(*editedObject_), fields_);
        MarkApplicationChanged();
    }
    done(mrOk);
}

} // namespace vexa
