/*
 * Builds the "Channel properties" dialog and runs one edit of a graph channel's Y scale and
 * colour. EditChannel loads the scale into the edits and the colour into the panel, then runs the
 * dialog through Execute; the channel pointer is held only for that run. btnSelectClick repaints
 * the panel with the colour ChooseColor returns, so until OK the pending colour lives only in the
 * panel's palette. btnOKClick validates both scale edits, writes them into the channel and
 * compares the panel colour with the one passed in; changed_ records whether either differed, and
 * EditChannel reports it.
 */
#include "editors/GraphChanDlg.h"

#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/MessageDlg.h"
#include "desktop/NumberEditRules.h"
#include "desktop/ValidatedEdits.h"
#include "desktop/VX.h"
#include "model/Channel.h"
#include "model/MessageBoxTypes.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace vexa {

namespace {

// Bounds of both scale edits: the minimum may lie in -32000..32000, the maximum in minimum..32000.
constexpr float ScaleLimit = 32000;

// The scale edits show one decimal.
constexpr int ScaleDecimals = 1;

QString ScaleText(float value) { return LocaleFixedText(value, ScaleDecimals); }

} // namespace

TGraphChanDlg::TGraphChanDlg(bool hintsShown, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GraphChanDlg"));
    setWindowTitle(QStringLiteral("Channel properties"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // QColorDialog returns an invalid colour when the user cancels; that becomes nullopt, so
    // btnSelectClick leaves the panel as it was.
    ChooseColor = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };
    // EditChannel always goes through Execute, so the modal loop can be replaced without changing
    // EditChannel.
    Execute = [](TGraphChanDlg& dialog) { return dialog.exec(); };

    VX = new TVX(this);
    VX->setObjectName(QStringLiteral("VX"));
    VX->setToolTip(hintsShown ? QString::fromLatin1(Hint) : QString());
    edMin = new QLineEdit(this);
    edMin->setObjectName(QStringLiteral("edMin"));
    edMax = new QLineEdit(this);
    edMax->setObjectName(QStringLiteral("edMax"));
    pnlColor = new QFrame(this);
    pnlColor->setObjectName(QStringLiteral("pnlColor"));
    pnlColor->setFrameShape(QFrame::Box);
    // Without auto-fill the Window colour of the palette would not be painted; PanelColour reads
    // the colour back from that same palette role.
    pnlColor->setAutoFillBackground(true);
    pnlColor->setFixedSize(40, 20);
    btnSelect = new QPushButton(QStringLiteral("&Select..."), this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    connect(btnSelect, &QPushButton::clicked, this, &TGraphChanDlg::btnSelectClick);

    auto* minLabel = new QLabel(QStringLiteral("&Min"), this);
    minLabel->setBuddy(edMin);
    auto* maxLabel = new QLabel(QStringLiteral("Ma&x"), this);
    maxLabel->setBuddy(edMax);
    auto* fields = new QGridLayout;
    fields->addWidget(minLabel, 0, 0);
    fields->addWidget(edMin, 0, 1);
    fields->addWidget(maxLabel, 1, 0);
    fields->addWidget(edMax, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Color"), this), 2, 0);
    fields->addWidget(pnlColor, 2, 1);
    fields->addWidget(btnSelect, 2, 2);
    const TDialogButtons frame = LayOutFaceDialog(this, VX, fields, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    btnOK = frame.ok;
    btnCancel = frame.cancel;
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // OK goes to btnOKClick rather than accept, so the dialog closes only after both values pass
    // validation.
    connect(btnOK, &QPushButton::clicked, this, &TGraphChanDlg::btnOKClick);
    SetupForm(this);
}

QColor TGraphChanDlg::PanelColour() const { return pnlColor->palette().color(QPalette::Window); }

bool TGraphChanDlg::EditChannel(TChannel& channel, QColor& colour)
{
    // channel_ is set only for the modal run and cleared afterwards; btnOKClick does nothing while
    // it is null.
    channel_ = &channel;
    colour_ = colour;
    // Reset on each call so that a change from an earlier run is not reported again.
    changed_ = false;
    edMin->setText(ScaleText(channel.GraphMin));
    edMax->setText(ScaleText(channel.GraphMax));
    QPalette palette = pnlColor->palette();
    palette.setColor(QPalette::Window, colour);
    pnlColor->setPalette(palette);
    const bool ok = Execute(*this) == QDialog::Accepted;
    channel_ = nullptr;
    // On Cancel, or on OK with nothing different, the caller's colour is left untouched and false
    // is returned.
    if (!ok || !changed_)
        return false;
    colour = colour_;
    return true;
}

void TGraphChanDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore; only a show started by
    // the program puts focus on Min and selects its text.
    if (event->spontaneous())
        return;
    edMin->setFocus();
    edMin->selectAll();
}

void TGraphChanDlg::btnSelectClick()
{
    // A null ChooseColor is treated like a cancelled colour dialog.
    if (const std::optional<QColor> chosen = ChooseColor ? ChooseColor(PanelColour()) : std::nullopt) {
        QPalette palette = pnlColor->palette();
        palette.setColor(QPalette::Window, *chosen);
        pnlColor->setPalette(palette);
    }
}

void TGraphChanDlg::btnOKClick()
{
    if (!channel_)
        return;
    // Both values are checked before either is stored. The maximum must lie
    // above the minimum: an empty range has no height to scale to.
    float min = channel_->GraphMin;
    float max = channel_->GraphMax;
    bool changed = false;
    if (!ValidateSingleEdit(edMin, min, changed, -ScaleLimit, ScaleLimit, QStringLiteral("Min"), ScaleDecimals))
        return;
    if (!ValidateSingleEdit(edMax, max, changed, min, ScaleLimit, QStringLiteral("Max"), ScaleDecimals))
        return;
    // This catches a maximum equal to the minimum, e.g. min 10 and max 10; focus moves to Max and
    // the message gives the allowed range as min..32000.
    if (max <= min) {
        FocusControlOnPage(edMax);
        const std::string separator = LocaleDecimalSeparator();
        ShowMessageBox(QString::fromStdString(OutOfRangeMessage("Max", SingleEditText(min, separator),
                                                                SingleEditText(ScaleLimit, separator))),
                       mkError, mbOK, 0, 2);
        return;
    }
    // Writing only on a difference keeps changed_ false when OK confirms the same values, e.g. 0
    // and 100 left as they were.
    if (min != channel_->GraphMin || max != channel_->GraphMax) {
        channel_->GraphMin = min;
        channel_->GraphMax = max;
        changed_ = true;
    }
    // The colour is compared with the one given to EditChannel, not with the previous panel
    // colour.
    if (PanelColour() != colour_) {
        colour_ = PanelColour();
        changed_ = true;
    }
    accept();
}

} // namespace vexa
