/*
 * Builds the "Comment" dialog for a graph log: a header edit, a comment memo and four read-only
 * labels for the application description, version, start time and total time. The constructor
 * fills every control once through FormShow, reading the graph and application references it
 * keeps. OK only accepts. Header and Comment then return the edited texts in stored form, and the
 * caller writes them into the log.
 */
#include "editors/GraphCommentDlg.h"

#include "desktop/FileTextFilter.h"
#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/VX.h"
#include "editors/DialogTexts.h"
#include "model/ApplInfo.h"
#include "model/GraphInfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace vexa {

namespace {

// An empty, named label; FormShow fills in its text.
QLabel* Fact(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

TGraphCommentDlg::TGraphCommentDlg(const TGraphInfo& graph, const TApplInfo& appl, bool hintsShown, QWidget* parent)
    : QDialog(parent), graph_(graph), appl_(appl)
{
    setObjectName(QStringLiteral("GraphCommentDlg"));
    setWindowTitle(QStringLiteral("Comment"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    VX = new TVX(this);
    VX->setObjectName(QStringLiteral("VX"));
    VX->setToolTip(hintsShown ? QString::fromLatin1(Hint) : QString());
    edHeader = new QLineEdit(this);
    edHeader->setObjectName(QStringLiteral("edHeader"));
    // The header is capped at 30 characters both here and in FormShow, where a longer stored title
    // is cut to its first 30 characters.
    edHeader->setMaxLength(HeaderLength);
    RestrictToFileText(edHeader);
    meComment = new TMemoEdit(this);
    meComment->setObjectName(QStringLiteral("meComment"));
    meComment->setTabChangesFocus(true);
    RestrictToFileText(meComment, CommentLength);
    lblDescription = Fact(this, "lblDescription");
    lblVersion = Fact(this, "lblVersion");
    lblStartTime = Fact(this, "lblStartTime");
    lblTotalTime = Fact(this, "lblTotalTime");

    auto* headerLabel = new QLabel(QStringLiteral("&Header"), this);
    headerLabel->setBuddy(edHeader);
    auto* commentLabel = new QLabel(QStringLiteral("Co&mment"), this);
    commentLabel->setBuddy(meComment);
    auto* fields = new QGridLayout;
    fields->addWidget(headerLabel, 0, 0);
    fields->addWidget(edHeader, 0, 1);
    fields->addWidget(commentLabel, 1, 0, Qt::AlignTop);
    fields->addWidget(meComment, 1, 1);
    // Parallel arrays: caption i and fact label i share grid row 2+i, below the header (row 0) and
    // the comment (row 1).
    const char* captions[] = {"Appl. description.:", "Appl. version:", "Start time:", "Total time:"};
    QLabel* facts[] = {lblDescription, lblVersion, lblStartTime, lblTotalTime};
    for (int i = 0; i < 4; ++i) {
        fields->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), 2 + i, 0);
        fields->addWidget(facts[i], 2 + i, 1);
    }
    const TDialogButtons frame = LayOutFaceDialog(this, VX, fields, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    btnOk = frame.ok;
    btnCancel = frame.cancel;
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    SetupForm(this);
    FormShow();
}

void TGraphCommentDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus is set only on shows started by the program, not on window-system shows such as a
    // restore.
    if (!event->spontaneous())
        edHeader->setFocus();
}

void TGraphCommentDlg::FormShow()
{
    edHeader->setText(QString::fromStdString(graph_.Title).left(HeaderLength));
    // The comment enters the memo through MemoText; Comment returns it through StoredText, the
    // counterpart conversion.
    meComment->setPlainText(MemoText(graph_.Comment));
    lblDescription->setText(QString::fromStdString(appl_.GetDescription()));
    lblVersion->setText(QString::fromStdString(appl_.Version.GetText()));
    lblStartTime->setText(DateTimeText(graph_.StartTime));
    // The total time is formatted with the locale's decimal separator.
    lblTotalTime->setText(QString::fromStdString(graph_.GetDurationText(LocaleDecimalSeparator())));
}

std::string TGraphCommentDlg::Header() const { return edHeader->text().toStdString(); }

std::string TGraphCommentDlg::Comment() const { return StoredText(meComment->toPlainText()); }

} // namespace vexa
