/*
 * The sync settings dialog maps the format flags to widgets and back. SetFormatFlags ticks the
 * checkboxes and the text-kind radio button, GetFormatFlags rebuilds the flags from them, and
 * accept refuses a set without any file form. The text-kind radio buttons and the date-span box
 * are enabled only while the text-log box is ticked.
 */
#include "conduit/config/PDASyncSetD.h"

#include "conduit/config/FormatFlags.h"
#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/MessageDlg.h"
#include "desktop/VX.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace vexa {

namespace {

// Names the widget and, when a hint is given, sets it as the tooltip.
template <typename T>
T* Named(T* widget, const char* name, const char* hint = nullptr)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (hint)
        widget->setToolTip(QString::fromLatin1(hint));
    return widget;
}

} // namespace

TPDASyncSettingsDlg::TPDASyncSettingsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PDASyncSettingsDlg"));
    setWindowTitle(QStringLiteral("Sync settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    VX = Named(new TVX(this), "VX",
               "Select the file formats that you want\nwhen you sync files from the Palm to the PC ");
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Save desktop file as"), this), "GroupBox1");
    rbApplication = Named(new QCheckBox(QStringLiteral("Application file"), GroupBox1), "rbApplication", ".idt file");
    rbErrorLog = Named(new QCheckBox(QStringLiteral("Application file with error log"), GroupBox1), "rbErrorLog",
                       ".ide file");
    rbErrorLogText = Named(new QCheckBox(QStringLiteral("Error log in text format..."), GroupBox1), "rbErrorLogText");
    rbETOneFile = Named(new QRadioButton(QStringLiteral("one file with errors and events"), GroupBox1), "rbETOneFile",
                        ".txt file");
    rbETErrors = Named(new QRadioButton(QStringLiteral("one file with errors only"), GroupBox1), "rbETErrors",
                       ".errors.txt file");
    rbETEvents = Named(new QRadioButton(QStringLiteral("one file with events only"), GroupBox1), "rbETEvents",
                       ".events.txt file");
    rbETTwoFiles = Named(new QRadioButton(QStringLiteral("two separate files with errors and events"), GroupBox1),
                         "rbETTwoFiles", ".errors.txt / .events.txt files");
    cbDateToFileName = Named(new QCheckBox(QStringLiteral("Add log date span to filename"), GroupBox1),
                             "cbDateToFileName");
    // One-file is preselected, so ticking the text box yields a kind even when SetFormatFlags
    // received kind 0 and so changed no radio button.
    rbETOneFile->setChecked(true);

    auto* textOptions = new QVBoxLayout;
    textOptions->setContentsMargins(20, 0, 0, 0);
    for (QWidget* option : std::array<QWidget*, 5>{rbETOneFile, rbETErrors, rbETEvents, rbETTwoFiles, cbDateToFileName})
        textOptions->addWidget(option);
    auto* group = new QVBoxLayout(GroupBox1);
    group->addWidget(rbApplication);
    group->addWidget(rbErrorLog);
    group->addWidget(rbErrorLogText);
    group->addLayout(textOptions);

    // Only OK is wired here, to the overriding accept, so the empty-set check runs before the
    // dialog closes.
    const TDialogButtons buttons = LayOutFaceDialog(this, VX, GroupBox1, QStringLiteral("&Ok"), QStringLiteral("&Cancel"));
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOk, &QPushButton::clicked, this, &TPDASyncSettingsDlg::accept);
    // clicked fires only on user toggles, so the programmatic changes in SetFormatFlags call
    // EnableTextOptions themselves.
    for (QCheckBox* box : {rbApplication, rbErrorLog, rbErrorLogText})
        connect(box, &QCheckBox::clicked, this, &TPDASyncSettingsDlg::EnableTextOptions);
    EnableTextOptions();
    SetupForm(this);
}

// Runs at construction, after SetFormatFlags and on each click, so the enabled state follows the
// text box.
void TPDASyncSettingsDlg::EnableTextOptions()
{
    const bool text = rbErrorLogText->isChecked();
    for (QWidget* option : std::array<QWidget*, 5>{rbETOneFile, rbETErrors, rbETEvents, rbETTwoFiles, cbDateToFileName})
        option->setEnabled(text);
}

void TPDASyncSettingsDlg::SetFormatFlags(uint32_t flags)
{
    rbApplication->setChecked(flags & FormatApplicationBit);
    rbErrorLog->setChecked(flags & FormatErrorLogBit);
    // Any nonzero kind from 1 to 7 ticks the text box; kinds 5 to 7 match no radio button, so the
    // earlier choice stays checked.
    rbErrorLogText->setChecked(flags & FormatTextKindMask);
    switch (TextKindOf(flags)) {
    case TextKindOneFile:
        rbETOneFile->setChecked(true);
        break;
    case TextKindErrors:
        rbETErrors->setChecked(true);
        break;
    case TextKindEvents:
        rbETEvents->setChecked(true);
        break;
    case TextKindTwoFiles:
        rbETTwoFiles->setChecked(true);
        break;
    default:
        break;
    }
    // The date-span bit is restored even when the text box stays unticked, and GetFormatFlags
    // keeps it either way.
    cbDateToFileName->setChecked(flags & FormatDateSpanBit);
    EnableTextOptions();
}

uint32_t TPDASyncSettingsDlg::GetFormatFlags() const
{
    // Starts from 0, so bits that have no widget here (above bit 5) are dropped.
    uint32_t flags = 0;
    if (rbApplication->isChecked())
        flags |= FormatApplicationBit;
    if (rbErrorLog->isChecked())
        flags |= FormatErrorLogBit;
    // The kind is written only while the text box is ticked. For example, application plus
    // errors-only gives 0x01 | (2 << 2) = 0x09.
    if (rbErrorLogText->isChecked()) {
        if (rbETOneFile->isChecked())
            flags = WithTextKind(flags, TextKindOneFile);
        else if (rbETErrors->isChecked())
            flags = WithTextKind(flags, TextKindErrors);
        else if (rbETEvents->isChecked())
            flags = WithTextKind(flags, TextKindEvents);
        else if (rbETTwoFiles->isChecked())
            flags = WithTextKind(flags, TextKindTwoFiles);
    }
    if (cbDateToFileName->isChecked())
        flags |= FormatDateSpanBit;
    return flags;
}

void TPDASyncSettingsDlg::accept()
{
    // FormatFileBits leaves out the date-span bit, so flags 0x20 alone count as no file form.
    if ((GetFormatFlags() & FormatFileBits) == 0) {
        ShowMessageBox(QStringLiteral("Please select at least one file format, otherwise no files will be transfered to the PC."),
                       mkWarning, mbOK, 0, 2);
        // Returning without QDialog::accept keeps the dialog open with the choices intact.
        return;
    }
    QDialog::accept();
}

} // namespace vexa
