/*
 * A dialog that builds a J1939 DM1 frame from four lamp check boxes, an SPN and an FMI, and writes
 * it through the engine's CAN interface. Each edit and its list stay in step: typing strips and
 * bounds the digits, then selects the nearest listed code at or below the value, and clicking a
 * list item writes its number back into the edit. FChanging keeps the edit's own setText from
 * re-entering the filtering. Send packs the frame into FDiagMessage; Clear unchecks the lamps and
 * sends. The buttons' tooltips show the last write status until the focus enters the main panel
 * again.
 */
#include "simulator/EngineDiagWindow.h"

#include "desktop/FormHelpers.h"
#include "model/StatusTexts.h"
#include "model/UserInteraction.h"
#include "simulator/SpnNames.h"
#include "simulator/engine/VEXAsystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace vexa::sim {

namespace {

// The largest 19-bit SPN: 16 bits go to bytes 2 and 3, and three more to the top of byte 4.
constexpr unsigned SpnLimit = 524287;
// The FMI fills the low five bits of byte 4.
constexpr unsigned FmiLimit = 31;
// Only SPNs 0 through this one are listed; larger ones up to SpnLimit can still be typed.
constexpr unsigned ListedSpns = 2255;
// FMI texts come from StatusCodeText offset by this base, so FMI 3 asks for status 35.
constexpr int FmiStatusBase = 32;
constexpr int Margin = 5;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
// The SPN list's left edge; the controls to its left are sized from it.
constexpr int LeftColumn = 222;

const char* const NotInitializedQuestion =
    "Diagonstic message not initialized properly. Make sure you have a J1939 enabled device in your application. "
    "Would you like to restart master now?";

// Empty or non-numeric text gives no value.
std::optional<unsigned> EditValue(const QLineEdit* edit)
{
    bool ok = false;
    const unsigned value = edit->text().toUInt(&ok);
    return ok ? std::optional<unsigned>(value) : std::nullopt;
}

} // namespace

TEngineDiagWindow::TEngineDiagWindow(TVEXAsystem& Engine, const CanTxFrame& DiagMessage, QWidget* parent)
    : QDialog(parent), FEngine(Engine), FDiagMessage(DiagMessage)
{
    setWindowTitle(QStringLiteral("Engine diagnostics"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(509, 380);

    plMain = new QWidget(this);
    plMain->setObjectName(QStringLiteral("plMain"));
    cbMalfunction = new QCheckBox(QStringLiteral("&Malfunction"), plMain);
    cbRedStop = new QCheckBox(QStringLiteral("&RedStop"), plMain);
    cbAmberWarning = new QCheckBox(QStringLiteral("&AmberWarning"), plMain);
    cbProtect = new QCheckBox(QStringLiteral("&Protect"), plMain);
    int y = 8;
    // The boxes are stacked 24 px apart, starting at y = 8.
    for (QCheckBox* box : {cbMalfunction, cbRedStop, cbAmberWarning, cbProtect}) {
        box->setGeometry(8, y, 130, 20);
        y += 24;
    }
    Picture = new QLabel(plMain);
    Picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
    Picture->setGeometry(LeftColumn - 52, 8, 44, 44);
    Picture->setToolTip(QStringLiteral("Simulate a J1939 diagnostic message (DM1) on the HVQ.\n"
                                       "Check an error light, enter the SPN and FMI number and press Send.\n"
                                       "Press Clear to remove the error."));
    auto* spnLabel = new QLabel(QStringLiteral("SPN"), plMain);
    spnLabel->setGeometry(8, 108, 60, 16);
    edSPN = new QLineEdit(QStringLiteral("0"), plMain);
    edSPN->setGeometry(8, 124, LeftColumn - 16, 21);
    edSPN->setToolTip(QStringLiteral("Suspect parameter number"));
    spnLabel->setBuddy(edSPN);
    auto* fmiLabel = new QLabel(QStringLiteral("FMI"), plMain);
    fmiLabel->setGeometry(8, 150, 60, 16);
    edFMI = new QLineEdit(QStringLiteral("0"), plMain);
    edFMI->setGeometry(8, 166, LeftColumn - 16, 21);
    edFMI->setToolTip(QStringLiteral("Failure mode identifier"));
    fmiLabel->setBuddy(edFMI);
    lbFMI = new QListWidget(plMain);
    lbSPN = new QListWidget(plMain);

    btnSend = new QPushButton(QStringLiteral("&Send"), this);
    btnSend->setDefault(true);
    btnClear = new QPushButton(QStringLiteral("&Clear"), this);
    btnDone = new QPushButton(QStringLiteral("&Done"), this);
    connect(btnSend, &QPushButton::clicked, this, &TEngineDiagWindow::btnSendClick);
    connect(btnClear, &QPushButton::clicked, this, &TEngineDiagWindow::btnClearClick);
    connect(btnDone, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(edSPN, &QLineEdit::textChanged, this, [this] { edTextChange(edSPN); });
    connect(edFMI, &QLineEdit::textChanged, this, [this] { edTextChange(edFMI); });
    connect(lbSPN, &QListWidget::itemClicked, this, [this] { ListClick(lbSPN, edSPN); });
    connect(lbFMI, &QListWidget::itemClicked, this, [this] { ListClick(lbFMI, edFMI); });
    // Application-wide focus changes stand in for an enter event on plMain: plMainEnter runs only
    // when the focus moves into the panel from outside it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const bool wasInside = old && plMain->isAncestorOf(old);
        if (now && plMain->isAncestorOf(now) && !wasInside)
            plMainEnter();
    });

    SetupForm(this);
    FillDiagnosticLists();
    // Each edit is run once so its list starts at the item for 0, if one is listed.
    edTextChange(edSPN);
    edTextChange(edFMI);
}

std::string TEngineDiagWindow::GetSpnName(unsigned Spn) { return TSpnNames::Shipped().GetSpnName(Spn); }

void TEngineDiagWindow::FillDiagnosticLists()
{
    for (unsigned spn = 0; spn <= ListedSpns; ++spn) {
        const std::string name = GetSpnName(spn);
        // Unassigned names are skipped, so the list has gaps but stays in ascending number order,
        // which edTextChange relies on.
        if (name == UnassignedSpnName)
            continue;
        auto* item = new QListWidgetItem(QString::number(spn) + QLatin1Char(' ') + QString::fromStdString(name), lbSPN);
        // The number is kept in UserRole; ListClick and edTextChange read it instead of parsing
        // the text.
        item->setData(Qt::UserRole, spn);
    }
    for (unsigned fmi = 0; fmi <= FmiLimit; ++fmi) {
        const std::string text = StatusCodeText(FmiStatusBase + int(fmi));
        // FMI texts are compared against the same unassigned text as the SPN names.
        if (text == UnassignedSpnName)
            continue;
        auto* item = new QListWidgetItem(QString::number(fmi) + QLatin1Char(' ') + QString::fromStdString(text), lbFMI);
        item->setData(Qt::UserRole, fmi);
    }
}

uint8_t TEngineDiagWindow::GetLampFlags() const
{
    // The lamps take bits 6, 4, 2 and 0, so all four checked give 0x55.
    return uint8_t((cbMalfunction->isChecked() ? 0x40 : 0) | (cbRedStop->isChecked() ? 0x10 : 0) |
                   (cbAmberWarning->isChecked() ? 0x04 : 0) | (cbProtect->isChecked() ? 0x01 : 0));
}

void TEngineDiagWindow::SetLampFlags(uint8_t Flags)
{
    // Reads the same four bits; any other bits are ignored.
    cbMalfunction->setChecked(Flags & 0x40);
    cbRedStop->setChecked(Flags & 0x10);
    cbAmberWarning->setChecked(Flags & 0x04);
    cbProtect->setChecked(Flags & 0x01);
}

std::optional<unsigned> TEngineDiagWindow::GetSpn() const { return EditValue(edSPN); }

std::optional<unsigned> TEngineDiagWindow::GetFmi() const { return EditValue(edFMI); }

void TEngineDiagWindow::SetSpn(unsigned Spn) { edSPN->setText(QString::number(Spn)); }

void TEngineDiagWindow::SetFmi(unsigned Fmi) { edFMI->setText(QString::number(Fmi)); }

void TEngineDiagWindow::edTextChange(QLineEdit* Edit)
{
    // The setText below fires textChanged again; this flag stops that nested call.
    if (FChanging)
        return;
    FChanging = true;
    const unsigned limit = Edit == edSPN ? SpnLimit : FmiLimit;
    QString text = Edit->text();
    // Only digits survive, so "12a3" becomes "123".
    text.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    bool dropped = false;
    // Typed past the limit: the first digit goes (a pasted number loses as many as it takes).
    for (;;) {
        bool ok = false;
        const qulonglong value = text.toULongLong(&ok);
        if (text.isEmpty() || (ok && value <= limit))
            break;
        text.remove(0, 1);
        dropped = true;
    }
    // The text is written back only if it changed; when a digit was dropped the cursor goes to the
    // end, otherwise it keeps its place, clipped to the new length.
    if (text != Edit->text()) {
        const int cursor = Edit->cursorPosition();
        Edit->setText(text);
        Edit->setCursorPosition(dropped ? int(text.size()) : std::min(cursor, int(text.size())));
    }
    // Cleared before the list is touched, because the list changes nothing in the edit.
    FChanging = false;

    QListWidget* list = Edit == edSPN ? lbSPN : lbFMI;
    if (text.isEmpty()) {
        list->setCurrentItem(nullptr);
        list->clearSelection();
        return;
    }
    // The text now holds only digits within the limit, so toUInt succeeds.
    const unsigned value = text.toUInt();
    QListWidgetItem* nearest = nullptr;
    // The list is ascending, so the scan stops at the first larger number; SPN 95, with 94 and 97
    // listed, selects 94.
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (item->data(Qt::UserRole).toUInt() > value)
            break;
        nearest = item;
    }
    // A value below the first listed one selects nothing.
    if (!nearest) {
        list->setCurrentItem(nullptr);
        list->clearSelection();
        return;
    }
    list->setCurrentItem(nearest);
    list->scrollToItem(nearest);
}

void TEngineDiagWindow::ListClick(QListWidget* List, QLineEdit* Edit)
{
    // setText fires edTextChange, which selects the same item again.
    if (QListWidgetItem* item = List->currentItem())
        Edit->setText(QString::number(item->data(Qt::UserRole).toUInt()));
}

void TEngineDiagWindow::btnSendClick()
{
    const std::optional<unsigned> spn = GetSpn();
    const std::optional<unsigned> fmi = GetFmi();
    // When both are invalid, the SPN is the one named and focused.
    if (!spn || !fmi) {
        CurrentUserInteraction().ShowMessageBox(std::string(spn ? "FMI" : "SPN") + " is not valid.", mkError, mbOK,
                                                0, 0);
        (spn ? edFMI : edSPN)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The DM1 layout: lamps in byte 0, byte 1 zero, the SPN's low 16 bits in bytes 2 and 3, its
    // bits 16 to 18 in the top of byte 4 with the FMI below them, occurrence count 1 in byte 5,
    // and bytes 6 and 7 set to 0xFF.
    uint8_t* data = FDiagMessage.Data;
    data[0] = GetLampFlags();
    data[1] = 0;
    data[2] = uint8_t(*spn);
    data[3] = uint8_t(*spn >> 8);
    // With SPN 524287 and FMI 31, (524287 >> 11) & 0xE0 is 0xE0, and adding 31 gives 0xFF; with
    // SPN 100 and FMI 1, byte 4 is 0x01.
    data[4] = uint8_t(((*spn >> 11) & 0xE0) + (*fmi & 31));
    data[5] = 1;
    data[6] = 0xFF;
    data[7] = 0xFF;
    // A frame with zero length or zero id is not sent; instead the user is offered a restart of
    // the master.
    if (FDiagMessage.DataLength != 0 && FDiagMessage.ArbitrationId != 0) {
        const TCanStatus status = FEngine.Can().Write(FDiagMessage);
        btnSend->setToolTip(QStringLiteral("Last send: ") + FEngine.Can().StatusText(status));
        return;
    }
    // Only an OK answer resets the HVQ and closes the dialog.
    if (CurrentUserInteraction().ShowMessageBox(NotInitializedQuestion, mkWarning, mbNo | mbOK, 0, 2) == mrOk) {
        FEngine.ResetHVQ();
        done(QDialog::Accepted);
    }
}

void TEngineDiagWindow::btnClearClick()
{
    // Clear sends the frame with no lamps and the current SPN and FMI; an invalid value stops the
    // send with an error message.
    for (QCheckBox* box : {cbMalfunction, cbRedStop, cbAmberWarning, cbProtect})
        box->setChecked(false);
    btnSendClick();
    // Clear's tooltip mirrors whatever Send's now shows.
    btnClear->setToolTip(btnSend->toolTip());
}

void TEngineDiagWindow::plMainEnter()
{
    // Both status tooltips are emptied when the focus enters the panel.
    btnSend->setToolTip(QString());
    btnClear->setToolTip(QString());
}

void TEngineDiagWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the dialog as accepted, like Done, instead of QDialog's reject.
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Accepted);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TEngineDiagWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The buttons sit in a row at the bottom right, Done rightmost, each 80 px left of the one
    // after it; the panel takes the space above them.
    const int buttonsTop = height() - Margin - ButtonHeight;
    plMain->setGeometry(Margin, Margin, width() - 2 * Margin, buttonsTop - 2 * Margin);
    int x = width() - Margin - ButtonWidth;
    for (QPushButton* button : {btnDone, btnClear, btnSend}) {
        button->setGeometry(x, buttonsTop, ButtonWidth, ButtonHeight);
        x -= ButtonWidth + Margin;
    }
    // The lists grow with the panel but never shrink below 20 px: the FMI list fills the left
    // column under the edits, and the SPN list fills everything right of LeftColumn.
    lbFMI->setGeometry(8, 196, LeftColumn - 16, std::max(20, plMain->height() - 196));
    lbSPN->setGeometry(LeftColumn, 8, std::max(20, plMain->width() - LeftColumn), std::max(20, plMain->height() - 8));
}

} // namespace vexa::sim
