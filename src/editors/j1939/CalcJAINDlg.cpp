/*
 * Builds and runs the dialog that turns a resolution and a scaled range into a raw maximum. The
 * constructor lays out the resolution edit and the data-range group inside the face-dialog frame
 * and wires OK. CalculateRange seeds the edits and members from the caller's scaled range, clears
 * the resolution with OK disabled, and runs the dialog modally. btnOkClick validates the edits,
 * asks CalculateRawMaximum for the raw maximum and stores the results in members; CalculateRange
 * copies these back to the caller only when the dialog was accepted.
 */
#include "editors/j1939/CalcJAINDlg.h"

#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "desktop/ValidatedEdits.h"
#include "editors/EditorMessages.h"
#include "editors/inputs/ScaledInputPage.h"
#include "editors/j1939/J1939Ranges.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa {

namespace {

// Set as the VX frame's tooltip only when hints are shown; otherwise the tooltip is empty.
const char* const FaceHint = "Enter resolution (and scaled min/max if this is not already done).\n"
                             "Press \"OK\" to calculate min and max values. The values will be\n"
                             "entered in the channel info dialog box.";

// Creates an edit owned by parent, carrying name as its object name so it can be looked up by that
// name.
QLineEdit* NamedEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Setting the buddy lets the caption's mnemonic move focus to the edit or combo it labels.
QLabel* NamedLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

} // namespace

TCalcJAINDlg::TCalcJAINDlg(QWidget* owner, bool hintsShown) : QDialog(owner)
{
    setObjectName(QStringLiteral("CalcJAINDlg"));
    setWindowTitle(QStringLiteral("Calculate min and max"));
    VX = new TVX(this);
    VX->setObjectName(QStringLiteral("VX"));
    VX->setToolTip(hintsShown ? QString::fromLatin1(FaceHint) : QString());

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* resolution = new QGridLayout;
    edResolution = NamedEdit(content, "edResolution");
    lblResolution = NamedLabel(content, "lblResolution", QStringLiteral("Resolution"), edResolution);
    resolution->addWidget(lblResolution, 0, 0);
    resolution->addWidget(edResolution, 0, 1);
    layout->addLayout(resolution);
    auto* range = new QGroupBox(QStringLiteral("Data range"), content);
    range->setObjectName(QStringLiteral("gbDataRange"));
    auto* grid = new QGridLayout(range);
    edScMin = NamedEdit(range, "edScMin");
    lblScMin = NamedLabel(range, "lblScMin", QStringLiteral("Scaled min"), edScMin);
    edScMax = NamedEdit(range, "edScMax");
    lblScMax = NamedLabel(range, "lblScMax", QStringLiteral("Scaled max"), edScMax);
    grid->addWidget(lblScMin, 0, 0);
    grid->addWidget(edScMin, 0, 1);
    grid->addWidget(lblScMax, 1, 0);
    grid->addWidget(edScMax, 1, 1);
    layout->addWidget(range);

    const TDialogButtons buttons = LayOutFaceDialog(this, VX, content, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    // OK is disabled by CalculateRange before each run, so it is re-enabled only by the resolution
    // edit below.
    connect(btnOk, &QPushButton::clicked, this, &TCalcJAINDlg::btnOkClick);
    // Only a typed resolution can give a range.
    connect(edResolution, &QLineEdit::textChanged, this, [this] { btnOk->setEnabled(true); });
    SetupForm(this);
}

bool TCalcJAINDlg::CalculateRange(uint32_t& rawMax, int32_t& scaledMin, int32_t& scaledMax)
{
    {
        // The blocker keeps clear() from firing textChanged, which would re-enable OK before the
        // user typed anything.
        const QSignalBlocker blocker(edResolution);
        edResolution->clear();
    }
    btnOk->setEnabled(false);
    // The members seed btnOkClick's validation and later hold its results; on Cancel they are
    // never copied back, so the caller's values stay as they were.
    scaledMin_ = scaledMin;
    scaledMax_ = scaledMax;
    edScMin->setText(FixedText(scaledMin));
    edScMax->setText(FixedText(scaledMax));
    // Sized first so rect() is final when the dialog is centred on its owner's frame.
    adjustSize();
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    edResolution->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    rawMax = rawMax_;
    scaledMin = scaledMin_;
    scaledMax = scaledMax_;
    return true;
}

// Each failing check shows its message and returns, leaving the dialog open; nothing is stored
// until every check passes.
void TCalcJAINDlg::btnOkClick()
{
    bool changed = false;
    // The range check admits 0, so a zero resolution is refused separately just below.
    if (!ValidateSingleEdit(edResolution, resolution_, changed, 0.0f, 32000.0f, lblResolution->text()))
        return;
    if (!(resolution_ > 0)) {
        ShowEditorError(lblResolution->text() + QStringLiteral(" must be greater than 0."), edResolution);
        return;
    }
    int32_t scaledMin = scaledMin_;
    int32_t scaledMax = scaledMax_;
    // The scaled maximum's lower bound is the scaled minimum just validated, so a maximum below
    // the minimum is refused; an equal pair passes here and is caught by CheckNotSame.
    if (!ValidateFixedEdit(edScMin, scaledMin, changed, -LargestFixedValue, LargestFixedValue, lblScMin->text(), true) ||
        !ValidateFixedEdit(edScMax, scaledMax, changed, scaledMin, LargestFixedValue, lblScMax->text(), true))
        return;
    if (!CheckNotSame(scaledMin == scaledMax, lblScMin->text(), lblScMax->text(), edScMax))
        return;
    // Example: scaled min 0 and max 25600 (100.00 in 24.8) with resolution 0.5 give a span of
    // 100.0 and a raw maximum of 200.
    const TJ1939RawMaximum raw = CalculateRawMaximum(resolution_, scaledMin, scaledMax);
    // The resolution is already known to be positive here, so a non-Ok result can only be
    // DoesNotFit.
    if (raw.result != TJ1939RawMaximum::Ok) {
        ShowEditorError(lblResolution->text() +
                            QStringLiteral(" is too small: the raw maximum would be larger than 4294967295."),
                        edResolution);
        return;
    }
    scaledMin_ = scaledMin;
    scaledMax_ = scaledMax;
    rawMax_ = raw.rawMax;
    accept();
}

} // namespace vexa
