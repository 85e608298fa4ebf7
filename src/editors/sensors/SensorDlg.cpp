/*
 * Runs the library editor. sensors_ is a working copy that showEvent reloads from the settings
 * store on each show by the program; the actions change only that copy, and btnCloseClick alone
 * writes it back. FillList rebuilds the list from sensors_ after each change, so afterwards a list
 * row and a sensors_ index name the same sensor, and SelectedRow guards the actions that need one.
 * Each action is reachable from its button and the list's context menu, and Add, Edit and Delete
 * also from a key. Export and import go through the replaceable ChooseExportFile and
 * ChooseImportFile.
 */
#include "editors/sensors/SensorDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/ModalRunEnd.h"
#include "desktop/VX.h"
#include "editors/EditorMessages.h"
#include "editors/sensors/EditSensorDlg.h"
#include "editors/sensors/SensorLibrary.h"
#include "model/Exceptions.h"
#include "model/UserInteraction.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vexa {

namespace {

const char* const FaceHint = "Add, edit or delete predefined sensors and J1939 definitions.\n"
                             "\"Export\", exports the selected item to a .reg file. To import it,\n"
                             "click \"Import\" and choose the file.";
const char* const SelectSensorText = "Please select a sensor and try again.";

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Returns the first chosen file, or an empty string on cancel; setDefaultSuffix adds .reg when the
// typed name has no suffix.
QString ExportFileDialog(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent, QStringLiteral("Export"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("reg"));
    dialog.setNameFilters({QStringLiteral("Registration files (*.reg)"), QStringLiteral("All files (*.*)")});
    if (ExecSettled(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString ImportFileDialog(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent, QStringLiteral("Import"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Registration files (*.reg)"), QStringLiteral("All files (*.*)")});
    if (ExecSettled(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

TSensorDlg::TSensorDlg(QSettings& settings, bool hintsShown, QString exportFolder, QWidget* parent)
    : QDialog(parent), settings_(settings), hintsShown_(hintsShown), exportFolder_(std::move(exportFolder))
{
    setObjectName(QStringLiteral("SensorDlg"));
    setWindowTitle(QStringLiteral("Predefined"));
    // The file choosers are plain members, so other functions can be put in before an action runs;
    // these two are the defaults.
    ChooseExportFile = ExportFileDialog;
    ChooseImportFile = ImportFileDialog;

    VX = new TVX(this);
    VX->setObjectName(QStringLiteral("VX"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    lbSensors = new QListWidget(PageControl);
    lbSensors->setObjectName(QStringLiteral("lbSensors"));
    lbSensors->setMouseTracking(true);
    PageControl->addTab(lbSensors, QStringLiteral("&Voltage input sensors"));
    // The hint is the item under the mouse, none between items.
    lbSensors->viewport()->installEventFilter(this);
    // A double click goes through miEditClick, including its check for a selected row.
    connect(lbSensors, &QListWidget::itemDoubleClicked, this, [this] { miEditClick(); });

    const auto makeAction = [this](QAction*& action, const char* name, const QString& caption,
                                   void (TSensorDlg::*handler)()) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        // Each action is added to the list, and the ActionsContextMenu policy below turns those
        // actions into the list's context menu.
        connect(action, &QAction::triggered, this, handler);
        lbSensors->addAction(action);
    };
    makeAction(miAdd, "miAdd", QStringLiteral("&Add..."), &TSensorDlg::miAddClick);
    makeAction(miEdit, "miEdit", QStringLiteral("&Edit..."), &TSensorDlg::miEditClick);
    makeAction(miCopy, "miCopy", QStringLiteral("Cop&y"), &TSensorDlg::miCopyClick);
    makeAction(miDel, "miDel", QStringLiteral("&Delete"), &TSensorDlg::miDelClick);
    makeAction(miExport, "miExport", QStringLiteral("E&xport..."), &TSensorDlg::miExportClick);
    makeAction(miImport, "miImport", QStringLiteral("I&mport..."), &TSensorDlg::miImportClick);
    miAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    miEdit->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    miDel->setShortcut(QKeySequence(Qt::Key_Delete));
    // WidgetShortcut limits these keys to when the list has focus, so Insert or Delete pressed
    // elsewhere in the dialog does not act on the library.
    for (QAction* action : {miAdd, miEdit, miDel})
        action->setShortcutContext(Qt::WidgetShortcut);
    lbSensors->setContextMenuPolicy(Qt::ActionsContextMenu);

    const auto makeButton = [this](QPushButton*& button, const char* name, const QString& caption, QAction* action) {
        button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        // Auto-default is off, so Enter goes to Close, the one default button, rather than to
        // whichever button has focus.
        button->setAutoDefault(false);
        if (action)
            connect(button, &QPushButton::clicked, action, &QAction::trigger);
    };
    makeButton(btnAdd, "btnAdd", QStringLiteral("&Add..."), miAdd);
    makeButton(btnEdit, "btnEdit", QStringLiteral("&Edit..."), miEdit);
    makeButton(btnCopy, "btnCopy", QStringLiteral("Cop&y"), miCopy);
    makeButton(btnDelete, "btnDelete", QStringLiteral("&Delete"), miDel);
    makeButton(btnExport, "btnExport", QStringLiteral("E&xport..."), miExport);
    makeButton(btnImport, "btnImport", QStringLiteral("I&mport..."), miImport);
    makeButton(btnClose, "btnClose", QStringLiteral("&Close"), nullptr);
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &TSensorDlg::btnCloseClick);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {btnAdd, btnEdit, btnCopy, btnDelete, btnExport, btnImport})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(VX, 0, Qt::AlignTop);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);
    resize(420, 300);
    SetupForm(this);
}

void TSensorDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Reloading here drops changes left by an earlier showing that closed without saving;
    // spontaneous show events from the window system skip it.
    sensors_ = LoadSensorLibrary(settings_);
    FillList(sensors_.empty() ? -1 : 0);
    VX->setToolTip(hintsShown_ ? QString::fromLatin1(FaceHint) : QString());
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    lbSensors->setFocus();
}

bool TSensorDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbSensors->viewport() && event->type() == QEvent::MouseMove) {
        const QListWidgetItem* item = lbSensors->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        lbSensors->setToolTip(item ? item->text() : QString());
    }
    return QDialog::eventFilter(watched, event);
}

void TSensorDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Close button, which keeps the library; only the close box drops it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnCloseClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSensorDlg::FillList(int selectRow)
{
    lbSensors->clear();
    for (const TSensor& sensor : sensors_)
        lbSensors->addItem(Text(sensor.Name));
    // Clamps to the last row: after deleting row 2 of three, 2 becomes 1; an empty list gives -1,
    // which leaves no current row.
    if (selectRow >= lbSensors->count())
        selectRow = lbSensors->count() - 1;
    lbSensors->setCurrentRow(selectRow);
}

int TSensorDlg::SelectedRow()
{
    const int row = lbSensors->currentRow();
    // A current row alone is not enough, because the list can keep a current item that is not
    // selected; the actions need it selected too.
    if (row >= 0 && row < static_cast<int>(sensors_.size()) && lbSensors->currentItem() &&
        lbSensors->currentItem()->isSelected())
        return row;
    ShowEditorError(QString::fromLatin1(SelectSensorText));
    return -1;
}

std::vector<std::string> TSensorDlg::NamesBut(int row) const
{
    std::vector<std::string> names;
    // With row -1 no index matches, so NamesBut(-1) gives every name.
    for (int i = 0; i < static_cast<int>(sensors_.size()); ++i)
        if (i != row)
            names.push_back(sensors_[i].Name);
    return names;
}

void TSensorDlg::miAddClick()
{
    // The new sensor starts from TSensor's defaults and joins sensors_ only when OK stored it.
    TSensor sensor("New sensor");
    TEditSensorDlg editor(this, hintsShown_);
    if (editor.EditSensor(sensor, NamesBut(-1)) == QDialog::Accepted) {
        sensors_.push_back(sensor);
        FillList(static_cast<int>(sensors_.size()) - 1);
    } else {
        FillList(lbSensors->currentRow());
    }
}

void TSensorDlg::miEditClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    TEditSensorDlg editor(this, hintsShown_);
    // The editor writes straight into sensors_[row], so its result needs no check; FillList shows
    // a changed name either way.
    editor.EditSensor(sensors_[row], NamesBut(row));
    FillList(row);
}

void TSensorDlg::miCopyClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    TSensor copy;
    copy.Assign(sensors_[row]);
    // Assign copies every field before the name is replaced. NamesBut(-1) includes the original,
    // so "Pressure" becomes "Copy of Pressure", or "Copy of Pressure (2)" when that name exists.
    copy.Name = FreeCopyName(sensors_[row].Name, NamesBut(-1));
    sensors_.push_back(copy);
    FillList(static_cast<int>(sensors_.size()) - 1);
}

void TSensorDlg::miDelClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const std::string text = "Do you want to delete sensor \"" + sensors_[row].Name + "\"?";
    if (CurrentUserInteraction().ShowMessageBox(text, mkConfirmation, mbYes | mbNo, 0, 0) == mrYes)
        sensors_.erase(sensors_.begin() + row);
    // The list is rebuilt even after No. After a delete, the same row number selects the next
    // sensor, or the new last one.
    FillList(row);
}

void TSensorDlg::miExportClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const QString fileName = ChooseExportFile(this, exportFolder_);
    if (fileName.isEmpty())
        return;
    try {
        ExportSensorFile(sensors_[row], fileName);
    } catch (const Exception& error) {
        CurrentUserInteraction().ShowMessageBox(error.Message(), mkError, mbOK, error.HelpContext(), 0);
    }
}

void TSensorDlg::miImportClick()
{
    const QString fileName = ChooseImportFile(this, exportFolder_);
    if (fileName.isEmpty())
        return;
    TSensor sensor;
    QString error;
    if (!ImportSensorFile(fileName, sensor, error)) {
        ShowEditorError(error);
        return;
    }
    // Matching ignores letter case, as the settings keys do, so "pressure" and "Pressure" are one
    // sensor.
    const auto same = std::find_if(sensors_.begin(), sensors_.end(),
                                   [&](const TSensor& other) { return SameSensorName(other.Name, sensor.Name); });
    if (same == sensors_.end()) {
        sensors_.push_back(sensor);
        FillList(static_cast<int>(sensors_.size()) - 1);
        return;
    }
    const std::string question =
        "A sensor named \"" + same->Name + "\" already exists. Do you want to replace it with the imported one?";
    if (CurrentUserInteraction().ShowMessageBox(question, mkConfirmation, mbYes | mbNo, 0, mrNo) != mrYes)
        return;
    // Assign replaces every field including Name, so the entry keeps its position but takes the
    // imported name's letter case.
    same->Assign(sensor);
    FillList(static_cast<int>(same - sensors_.begin()));
}

void TSensorDlg::btnCloseClick()
{
    // Saving comes first; reject() then gives Rejected even after saving, while Sensors() still
    // holds the saved list.
    SaveSensorLibrary(settings_, sensors_);
    reject();
}

} // namespace vexa
