/*
 * Edits a module's FMI texts in a table with one row per identifier: column 0 holds the read-only
 * title from FmiRowTitle, and columns 1 and 2 hold the two languages. EditTexts sets module_
 * before FormShow runs or OK can be pressed. FormShow loads the texts and the hint, and OK copies
 * every cell back into the module and accepts.
 */
#include "tool/modprops/FMIDialog.h"

#include "desktop/FileTextFilter.h"
#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "model/Module.h"
#include "model/ModuleMsg.h"
#include "tool/modprops/FmiRows.h"
#include "tool/ToolProperties.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vexa {

namespace {

constexpr int ColumnWidth = 151;
constexpr int RowHeight = 17;
// The master keeps each FMI text in a slot of its own, one byte a character
// and the NUL.
constexpr int FmiTextMaxLength = FmiTextSlot - 1;

QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

TFMIDialog::TFMIDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FMIDialog"));
    setWindowTitle(QStringLiteral("J1939 definition"));
    VX1 = new TVX(this);
    sgTexts = new QTableWidget(int(FmiCount), 3, this);
    sgTexts->setObjectName(QStringLiteral("sgTexts"));
    sgTexts->setHorizontalHeaderLabels(
        {QStringLiteral("Error description"), QStringLiteral("Language 1"), QStringLiteral("Language 2")});
    sgTexts->verticalHeader()->hide();
    sgTexts->verticalHeader()->setDefaultSectionSize(RowHeight);
    sgTexts->horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    sgTexts->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgTexts->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The delegate limits typed text to FmiTextMaxLength characters; text that FormShow loads with
    // setText is not cut.
    sgTexts->setItemDelegate(new TFileTextDelegate(sgTexts, FmiTextMaxLength));
    sgTexts->setWordWrap(false);
    // At the minimum height 18 rows show, and the rest are reached through the vertical scroll
    // bar, which is always on.
    sgTexts->setMinimumSize(3 * ColumnWidth + 24, 18 * RowHeight);
    // Every cell gets an item here, so FormShow and btnOkClick can call item() on columns 1 and 2
    // without a null check.
    for (int row = 0; row < int(FmiCount); ++row) {
        auto* title = new QTableWidgetItem(Text(FmiRowTitle(row)));
        title->setFlags(title->flags() & ~Qt::ItemIsEditable);
        sgTexts->setItem(row, 0, title);
        sgTexts->setItem(row, 1, new QTableWidgetItem);
        sgTexts->setItem(row, 2, new QTableWidgetItem);
    }
    // The hint is written with '\r' breaks, and a tooltip breaks on '\n'.
    VX1->setToolTip(QString(FmiDialogHint).replace('\r', '\n'));

    const TDialogButtons frame = LayOutFaceDialog(this, VX1, sgTexts);
    btnOk = frame.ok;
    btnCancel = frame.cancel;
    connect(btnOk, &QPushButton::clicked, this, &TFMIDialog::btnOkClick);
    SetupForm(this);
}

int TFMIDialog::EditTexts(TModule& module)
{
    module_ = &module;
    FormShow();
    return exec();
}

void TFMIDialog::FormShow()
{
    setWindowTitle(QStringLiteral("FMI texts - ") + Text(module_->GetFullCaption()));
    for (int row = 0; row < int(FmiCount); ++row) {
        sgTexts->item(row, 1)->setText(Text(module_->FmiTexts[size_t(row)][0]));
        sgTexts->item(row, 2)->setText(Text(module_->FmiTexts[size_t(row)][1]));
    }
    // With vxHints off the tooltip is cleared, so the hint follows the setting each time the texts
    // are edited.
    VX1->setToolTip(ToolProperties.vxHints ? QString(FmiDialogHint).replace('\r', '\n') : QString());
}

void TFMIDialog::btnOkClick()
{
    // A cell still being edited gives its text first.
    sgTexts->setCurrentItem(nullptr);
    for (int row = 0; row < int(FmiCount); ++row) {
        // Each cell overwrites the module's text, whether it was edited or not.
        module_->FmiTexts[size_t(row)][0] = sgTexts->item(row, 1)->text().toStdString();
        module_->FmiTexts[size_t(row)][1] = sgTexts->item(row, 2)->text().toStdString();
    }
    accept();
}

} // namespace vexa
