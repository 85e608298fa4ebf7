/*
 * Application information dialog: edits the description, version, comment, the two languages and
 * which one is the default, and shows who last changed the application and when. The controls are
 * not filled by the constructor. LoadFields fills them on every show started by the program, from
 * LoadApplInfoFields. OK gathers the controls into a TApplInfoFields and passes it to
 * StoreApplInfoFields, which reports whether anything changed and can throw EVersionError for the
 * version text. changed_ only ever turns true, so Changed stays true once any OK has stored a
 * change.
 */
#include "editors/InfoDlg.h"

#include "desktop/FileTextFilter.h"
#include "editors/DialogTexts.h"
#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/MessageDlg.h"
#include "desktop/VX.h"
#include "model/ApplInfo.h"
#include "model/CommonTexts.h"
#include "model/DateTime.h"
#include "model/Exceptions.h"
#include "model/MessageBoxTypes.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace vexa {

namespace {

// Help contexts attached as the "HelpContext" property of the description, version and comment
// controls.
constexpr int DescriptionHelp = 720;
constexpr int VersionHelp = 721;
constexpr int CommentHelp = 722;

// Two hints, chosen by CommentAllowed; only the second describes the comment field. Lines are
// separated by carriage returns before passing through ShownHint.
const char* const HintWithoutComment = "Enter a name and version for your application in the \"Application\r"
                                       "description\" and \"Version\" fields.\r"
                                       "Associate language 1 and 2 in the current application to\r"
                                       "the appropriate languages available in the VEXA master.\r"
                                       "The last three fields contains information about who did the last\r"
                                       "changes to this application and when.";
const char* const HintWithComment = "Enter a name and version for your application in the \"Application\r"
                                    "description\" and \"Version\" fields. The \"Comment\" field can be used to\r"
                                    "store information about the application or machine, e.g. serial number,\r"
                                    "owner etc. Maximum 255 characters.\r"
                                    "Associate language 1 and 2 in the current application to\r"
                                    "the appropriate languages available in the VEXA master.\r"
                                    "The last three fields contains information about who did the last\r"
                                    "changes to this application and when.";

// Items follow LanguageNames in order, so a combo index equals the stored language number;
// LoadFields and btnOkClick both rely on this.
QComboBox* LanguageCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (const char* language : LanguageNames)
        combo->addItem(QString::fromLatin1(language));
    return combo;
}

} // namespace

TInfoDlg::TInfoDlg(TApplInfo& appl, bool hintsShown, QWidget* parent) : QDialog(parent), appl_(appl)
{
    setObjectName(QStringLiteral("InfoDlg"));
    setWindowTitle(QStringLiteral("Application information"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    VX = new TVX(this);
    VX->setObjectName(QStringLiteral("VX"));
    const bool commentAllowed = CommentAllowed(appl_);
    VX->setToolTip(hintsShown ? ShownHint(commentAllowed ? HintWithComment : HintWithoutComment) : QString());

    edApplDesc = new QLineEdit(this);
    edApplDesc->setObjectName(QStringLiteral("edApplDesc"));
    edApplDesc->setProperty("HelpContext", DescriptionHelp);
    RestrictToFileText(edApplDesc);
    SetFileTextMaxLength(edApplDesc, ApplDescriptionLength);
    edApplVers = new QLineEdit(this);
    edApplVers->setObjectName(QStringLiteral("edApplVers"));
    edApplVers->setProperty("HelpContext", VersionHelp);
    RestrictToFileText(edApplVers);
    SetFileTextMaxLength(edApplVers, ApplVersionLength);
    meComm = new TMemoEdit(this);
    meComm->setObjectName(QStringLiteral("meComm"));
    meComm->setProperty("HelpContext", CommentHelp);
    // A disabled memo also gets a read-only look in LoadFields; the comment text is still loaded
    // and collected.
    meComm->setEnabled(commentAllowed);
    RestrictToFileText(meComm, ApplCommentLength);
    cbLang1 = LanguageCombo(this, "cbLang1");
    cbLang2 = LanguageCombo(this, "cbLang2");
    rbLang1 = new QRadioButton(QStringLiteral("Default"), this);
    rbLang1->setObjectName(QStringLiteral("rbLang1"));
    rbLang2 = new QRadioButton(QStringLiteral("Default"), this);
    rbLang2->setObjectName(QStringLiteral("rbLang2"));
    stChangeDate = new QLabel(this);
    stChangeDate->setObjectName(QStringLiteral("stChangeDate"));
    stKeyId = new QLabel(this);
    stKeyId->setObjectName(QStringLiteral("stKeyId"));
    stKeyLabel = new QLabel(this);
    stKeyLabel->setObjectName(QStringLiteral("stKeyLabel"));
    // Panel frames and a 200-pixel minimum width; the width of stKeyLabel also decides whether
    // LoadFields gives it a tooltip.
    for (QLabel* label : {stChangeDate, stKeyId, stKeyLabel}) {
        label->setFrameShape(QFrame::StyledPanel);
        label->setMinimumWidth(200);
    }

    auto* grid = new QGridLayout;
    int row = 0;
    // Adds a caption buddied to its field in column 0, aligned to the top so it lines up with the
    // multi-line memo, the field in column 1 and an optional extra widget in column 2, then moves
    // to the next row.
    const auto addRow = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow(QStringLiteral("Application description"), edApplDesc);
    addRow(QStringLiteral("Version"), edApplVers);
    addRow(QStringLiteral("Comment"), meComm);
    addRow(QStringLiteral("Language 1"), cbLang1, rbLang1);
    addRow(QStringLiteral("Language 2"), cbLang2, rbLang2);
    addRow(QStringLiteral("Date of change"), stChangeDate);
    addRow(QStringLiteral("Changed by"), stKeyId);
    // The key label sits in column 1 of the row below "Changed by", with no caption of its own.
    grid->addWidget(stKeyLabel, row, 1);

    const TDialogButtons frame = LayOutFaceDialog(this, VX, grid, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    btnOk = frame.ok;
    btnCancel = frame.cancel;
    // OK goes to btnOkClick rather than accept, so a version error keeps the dialog open.
    connect(btnOk, &QPushButton::clicked, this, &TInfoDlg::btnOkClick);
    SetupForm(this);
}

void TInfoDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Reloading on every show means that reopening the dialog after Cancel shows the stored values
    // again, not the abandoned edits.
    LoadFields();
    edApplDesc->setFocus();
}

void TInfoDlg::LoadFields()
{
    const TApplInfoFields fields = LoadApplInfoFields(appl_);
    edApplDesc->setText(QString::fromStdString(fields.Description));
    edApplVers->setText(QString::fromStdString(fields.VersionText));
    meComm->setPlainText(MemoText(fields.Comment));
    if (!meComm->isEnabled()) {
        // Read-only look: the comment of a WYK2 application is not used.
        meComm->setReadOnly(true);
        meComm->setFocusPolicy(Qt::NoFocus);
        meComm->setBackgroundRole(QPalette::Button);
    }
    // A stored language number outside the list shows the first entry, e.g. an index equal to
    // LanguageNames.size() becomes 0. In the next line, DefaultLanguage 1 checks rbLang2 and any
    // other value checks rbLang1.
    cbLang1->setCurrentIndex(fields.Language1 < LanguageNames.size() ? fields.Language1 : 0);
    cbLang2->setCurrentIndex(fields.Language2 < LanguageNames.size() ? fields.Language2 : 0);
    (fields.DefaultLanguage == 1 ? rbLang2 : rbLang1)->setChecked(true);
    stKeyId->setText(QString::fromStdString(appl_.GetLatestChangeKeyId()));
    const QString keyLabel = QString::fromStdString(appl_.GetLatestChangeKeyLabel());
    stKeyLabel->setText(keyLabel);
    // The full key label becomes the tooltip only when its text is at least as wide as the label,
    // i.e. when it may be cut off. The width is measured at load time.
    stKeyLabel->setToolTip(QFontMetrics(stKeyLabel->font()).horizontalAdvance(keyLabel) >= stKeyLabel->width()
                               ? keyLabel
                               : QString());
    stChangeDate->setText(DateTimeText(appl_.LatestChangeDate));
}

void TInfoDlg::btnOkClick()
{
    TApplInfoFields fields;
    fields.Description = edApplDesc->text().toStdString();
    fields.VersionText = edApplVers->text().toStdString();
    fields.Comment = StoredText(meComm->toPlainText());
    fields.Language1 = static_cast<uint8_t>(cbLang1->currentIndex());
    fields.Language2 = static_cast<uint8_t>(cbLang2->currentIndex());
    // The inverse of the load step: rbLang2 stores 1, anything else stores 0.
    fields.DefaultLanguage = rbLang2->isChecked() ? 1 : 0;
    try {
        // StoreApplInfoFields is called before changed_ is read, so it runs on every OK, and an
        // earlier true is never lost.
        changed_ = StoreApplInfoFields(appl_, fields) || changed_;
    } catch (const EVersionError& error) {
        edApplVers->setFocus();
        ShowMessageBox(QString::fromStdString(error.what()), mkError, mbOK, error.HelpContext(), 0);
        return;
    }
    edApplVers->setText(QString::fromStdString(fields.VersionText));
    accept();
}

} // namespace vexa
