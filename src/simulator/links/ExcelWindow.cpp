/*
 * Builds the modal "Link channel to Excel" dialog, fills its choices from a channel's kind and its
 * link, and checks the typed cell and time when OK is pressed. UpdateWindow has to run before the
 * dialog is shown, because it resets every choice and then sets them from the link or from
 * defaults for the kind. While the dialog is open, CellSelected takes cells clicked in the
 * workbook. After an accepted run, the caller reads Row, Column, TimeToMax and the widgets'
 * states. Integrating and output as percent exclude each other: checking either one clears the
 * other.
 */
#include "simulator/links/ExcelWindow.h"

#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "model/UserInteraction.h"
#include "simulator/links/CellReference.h"
#include "simulator/links/ExcelCell.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <optional>

namespace vexa::sim {

namespace {

const char* const DialogHint =
    "Define a link between a channel to MS Excel.\nThe value will be sent to or take from the Excel spread sheet.\n"
    "Select a cell by entering the reference by hand or by clicking on the spread sheet.\n"
    "Values that are taken from Excel must be calculated onces, \nor at least some calculations must take place on "
    "the spread sheet in order to update VEXAsimulate.";

// These are the output kinds: current and digital outputs, alarm and PWM. For them the input
// choice is disabled, and a new link defaults to output.
bool OutputOnly(TChannelType kind) { return kind == ctCOUT || kind == ctDOUT || kind == ctALRM || kind == ctPWM; }

// The edit shows a link's time with two decimals, in the user's notation.
QString TimeText(float seconds) { return LocaleFixedText(seconds, 2); }

// The text is trimmed and parsed in the user's decimal notation. The result is none when the text
// is not a number, or when its magnitude exceeds the largest float, so the cast below cannot
// overflow. For example, "2,5" in a comma notation gives 2.5.
std::optional<float> TypedTime(const QString& text)
{
    const std::optional<double> value = ParseDecimalText(text.trimmed().toStdString(), LocaleDecimalNotation());
    if (!value || std::fabs(*value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*value);
}

} // namespace

TExcelWindow::TExcelWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ExcelWindow"));
    setWindowTitle(QStringLiteral("Link channel to Excel"));
    setModal(true);
    setToolTip(QString::fromLatin1(DialogHint));
    auto* layout = new QVBoxLayout(this);
    auto* plMain = new QFrame(this);
    plMain->setObjectName(QStringLiteral("plMain"));
    plMain->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* grid = new QGridLayout(plMain);
    lbMain = new QLabel(QStringLiteral("Use channel"), plMain);
    rgNone = new QRadioButton(QStringLiteral("as &normal"), plMain);
    rgOut = new QRadioButton(QStringLiteral("as o&utput to cell"), plMain);
    rgIn = new QRadioButton(QStringLiteral("to get &input from cell"), plMain);
    rgNone->setChecked(true);
    edCell = new QLineEdit(QStringLiteral("A1"), plMain);
    edCell->setObjectName(QStringLiteral("edCell"));
    cbUniVal = new QCheckBox(QStringLiteral("Output as percent"), plMain);
    cbIntegrating = new QCheckBox(QStringLiteral("Integrating"), plMain);
    lbTime = new QLabel(QStringLiteral("Time to max"), plMain);
    edTimeToMax = new QLineEdit(QStringLiteral("10"), plMain);
    edTimeToMax->setObjectName(QStringLiteral("edTimeToMax"));
    lbSec = new QLabel(QStringLiteral("sec"), plMain);
    // Integrating starts unchecked, so the time fields start disabled to match.
    EnableTime(false);
    grid->addWidget(lbMain, 0, 0, 1, 3);
    grid->addWidget(rgNone, 1, 0, 1, 3);
    grid->addWidget(rgOut, 2, 0, 1, 2);
    grid->addWidget(edCell, 2, 2, 2, 1);
    grid->addWidget(rgIn, 3, 0, 1, 2);
    grid->addWidget(cbUniVal, 4, 0, 1, 3);
    grid->addWidget(cbIntegrating, 5, 0, 1, 3);
    grid->addWidget(lbTime, 6, 0);
    grid->addWidget(edTimeToMax, 6, 1);
    grid->addWidget(lbSec, 6, 2);
    layout->addWidget(plMain);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TExcelWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TExcelWindow::reject);
    layout->addWidget(buttons);
    connect(cbIntegrating, &QCheckBox::clicked, this, &TExcelWindow::cbIntegratingClick);
    connect(cbUniVal, &QCheckBox::clicked, this, &TExcelWindow::cbUniValClick);
    // Choosing input or output moves the focus to the cell edit, so the reference can be typed at
    // once.
    for (QRadioButton* choice : {rgIn, rgOut})
        connect(choice, &QRadioButton::clicked, this, [this] { edCell->setFocus(Qt::MouseFocusReason); });
    SetupForm(this);
}

void TExcelWindow::SetChannelName(const QString& Name) { lbMain->setText(QStringLiteral("Use channel ") + Name); }

void TExcelWindow::UpdateWindow(TChannelType Kind, const TExcelCell* Link)
{
    rgIn->setEnabled(!OutputOnly(Kind));
    // Every choice is reset first, so nothing shown for an earlier channel or link carries over.
    cbIntegrating->setChecked(false);
    cbUniVal->setChecked(false);
    cbIntegrating->setEnabled(Kind == ctCOUT || Kind == ctDOUT);
    cbUniVal->setEnabled(Kind == ctCOUT);
    rgNone->setChecked(true);
    if (Link) {
        (Link->IsInput ? rgIn : rgOut)->setChecked(true);
        SetCell(Link->Row, Link->Column);
        cbIntegrating->setChecked(Link->Integrating);
        cbUniVal->setChecked(Link->AsPercent);
        // The link's exact time is kept because the edit shows it rounded. For example, 3.456
        // shows as "3.46", and TimeToMax still returns 3.456 as long as that text is left
        // unchanged.
        FLinkTime = Link->TimeToMax;
        edTimeToMax->setText(TimeText(Link->TimeToMax));
    } else {
        // Without a link nothing is kept, so TimeToMax always parses the edit's text.
        FLinkTime.reset();
        (OutputOnly(Kind) ? rgOut : rgIn)->setChecked(true);
    }
    // The time fields follow the integrating state that was just set from the link, or cleared.
    EnableTime(cbIntegrating->isChecked());
}

void TExcelWindow::SetCell(int Row, int Column)
{
    FRow = Row;
    FColumn = Column;
    edCell->setText(QString::fromStdString(CellReferenceText(Row, Column)));
}

void TExcelWindow::CellSelected(int Row, int Column)
{
    // A click in the workbook implies a link, so "as normal" turns into output. A chosen input
    // stays input.
    if (rgNone->isChecked())
        rgOut->setChecked(true);
    SetCell(Row, Column);
}

float TExcelWindow::TimeToMax() const
{
    // The text is compared against the rounded form of the kept time. Any edit that changes the
    // text falls through to parsing.
    if (FLinkTime && edTimeToMax->text().trimmed() == TimeText(*FLinkTime))
        return *FLinkTime;
    // Text that does not parse gives 0. accept only rejects such text when integrating is checked.
    return TypedTime(edTimeToMax->text()).value_or(0.0f);
}

void TExcelWindow::accept()
{
    // If the reference does not parse, a warning is shown, the focus goes back to the edit, and
    // the dialog stays open because QDialog::accept is not reached.
    const std::optional<TCellReference> cell = ParseCellReference(edCell->text().trimmed().toStdString());
    if (!cell) {
        CurrentUserInteraction().ShowMessageBox(
            "'" + edCell->text().toStdString() +
                "' is not a cell reference. Give the column letters (A to ZZ) and the row number, for example B7.",
            mkWarning, mbOK, 0, 0);
        edCell->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The time is only checked for an integrating link. Otherwise its text is ignored, even when
    // it is not a number.
    if (cbIntegrating->isChecked() && !TypedTime(edTimeToMax->text())) {
        CurrentUserInteraction().ShowMessageBox(
            "'" + edTimeToMax->text().toStdString() +
                "' is not a time. Give the time to the maximum in seconds, for example 10 or 2.5.",
            mkWarning, mbOK, 0, 0);
        edTimeToMax->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The row and column come from the edit's parsed text, so a typed reference overrides the last
    // clicked cell.
    FRow = cell->Row;
    FColumn = cell->Column;
    QDialog::accept();
}

void TExcelWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each time the dialog is shown, the focus goes to whichever of the three choices is checked.
    for (QRadioButton* choice : {rgNone, rgOut, rgIn})
        if (choice->isChecked())
            choice->setFocus(Qt::OtherFocusReason);
}

void TExcelWindow::EnableTime(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(lbTime), static_cast<QWidget*>(edTimeToMax), static_cast<QWidget*>(lbSec)})
        w->setEnabled(on);
}

void TExcelWindow::cbIntegratingClick()
{
    const bool on = cbIntegrating->isChecked();
    EnableTime(on);
    // Integrating and percent exclude each other, so turning integration on clears percent.
    if (on)
        cbUniVal->setChecked(false);
}

void TExcelWindow::cbUniValClick()
{
    if (cbUniVal->isChecked()) {
        cbIntegrating->setChecked(false);
        // setChecked does not emit clicked, so the handler is called by hand to disable the time
        // fields along with integration.
        cbIntegratingClick();
    }
}

} // namespace vexa::sim
