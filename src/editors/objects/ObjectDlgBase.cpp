/*
 * Holds the state and widgets the object editors share. BeginEdit records the object, list type,
 * state and channel for one modal edit and clears the previous result and any object removed
 * earlier; btnDeleteClick later uses them to find the object in channel_->List(state_, listType_).
 * A value row lays an edit and a channel picker in the same grid cell and its check box picks
 * which one shows. PlaceOverOwner and SetFaceHint both consult the hints source, so the hint
 * follows the setting at each show.
 */
#include "editors/objects/ObjectDlgBase.h"

#include "desktop/VX.h"
#include "editors/ChannelPicker.h"
#include "editors/objects/ObjectEditorTexts.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/UserInteraction.h"

#include "desktop/LocaleDecimalSeparator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace vexa {

// Delete and Cancel are wired here; both end the modal loop with mrCancel, Delete only after its
// own work.
TObjectDlgBase::TObjectDlgBase(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Object"));
    setModal(true);
    vx1_ = new TVX(this);
    btnOk_ = new QPushButton(QStringLiteral("&OK"), this);
    btnOk_->setDefault(true);
    btnDelete_ = new QPushButton(QStringLiteral("&Delete"), this);
    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    connect(btnDelete_, &QPushButton::clicked, this, &TObjectDlgBase::btnDeleteClick);
    connect(btnCancel_, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TObjectDlgBase::~TObjectDlgBase() = default;

TApplInfo* TObjectDlgBase::Application() const { return CurrentApplInfo(); }

// Resetting removed_ frees an object that Delete took out in an earlier edit and the caller never
// took; mrNone keeps an earlier OK from being read as this edit's result.
void TObjectDlgBase::BeginEdit(TBaseObject& object, uint8_t listType, TChannel& channel, int state)
{
    removed_.reset();
    editedObject_ = &object;
    listType_ = listType;
    state_ = state;
    channel_ = &channel;
    changed_ = false;
    setResult(mrNone);
}

// The edit and the picker share column 1 of one row; ShowRowChannel then hides one of them,
// starting with the edit shown.
TObjectDlgBase::TValueRow TObjectDlgBase::MakeValueRow(const QString& caption, QGridLayout* grid, int row)
{
    TValueRow value;
    value.label = new QLabel(caption, this);
    value.check = new QCheckBox(QStringLiteral("Channel"), this);
    // Right-to-left puts the "Channel" caption on the left of its box.
    value.check->setLayoutDirection(Qt::RightToLeft);
    value.edit = new QLineEdit(this);
    value.picker = new TChannelPicker(this);
    grid->addWidget(value.label, row, 0);
    grid->addWidget(value.edit, row, 1);
    grid->addWidget(value.picker, row, 1);
    grid->addWidget(value.check, row, 2);
    ShowRowChannel(value, false);
    return value;
}

void TObjectDlgBase::ShowRowChannel(const TValueRow& row, bool checked)
{
    row.check->setChecked(checked);
    row.edit->setVisible(!checked);
    row.picker->setVisible(checked);
    // The picker's focus policy follows its visibility, so it is no tab stop while the edit shows.
    row.picker->setFocusPolicy(checked ? Qt::StrongFocus : Qt::NoFocus);
}

void TObjectDlgBase::SwitchRow(const TValueRow& row, bool checked)
{
    ShowRowChannel(row, checked);
    if (checked) {
        // Both nothing selected (-1) and entry 0 are replaced by the index FirstChannelIndex finds
        // in the picker's items.
        if (row.picker->currentIndex() <= 0)
            row.picker->SelectIndex(FirstChannelIndex(row.picker->Items()));
        row.picker->setFocus(Qt::OtherFocusReason);
    } else {
        row.edit->setFocus(Qt::OtherFocusReason);
        row.edit->selectAll();
    }
}

// Centred on the owner's frame, with the left edge at 0 or more and pulled back so the right edge
// stays on the screen: a 400-wide form over a frame at left 1800, width 200, on a screen ending at
// 1919 gets left 1700, then 1920 - 400 = 1520.
void TObjectDlgBase::PlaceOverOwner()
{
    // Sized first, since the centring uses the form's own width and height.
    adjustSize();
    QWidget* owner = parentWidget();
    if (owner) {
        const QRect frame = owner->frameGeometry();
        const int top = frame.top() + frame.height() / 2 - height() / 2;
        int left = std::max(0, frame.left() + frame.width() / 2 - width() / 2);
        const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen && left + width() > screen->availableGeometry().right() + 1)
            left = screen->availableGeometry().right() + 1 - width();
        move(left, top);
    }
    // Without a hints source the hint is shown.
    const bool hints = hintsSource_ ? hintsSource_() : true;
    vx1_->setToolTip(hints ? faceHint_ : QString());
}

void TObjectDlgBase::SetFaceHint(const QString& hint)
{
    faceHint_ = hint;
    const bool hints = hintsSource_ ? hintsSource_() : true;
    vx1_->setToolTip(hints ? hint : QString());
}

void TObjectDlgBase::ShowBox(const std::string& text, TMsgKind kind, QWidget* focus)
{
    if (focus) {
        focus->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(focus))
            edit->selectAll();
    }
    CurrentUserInteraction().ShowMessageBox(text, kind, mbOK, 0, 2);
}

// Uses the locale's notation; on success the edit is rewritten in the canonical text of the stored
// value, and changed is only ever set, never cleared.
bool TObjectDlgBase::ReadFixedEdit(QLineEdit* edit, int32_t& value, bool& changed, int32_t min, int32_t max,
                                   const std::string& caption)
{
    const TDecimalNotation notation = LocaleDecimalNotation();
    const EditVerdict<int32_t> verdict =
        CheckFixedEditText(edit->text().toStdString(), value, min, max, caption, notation);
    if (!verdict.valid) {
        ShowBox(verdict.message, mkError, edit);
        return false;
    }
    if (verdict.value != value) {
        value = verdict.value;
        changed = true;
    }
    edit->setText(QString::fromStdString(FixedEditText(value, notation.DecimalSeparator)));
    return true;
}

void TObjectDlgBase::MarkApplicationChanged()
{
    if (TApplInfo* appl = Application())
        appl->MarkChanged();
    emit ApplicationChanged();
}

// Nothing happens unless the user answers Yes. The object is found by address in the list
// BeginEdit named; even when it is not there, the application is marked changed and changed_ set.
void TObjectDlgBase::btnDeleteClick()
{
    if (CurrentUserInteraction().ShowMessageBox(DeleteObjectQuestion, mkConfirmation, mbYes | mbNo, 0, mbYes) != mrYes)
        return;
    auto& objects = channel_->List(state_, listType_).Objects;
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [this](const std::unique_ptr<TBaseObject>& o) { return o.get() == editedObject_; });
    if (found != objects.end()) {
        // Kept until the caller takes it: the caller still holds its address.
        removed_ = std::move(*found);
        objects.erase(found);
    }
    MarkApplicationChanged();
    changed_ = true;
    // The dialog ends with mrCancel; changed_ is what reports the deletion.
    done(mrCancel);
}

} // namespace vexa
