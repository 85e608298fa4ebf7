/*
 * Builds and runs the action window. The constructor lays out the action buttons beside the face,
 * with the checkbox and the command buttons. ShowCurrentAction fills the window from the record,
 * and GetSelectedAction reads it back. The format flags live in formatFlags_ and travel to and
 * from the settings dialog. The folder lives in StBrowser, which btnSetDirClick changes and the
 * caller stores, so callers set both before exec.
 */
#include "conduit/config/ConfigWin.h"

#include "conduit/config/ConfigRecord.h"
#include "conduit/config/FolderBrowser.h"
#include "conduit/config/FormatFlags.h"
#include "conduit/config/PDASyncSetD.h"
#include "conduit/config/TargetDirChange.h"
#include "desktop/ApplicationHintPause.h"
#include "desktop/FormHelpers.h"
#include "desktop/MessageDlg.h"
#include "desktop/VX.h"
#include "platform/handheld/SyncTypes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QVBoxLayout>

namespace vexa {

const char* const ConfigFaceHints[ConfigFaceHintCount] = {
    "ho ho ho",
    "here we go again",
    "uploading or downloading, that is the question!",
    "forward, ever forward",
    "all roads lead to Rome",
    "to sync or not to sync, that is the question!",
};

namespace {

// Sets the Qt object name and returns the widget, so creating, naming and assigning fit in one
// expression.
template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A label holding the style's standard icon at 24 by 24 pixels, placed beside each action.
QLabel* Picture(QWidget* parent, QStyle::StandardPixmap pixmap)
{
    auto* label = new QLabel(parent);
    label->setPixmap(parent->style()->standardIcon(pixmap).pixmap(24, 24));
    return label;
}

} // namespace

TConfigWindow::TConfigWindow(QWidget* parent) : QDialog(parent)
{
    SetApplicationHintPause(ConfigHintPause);
    setObjectName(QStringLiteral("ConfigWindow"));
    setWindowTitle(QStringLiteral("Change HotSync Action"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("HotSync Action for VEXAdevelop"), this), "GroupBox1");
    rbSync = Named(new QRadioButton(QStringLiteral("&Syncronize the files"), GroupBox1), "rbSync");
    rbHHtoPC = Named(new QRadioButton(QStringLiteral("H&andheld overwrites Desktop"), GroupBox1), "rbHHtoPC");
    rbPCtoHH = Named(new QRadioButton(QStringLiteral("&Desktop overwrites handheld"), GroupBox1), "rbPCtoHH");
    rbNothing = Named(new QRadioButton(QStringLiteral("Do &nothing"), GroupBox1), "rbNothing");
    VX = Named(new TVX(GroupBox1), "VX");
    // bounded(ConfigFaceHintCount) yields 0 to 5, always a valid index into the hint array.
    VX->setToolTip(QString::fromLatin1(ConfigFaceHints[QRandomGenerator::global()->bounded(ConfigFaceHintCount)]));

    auto* actions = new QGridLayout;
    // One row per action, in the listed order: the icon goes in column 0 and the radio button in
    // column 1.
    const std::pair<QRadioButton*, QStyle::StandardPixmap> rows[] = {
        {rbSync, QStyle::SP_BrowserReload},
        {rbHHtoPC, QStyle::SP_ArrowLeft},
        {rbPCtoHH, QStyle::SP_ArrowRight},
        {rbNothing, QStyle::SP_DialogCancelButton},
    };
    int row = 0;
    for (const auto& [radio, pixmap] : rows) {
        actions->addWidget(Picture(GroupBox1, pixmap), row, 0);
        actions->addWidget(radio, row, 1);
        ++row;
    }
    // The face stays top-aligned at its natural width, while the action grid takes any extra width
    // (stretch 1).
    auto* group = new QHBoxLayout(GroupBox1);
    group->addWidget(VX, 0, Qt::AlignTop);
    group->addLayout(actions, 1);

    cbDefault = Named(new QCheckBox(QStringLiteral("Se&t as default"), this), "cbDefault");
    btnOk = Named(new QPushButton(QStringLiteral("&Ok"), this), "btnOk");
    btnOk->setDefault(true);
    btnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancel");
    btnSettings = Named(new QPushButton(QStringLiteral("S&ettings..."), this), "btnSettings");
    btnSetDir = Named(new QPushButton(QStringLiteral("Change dir..."), this), "btnSetDir");
    btnSetDir->setToolTip(QStringLiteral("Change the location of the VEXA applications' Hotsync folders"));
    // The browser is made here but opened only by btnSetDirClick; the caller first sets its folder
    // from the stored target folder.
    StBrowser = new TFolderBrowser(QStringLiteral("Select HotSync directory"),
                                   QStringLiteral("Select the folder where the Palm sync folders will reside."), this);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSettings, &QPushButton::clicked, this, &TConfigWindow::btnSettingsClick);
    connect(btnSetDir, &QPushButton::clicked, this, &TConfigWindow::btnSetDirClick);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addSpacing(12);
    buttons->addWidget(btnSettings);
    buttons->addWidget(btnSetDir);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox1, 1);
    left->addWidget(cbDefault);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    SetupForm(this);
}

// Any type below 2 is shown as synchronise, the two overwrite types get their own buttons, and
// anything else (4, 5, 6, 7 …) falls to Do nothing.
QRadioButton* TConfigWindow::RadioOfType(int32_t type) const
{
    if (type < 2)
        return rbSync;
    if (type == eHHtoPC)
        return rbHHtoPC;
    if (type == ePCtoHH)
        return rbPCtoHH;
    return rbNothing;
}

void TConfigWindow::ShowCurrentAction(const void* record)
{
    // The permanent type is read even for a next-sync-only choice, because it decides which button
    // is bold.
    const int32_t permanent = ReadConfigField(record, CfgPermanentTypeOffset);
    const bool isPermanent = ReadConfigField(record, CfgChoiceKindOffset) == CfgChoicePermanent;
    cbDefault->setChecked(isPermanent);
    const int32_t shown = isPermanent ? permanent : ReadConfigField(record, CfgNextSyncTypeOffset);
    RadioOfType(shown)->setChecked(true);
    // Bold marks the permanent action, so a one-off choice still shows what later syncs will do.
    for (QRadioButton* radio : {rbSync, rbHHtoPC, rbPCtoHH, rbNothing}) {
        QFont font = radio->font();
        font.setBold(radio == RadioOfType(permanent));
        radio->setFont(font);
    }
}

// Synchronise is always written back as eFast, so a record whose type was 1 is shown on rbSync
// and, after OK, is stored as eFast.
int32_t TConfigWindow::GetSelectedAction() const
{
    if (rbSync->isChecked())
        return eFast;
    if (rbHHtoPC->isChecked())
        return eHHtoPC;
    if (rbPCtoHH->isChecked())
        return ePCtoHH;
    return eDoNothing;
}

void TConfigWindow::SetFormatFlags(uint32_t flags)
{
    formatFlags_ = flags;
    UpdateSettingsHint();
}

void TConfigWindow::UpdateSettingsHint()
{
    btnSettings->setToolTip(QString::fromStdString(FormatFlagsHint(formatFlags_)));
}

void TConfigWindow::showEvent(QShowEvent* event)
{
    UpdateSettingsHint();
    QDialog::showEvent(event);
}

// The settings dialog works on a copy: formatFlags_ changes only on its OK, and that OK itself
// refuses a set with no file form.
void TConfigWindow::btnSettingsClick()
{
    TPDASyncSettingsDlg dialog(this);
    dialog.SetFormatFlags(formatFlags_);
    if (dialog.exec() == QDialog::Accepted)
        SetFormatFlags(dialog.GetFormatFlags());
}

void TConfigWindow::btnSetDirClick()
{
    // old is what a cancelled browse restores, and it is also the source ChangeTargetDir moves the
    // desktop folders from.
    const QString old = StBrowser->Folder();
    if (!StBrowser->Execute()) {
        StBrowser->SetFolder(old);
        return;
    }
    TTargetDirQuestions questions;
    questions.Confirm = [](const std::string& question) {
        return ShowMessageBox(QString::fromStdString(question), mkConfirmation, mbYes | mbNo, 0, 0) == mrYes;
    };
    questions.Inform = [](const std::string& text) {
        ShowMessageBox(QString::fromStdString(text), mkInformation, mbOK, 0, 2);
    };
    questions.Refuse = [](const std::string& text) { ShowMessageBox(QString::fromStdString(text), mkError, mbOK, 0, 2); };
    // ChangeTargetDir returns the new folder, or old when the desktop folders cannot be made
    // there, so the browser holds whichever folder is in use.
    StBrowser->SetFolder(QString::fromStdString(ChangeTargetDir(old.toStdString(), StBrowser->Folder().toStdString(), questions)));
}

} // namespace vexa
