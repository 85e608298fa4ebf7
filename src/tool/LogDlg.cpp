/*
 * Shows the error/event log in a dialog of two tab pages, each a read-only four-column grid over a
 * panel of who cleared that log and when, with Save, Copy and Close below. Every show refills the
 * labels and both grids from the log through LogGridRows, keeping the rows in rows_, and every
 * hide empties the log. A header click sorts the log itself and refills both grids; Copy and the
 * .txt save turn the active page's rows into text through LogAsText. Column widths and, once the
 * window has a position, its frame corner are read from the LogDlg settings section on
 * construction and written back on destruction.
 */
#include "tool/LogDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/FramePlacement.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/ModalRunEnd.h"
#include "desktop/VX.h"
#include "model/ApplInfo.h"
#include "model/DateTime.h"
#include "model/ErrorLog.h"
#include "model/LogRecord.h"
#include "model/Exceptions.h"
#include "model/MessageBoxTypes.h"
#include "model/ModuleTypes.h"
#include "model/UserInteraction.h"
#include "reports/ReportLocale.h"
#include "desktop/SettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace vexa {

namespace {

// Lines are broken with '\r'; showEvent turns each into '\n' before the text becomes the tooltip.
constexpr const char* FaceHint =
    "To sort on different columns, click the header of the corresponding\rcolumn. Click \"Save\" to save the "
    "application and the error/event log\rin an .ide file. Click \"Copy\" to copy the current log (events or\r"
    "errors) to the clipboard. Can be pasted into e.g. Microsoft Excel.";
// The format is picked in SaveLog from the file's suffix; a name typed without one gets .ide from
// the dialog's default suffix.
constexpr const char* SaveFilter = "Error log file (*.ide);;Text file (*.txt)";

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string DateText(TDateTime value)
{
    // Built once on the first call and shared by every date text of the dialog, including the
    // dates passed to LogGridRows.
    static const TReportLocale locale;
    return locale.DateTimeText(value);
}

// The date column's default: wide enough for a date and time of the user's
// locale (a late day and hour, so the widest digits count) in the grid's font.
int DateColumnDefaultWidth(const QTableWidget* grid)
{
    const std::string widest = DateText(EncodeDateTime({2028, 12, 28, 23, 58, 58, 0}));
    // Twice the style's focus-frame margin plus 16 pixels; with a 2-pixel margin and a 110-pixel
    // text the column is 130, but it is never below LogColumnDefaultWidth (125).
    const int padding = 2 * grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 16;
    return std::max(LogColumnDefaultWidth, grid->fontMetrics().horizontalAdvance(Q(widest)) + padding);
}

void FillGrid(QTableWidget* grid, const std::vector<TLogRow>& rows)
{
    // clearContents deletes the old items but keeps the row count, so setRowCount then matches the
    // new rows; the grid owns each item after setItem.
    grid->clearContents();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(Q(rows[size_t(r)][size_t(c)]));
            // Without ItemIsEditable cells can be selected but not edited, matching the grid's
            // NoEditTriggers.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The hint of a cell is its text (a narrow column cuts it).
            item->setToolTip(item->text());
            grid->setItem(r, c, item);
        }
    }
}

// Marks the user interaction busy for the lifetime of the object; the destructor clears it also
// when an exception leaves the scope.
class BusyCursor {
public:
    BusyCursor() { CurrentUserInteraction().SetBusy(true); }
    ~BusyCursor() { CurrentUserInteraction().SetBusy(false); }
};

} // namespace

TLogDialog::TLogDialog(TErrorLog& log, TApplInfo& applInfo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      log_(log), applInfo_(applInfo)
{
    setObjectName(QStringLiteral("LogDlg"));
    setWindowTitle(QStringLiteral("Error/event log"));
    setMinimumSize(200, 150);
    VX1 = new TVX(this);
    VX1->setObjectName(QStringLiteral("VX1"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    tsEvents = new QWidget(PageControl);
    tsEvents->setObjectName(QStringLiteral("tsEvents"));
    tsErrors = new QWidget(PageControl);
    tsErrors->setObjectName(QStringLiteral("tsErrors"));
    PageControl->addTab(tsEvents, QStringLiteral("Events"));
    PageControl->addTab(tsErrors, QStringLiteral("Errors/alarms"));
    sgEvents = NewGrid(tsEvents, "sgEvents", EventsHeader());
    sgErrors = NewGrid(tsErrors, "sgErrors", ErrorsHeader());
    auto* eventsLayout = new QVBoxLayout(tsEvents);
    eventsLayout->addWidget(sgEvents, 1);
    eventsLayout->addWidget(
        NewClearedByPanel(tsEvents, lblEventClearedById, lblEventClearedByLabel, lblEventClearedDate));
    auto* errorsLayout = new QVBoxLayout(tsErrors);
    errorsLayout->addWidget(sgErrors, 1);
    errorsLayout->addWidget(
        NewClearedByPanel(tsErrors, lblErrorClearedById, lblErrorClearedByLabel, lblErrorClearedDate));

    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCopy = new QPushButton(QStringLiteral("C&opy"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Enter presses Close; Close rejects, which hides the dialog and so empties the log through
    // hideEvent.
    btnClose->setDefault(true);
    connect(btnSave, &QPushButton::clicked, this, &TLogDialog::btnSaveClick);
    connect(btnCopy, &QPushButton::clicked, this, &TLogDialog::btnCopyClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnClose);
    auto* top = new QHBoxLayout;
    top->addWidget(VX1, 0, Qt::AlignTop);
    top->addWidget(PageControl, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    SetupForm(this);

    const QString section = QString::fromLatin1(LogDlgSection);
    // At least four default columns plus 120 pixels wide, 4 * 125 + 120 = 620, and 360 high,
    // whatever smaller size the layout gave.
    resize(std::max(width(), 4 * LogColumnDefaultWidth + 120), std::max(height(), 360));
    // Without a stored position the window opens centred over its parent.
    placed_ = SettingsStore().contains(section + QStringLiteral("/Left"));
    // The stored corner is the frame's; the frame is followed from now on, so
    // the corner kept at the end is the frame's too.
    TFramePlace& place = FramePlace(this);
    // Left and Top are read with the current position as fallback, so a missing key keeps that
    // coordinate.
    if (placed_)
        place.Restore(QPoint(ReadInteger(section, QStringLiteral("Left"), x()), ReadInteger(section, QStringLiteral("Top"), y())));
    // Rows are one and a half font heights tall: a 14-pixel font gives 21-pixel rows.
    const int rowHeight = std::abs(fontMetrics().height()) * 3 / 2;
    for (QTableWidget* grid : {sgEvents, sgErrors})
        grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Keys EventCol0 to EventCol3 and ErrorCol0 to ErrorCol3; a missing key gives the date width
    // for column 0 and 125 for the others.
    for (int c = 0; c < 4; ++c) {
        sgEvents->setColumnWidth(c, ReadInteger(section, QStringLiteral("EventCol%1").arg(c),
                                                c == 0 ? DateColumnDefaultWidth(sgEvents) : LogColumnDefaultWidth));
        sgErrors->setColumnWidth(c, ReadInteger(section, QStringLiteral("ErrorCol%1").arg(c),
                                                c == 0 ? DateColumnDefaultWidth(sgErrors) : LogColumnDefaultWidth));
    }
    // The default chooser: an empty name when the dialog is cancelled or returns no file, which
    // btnSaveClick takes as nothing to save.
    ChooseSaveFile = [this] {
        QFileDialog dialog(this, QString(), SaveFolder, QString::fromLatin1(SaveFilter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("ide"));
        return ExecSettled(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                        : QString();
    };
}

// Column widths are stored on every destruction, so the next dialog opens with the widths last
// dragged to.
TLogDialog::~TLogDialog()
{
    const QString section = QString::fromLatin1(LogDlgSection);
    // A window that never showed has no position of its own to keep.
    if (placed_) {
        const QPoint corner = FramePlace(this).Corner();
        WriteInteger(section, QStringLiteral("Top"), corner.y());
        WriteInteger(section, QStringLiteral("Left"), corner.x());
    }
    for (int c = 0; c < 4; ++c) {
        WriteInteger(section, QStringLiteral("EventCol%1").arg(c), sgEvents->columnWidth(c));
        WriteInteger(section, QStringLiteral("ErrorCol%1").arg(c), sgErrors->columnWidth(c));
    }
}

QTableWidget* TLogDialog::NewGrid(QWidget* page, const char* name, const TLogRow& header)
{
    // Starts with no rows; FillGrid sets the count. The four columns match the four entries of a
    // TLogRow.
    auto* grid = new QTableWidget(0, 4, page);
    grid->setObjectName(QString::fromLatin1(name));
    QStringList labels;
    for (const std::string& text : header)
        labels << Q(text);
    grid->setHorizontalHeaderLabels(labels);
    grid->verticalHeader()->setVisible(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->setMouseTracking(true);
    // A press arms the sort and the click that follows performs it; see HeaderReleased.
    connect(grid->horizontalHeader(), &QHeaderView::sectionPressed, this, [this] { HeaderPressed(); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { HeaderReleased(c); });
    return grid;
}

// The three value labels come back through the reference parameters so the constructor keeps them
// in its members; row 0 holds the caption, id and label, row 1 the date across two columns, and
// column 2 takes the spare width.
QWidget* TLogDialog::NewClearedByPanel(QWidget* page, QLabel*& id, QLabel*& label, QLabel*& date)
{
    auto* panel = new QWidget(page);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    id = new QLabel(panel);
    label = new QLabel(panel);
    date = new QLabel(panel);
    grid->addWidget(new QLabel(QStringLiteral("Cleared by:"), panel), 0, 0);
    grid->addWidget(id, 0, 1);
    grid->addWidget(label, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date:"), panel), 1, 0);
    grid->addWidget(date, 1, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    return panel;
}

void TLogDialog::showEvent(QShowEvent* event)
{
    // Set on each show, so a change of HintsShown takes effect at the next show; an empty tooltip
    // shows no hint.
    VX1->setToolTip(HintsShown ? QString::fromLatin1(FaceHint).replace(QLatin1Char('\r'), QLatin1Char('\n'))
                               : QString());
    lblEventClearedById->setText(Q(log_.EventClearedById));
    lblEventClearedByLabel->setText(Q(log_.EventClearedByLabel));
    // A zero date reads "-" through ClearedDateText.
    lblEventClearedDate->setText(Q(ClearedDateText(log_.EventClearedDate, DateText)));
    lblErrorClearedById->setText(Q(log_.ErrorClearedById));
    lblErrorClearedByLabel->setText(Q(log_.ErrorClearedByLabel));
    lblErrorClearedDate->setText(Q(ClearedDateText(log_.ErrorClearedDate, DateText)));
    // Refilled on every show, since hideEvent empties the log each time the dialog hides.
    FillGrids();
    // Resets the latch so a header press seen before this show does not sort on its release.
    sortLatch_ = true;
    // Each show opens on the Events page.
    PageControl->setCurrentWidget(tsEvents);
    // From now on the destructor stores the frame corner.
    placed_ = true;
    QDialog::showEvent(event);
}

// The log is cleared before the base class hides the window; rows_ and the grids keep their rows
// until the next show refills them.
void TLogDialog::hideEvent(QHideEvent* event)
{
    // The records live only while they are shown.
    log_.Clear();
    QDialog::hideEvent(event);
}

void TLogDialog::FillGrids()
{
    // Dates read "n/a" when the master type is mtWYK8; values are formatted by the record with the
    // locale's decimal separator.
    rows_ = LogGridRows(log_, applInfo_.GetMasterType() != mtWYK8, DateText, [this](const TLogRecord& record) {
        return record.GetValueText(&applInfo_, LocaleDecimalSeparator());
    });
    // rows_ keeps what the grids show, so Copy and the .txt save write those same rows.
    FillGrid(sgEvents, rows_.Events);
    FillGrid(sgErrors, rows_.Errors);
}

// Sorts the log itself, so both pages come back ordered by the same column index.
void TLogDialog::SortByColumn(int column)
{
    BusyCursor busy;
    log_.Sort(column);
    FillGrids();
}

void TLogDialog::HeaderPressed() { sortLatch_ = false; }

void TLogDialog::HeaderReleased(int column)
{
    // Only a click whose press cleared the latch sorts; the latch is set again either way, so one
    // press sorts at most once.
    if (!sortLatch_)
        SortByColumn(column);
    sortLatch_ = true;
}

std::string TLogDialog::LogAsText()
{
    BusyCursor busy;
    // The active page picks the header and rows: Events when its tab is current, Errors otherwise.
    const bool events = PageControl->currentWidget() == tsEvents;
    const std::string text =
        LogText(applInfo_.GetDescription(), applInfo_.Version.GetText(), events ? EventsHeader() : ErrorsHeader(),
                events ? rows_.Events : rows_.Errors, [this](int percent) {
                    if (ShowMessage)
                        ShowMessage(QStringLiteral("%1 %").arg(percent));
                });
    if (ShowMessage)
        ShowMessage(QString());
    return text;
}

// The clipboard text has no CR LF after the last row; SaveLog adds one for the .txt file.
void TLogDialog::btnCopyClick() { QApplication::clipboard()->setText(Q(LogAsText())); }

void TLogDialog::btnSaveClick()
{
    // No chooser, a cancelled dialog or an empty name all save nothing.
    const QString fileName = ChooseSaveFile ? ChooseSaveFile() : QString();
    if (!fileName.isEmpty())
        SaveLog(fileName);
}

void TLogDialog::SaveLog(const QString& fileName)
{
    BusyCursor busy;
    try {
        // A case-insensitive "txt" suffix writes the active page's text, so "LOG.TXT" is text; any
        // other name, with .ide or none, goes to the log's own SaveToFile.
        if (QFileInfo(fileName).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0) {
            // Written whole or not at all: a failure leaves the old file as it was.
            QSaveFile file(fileName);
            const QByteArray bytes = QByteArray::fromStdString(LogAsText() + "\r\n");
            // A failed open, a short write or a failed commit throws, with the file's error text
            // in the message.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                throw EFileError("Cannot save file \"" + fileName.toStdString() + "\". " +
                                 file.errorString().toStdString());
        } else {
            log_.SaveToFile(fileName.toStdString(), applInfo_);
        }
    } catch (const Exception& e) {
        // Only exceptions derived from Exception are shown here, as an error box with OK; the busy
        // state is still held while it is up.
        CurrentUserInteraction().ShowMessageBox(e.Message(), mkError, mbOK, e.HelpContext(), 0);
    }
}

} // namespace vexa
