/*
 * Modal dialog that edits the twelve limit words of one channel's current table, with the positive
 * direction above and the negative below. exec refreshes the labels, hint and edits from channel_
 * through FormShow before showing. OK checks the words in order into a copy of the table and
 * writes them back only when all pass and something changed; otherwise it focuses the failing edit
 * and stays open. changed_ tells the caller afterward whether limits were written.
 */
#include "editors/outputs/LimitsDlg.h"

#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "desktop/ValidatedEdits.h"
#include "editors/outputs/CurrentOutputRanges.h"
#include "model/Channel.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vexa {

namespace {

// Edit names in the order of the limit words.
constexpr std::array<const char*, LimitWordCount> EditNames{
    "edMaxMinP", "edMaxMaxP", "edMaxMinM", "edMaxMaxM", "edMinAccP", "edMinRetP",
    "edMaxAccP", "edMaxRetP", "edMinAccM", "edMinRetM", "edMaxAccM", "edMaxRetM"};

// The captions of words 0 to 3 stay empty here; FormShow names them by the channel's kind.
constexpr std::array<const char*, LimitWordCount> SlopeCaptions{
    "", "", "", "", "Min start slope [ms]", "Min stop slope [ms]", "Max start slope [ms]", "Max stop slope [ms]",
    "Min start slope [ms]", "Min stop slope [ms]", "Max start slope [ms]", "Max stop slope [ms]"};

const char* const HintTail = "\nSeparate values for positive and negative direction. The values\n"
                             "are valid for all modes on this channel.";
const char* const CurrentHint = "These values states upper and lower limits for currents and slopes.";
const char* const PwmHint = "These values states upper and lower limits for MRs and slopes.";

// Triples the font's point size for the large + and - beside each group.
QLabel* DirectionSign(const QString& sign, QWidget* parent)
{
    auto* label = new QLabel(sign, parent);
    QFont font = label->font();
    font.setPointSize(font.pointSize() * 3);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TLimitsDlg::TLimitsDlg(QWidget* owner, bool hintsShown) : QDialog(owner), hintsShown_(hintsShown)
{
    setObjectName(QStringLiteral("LimitsDlg"));
    setWindowTitle(QStringLiteral("Limits"));
    VX = new TVX(this);
    VX->setObjectName(QStringLiteral("VX"));

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int word = 0; word < LimitWordCount; ++word) {
        auto* edit = new QLineEdit(content);
        edit->setObjectName(QString::fromLatin1(EditNames[static_cast<size_t>(word)]));
        auto* label = new QLabel(QString::fromLatin1(SlopeCaptions[static_cast<size_t>(word)]), content);
        // The label's name is the edit's without its "ed" prefix, e.g. edMaxMinP gives lblMaxMinP.
        label->setObjectName(QStringLiteral("lbl") + edit->objectName().mid(2));
        label->setBuddy(edit);
        Edits[static_cast<size_t>(word)] = edit;
        Labels[static_cast<size_t>(word)] = label;
    }
    edMaxMinP = Edits[0];
    edMaxMaxP = Edits[1];
    edMaxMinM = Edits[2];
    edMaxMaxM = Edits[3];
    // Positive group above, negative below: currents, then the slopes.
    const auto addGroup = [&](int firstRow, const std::array<int, 6>& words, const QString& sign) {
        // The sign spans the group's six rows in column 0; labels go to column 1 and edits to
        // column 2.
        grid->addWidget(DirectionSign(sign, content), firstRow, 0, 6, 1);
        for (size_t i = 0; i < words.size(); ++i) {
            grid->addWidget(Labels[static_cast<size_t>(words[i])], firstRow + static_cast<int>(i), 1);
            grid->addWidget(Edits[static_cast<size_t>(words[i])], firstRow + static_cast<int>(i), 2);
        }
    };
    // Positive currents 0 and 1, then positive slopes 4 to 7, fill rows 0 to 5, and the negative
    // words fill rows 6 to 11. Tab order follows word order rather than rows, so it jumps from
    // edMaxMaxP to edMaxMinM before reaching the positive slopes.
    addGroup(0, {0, 1, 4, 5, 6, 7}, QStringLiteral("+"));
    addGroup(6, {2, 3, 8, 9, 10, 11}, QStringLiteral("-"));
    grid->setColumnStretch(2, 1);

    const TDialogButtons buttons = LayOutFaceDialog(this, VX, content, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOk, &QPushButton::clicked, this, &TLimitsDlg::btnOkClick);
    // Keep the tab order of the words.
    for (int word = 1; word < LimitWordCount; ++word)
        setTabOrder(Edits[static_cast<size_t>(word - 1)], Edits[static_cast<size_t>(word)]);
    SetupForm(this);
}

int TLimitsDlg::exec()
{
    // FormShow runs before every exec, so each opening shows the current table and resets
    // changed_.
    FormShow();
    return QDialog::exec();
}

void TLimitsDlg::FormShow()
{
    changed_ = false;
    // Without a channel only the hint is cleared; the edits keep their previous text.
    if (channel_) {
        const bool pwm = channel_->Kind == ctPWM;
        const QString current = pwm ? QStringLiteral("MR [%]") : QStringLiteral("current [mA]");
        for (int word : {0, 2})
            Labels[static_cast<size_t>(word)]->setText(QStringLiteral("Max min ") + current);
        for (int word : {1, 3})
            Labels[static_cast<size_t>(word)]->setText(QStringLiteral("Max max ") + current);
        // The hint depends on the hintsShown value given at construction; when it is false the
        // tooltip is empty.
        VX->setToolTip(hintsShown_ ? QString::fromLatin1(pwm ? PwmHint : CurrentHint) + QString::fromLatin1(HintTail)
                                   : QString());
        for (int word = 0; word < LimitWordCount; ++word)
            Edits[static_cast<size_t>(word)]->setText(
                QString::number(channel_->CurrentTable[static_cast<size_t>(LimitWordIndex(word))]));
    } else {
        VX->setToolTip(QString());
    }
    adjustSize();
    // Centers the dialog on its owner once adjustSize has fixed its size.
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    edMaxMinP->setFocus();
    edMaxMinP->selectAll();
}

void TLimitsDlg::btnOkClick()
{
    if (!channel_)
        return;
    // Values are checked into a copy, so a failure leaves the channel's table untouched.
    TCurrentTable copy = channel_->CurrentTable;
    const int16_t imax = LimitsImax(channel_->Kind, channel_->ModuleType);
    bool changed = false;
    for (int word = 0; word < LimitWordCount; ++word) {
        // Ranges read from the copy, so a max max current is bounded below by the max min just
        // accepted: with 500 entered for word 0, word 1 must lie between 500 and imax.
        const TValueRange range = LimitWordRange(copy, word, imax);
        auto& value = copy[static_cast<size_t>(LimitWordIndex(word))];
        QLineEdit* edit = Edits[static_cast<size_t>(word)];
        if (!ValidateSmallIntEdit(edit, value, changed, range.Min, range.Max,
                                  Labels[static_cast<size_t>(word)]->text())) {
            edit->setFocus();
            edit->selectAll();
            // The dialog stays open with the bad edit focused, and the words accepted before it
            // are dropped along with the copy.
            return;
        }
    }
    // Only words that were written count as a change, so a refused attempt
    // followed by Cancel reports none.
    if (changed) {
        // Only the twelve limit words are copied back into the channel's table.
        for (int word = 0; word < LimitWordCount; ++word) {
            const auto index = static_cast<size_t>(LimitWordIndex(word));
            channel_->CurrentTable[index] = copy[index];
        }
        changed_ = true;
    }
    accept();
}

} // namespace vexa
