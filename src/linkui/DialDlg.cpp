/*
 * Runs the phone book and number choice for the modem connection on top of QSettings. The list
 * shows the entry names, and clicking one copies that entry's number into the editable combo box,
 * which also holds the recent numbers read at construction. Adding, editing, deleting and
 * importing go through the phone book helpers and TPhoneNumberDlg, each followed by FillPhoneBook
 * so list rows keep matching entry indices. An event filter watches the combo's line edit for key
 * releases, which drive completion, and the list viewport for right clicks and hover tooltips.
 * done writes the recent numbers back before closing.
 */
#include "linkui/DialDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/ModalRunEnd.h"
#include "desktop/VX.h"
#include "link/PhoneBook.h"
#include "link/PhoneBookFile.h"
#include "linkui/PhoneNumberDlg.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa {

namespace {

constexpr const char* DialHint =
    "Select a telephone number in the list or enter/select a number in the\n"
    "box below. Add, edit or delete entries in the phone book by clicking\n"
    "the buttons. \"Export\", exports the entire phone book to a .reg file.\n"
    "To import a phone book, click \"Import\" and choose an exported file.";

// With autoDefault off, a focused book button does not become the default, so Enter keeps pressing
// OK.
QPushButton* MakeButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TDialDlg::TDialDlg(QSettings& settings, const QString& deviceName, bool vxHints, const QString& exportFolder,
                   QWidget* parent)
    : QDialog(parent), settings_(settings), deviceName_(deviceName), vxHints_(vxHints), exportFolder_(exportFolder)
{
    setObjectName(QStringLiteral("DialDlg"));
    setWindowTitle(QStringLiteral("Connect to..."));
    VX1 = new TVX(this);
    VX1->setToolTip(QString::fromLatin1(DialHint));
    lblPhoneBook = new QLabel(QStringLiteral("Phone &book"), this);
    lbNumbers = new QListWidget(this);
    lbNumbers->setObjectName(QStringLiteral("lbNumbers"));
    lbNumbers->setMouseTracking(true);
    // Mouse events of a list arrive at its viewport, not at the list widget, so the filter sits
    // there.
    lbNumbers->viewport()->installEventFilter(this);
    lblPhoneBook->setBuddy(lbNumbers);
    lblNumber = new QLabel(QStringLiteral("Telephone &number"), this);
    cbNumber = new QComboBox(this);
    cbNumber->setObjectName(QStringLiteral("cbNumber"));
    cbNumber->setEditable(true);
    // NoInsert and no completer mean typed numbers are not added to the box's items. Qt's own
    // completion then does not compete with cbNumberKeyUp.
    cbNumber->setInsertPolicy(QComboBox::NoInsert);
    cbNumber->setCompleter(nullptr);
    // Key events of an editable combo box go to its line edit, which is why the filter watches it.
    cbNumber->lineEdit()->installEventFilter(this);
    lblNumber->setBuddy(cbNumber);
    lblDevice = new QLabel(this);
    lblDevice->setObjectName(QStringLiteral("lblDevice"));

    btnAdd = MakeButton(QStringLiteral("&Add..."), "btnAdd", this);
    btnEdit = MakeButton(QStringLiteral("&Edit..."), "btnEdit", this);
    btnDel = MakeButton(QStringLiteral("&Delete"), "btnDel", this);
    btnExport = MakeButton(QStringLiteral("E&xport..."), "btnExport", this);
    btnImport = MakeButton(QStringLiteral("I&mport..."), "btnImport", this);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);

    PopupMenu = new QMenu(this);
    miAdd = PopupMenu->addAction(QStringLiteral("Add entry..."));
    miAdd->setShortcut(Qt::Key_Insert);
    miEdit = PopupMenu->addAction(QStringLiteral("Edit entry..."));
    miEdit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    miDel = PopupMenu->addAction(QStringLiteral("Delete entry"));
    miDel->setShortcut(Qt::Key_Delete);
    for (QAction* action : {miAdd, miEdit, miDel}) {
        // WidgetShortcut makes Insert, Alt+Return and Delete act only while the list has focus.
        // Delete typed in the number box then edits text rather than deleting an entry.
        action->setShortcutContext(Qt::WidgetShortcut);
        lbNumbers->addAction(action);
    }
    lbNumbers->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbNumbers, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(lbNumbers->viewport()->mapToGlobal(at)); });

    connect(lbNumbers, &QListWidget::itemClicked, this, &TDialDlg::lbNumbersClick);
    connect(lbNumbers, &QListWidget::itemDoubleClicked, this, &TDialDlg::lbNumbersDblClick);
    connect(btnAdd, &QPushButton::clicked, this, &TDialDlg::miAddClick);
    connect(miAdd, &QAction::triggered, this, &TDialDlg::miAddClick);
    // The Edit button and menu item share the double-click slot, which edits the current row and
    // does nothing without one.
    connect(btnEdit, &QPushButton::clicked, this, &TDialDlg::lbNumbersDblClick);
    connect(miEdit, &QAction::triggered, this, &TDialDlg::lbNumbersDblClick);
    connect(btnDel, &QPushButton::clicked, this, &TDialDlg::miDelClick);
    connect(miDel, &QAction::triggered, this, &TDialDlg::miDelClick);
    connect(btnExport, &QPushButton::clicked, this, &TDialDlg::btnExportClick);
    connect(btnImport, &QPushButton::clicked, this, &TDialDlg::btnImportClick);
    // OK and Cancel both go through the done override, so the recent numbers are saved either way.
    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* bookButtons = new QVBoxLayout;
    for (QPushButton* button : {btnAdd, btnEdit, btnDel, btnExport, btnImport})
        bookButtons->addWidget(button);
    bookButtons->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(lblPhoneBook, 0, 0);
    grid->addWidget(lbNumbers, 1, 0);
    grid->addLayout(bookButtons, 1, 1);
    grid->addWidget(lblNumber, 2, 0);
    grid->addWidget(cbNumber, 3, 0);
    grid->addWidget(lblDevice, 4, 0, 1, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(VX1, 0, Qt::AlignTop);
    top->addLayout(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    SetupForm(this);

    // Filled at once so the dialog can be used before it is shown.
    FillPhoneBook();
    // recent_ is the source for completion and for the list that done writes back.
    recent_ = ReadRecentNumbers(settings_);
    cbNumber->addItems(recent_);
    // With no recent numbers the box starts blank; otherwise it shows the first recent number.
    cbNumber->setCurrentIndex(recent_.isEmpty() ? -1 : 0);
    lblDevice->setText(QStringLiteral("Using device: ") + deviceName_);
    VX1->setVisible(vxHints_);
}

QString TDialDlg::Number() const
{
    return cbNumber->currentText();
}

void TDialDlg::showEvent(QShowEvent* event)
{
    // The dialog's own centre is subtracted from the parent's centre. A 200 x 100 dialog over a
    // parent centred at (500,400) goes to about (401,351).
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TDialDlg::FillPhoneBook()
{
    lbNumbers->clear();
    // Rows follow the order of PhoneBookNames, and the row number is used as the entry index by
    // ReadPhoneEntry, EditEntry and DeletePhoneEntry.
    lbNumbers->addItems(PhoneBookNames(settings_));
}

void TDialDlg::lbNumbersClick()
{
    const int index = lbNumbers->currentRow();
    if (index < 0)
        return;
    // Clearing the selection first shows the entry's number as free text. done then finds no
    // matching item and treats it as a new number.
    cbNumber->setCurrentIndex(-1);
    cbNumber->setEditText(ReadPhoneEntry(settings_, index).Number);
}

void TDialDlg::EditEntry(int index)
{
    TPhoneNumberDlg dialog(settings_, vxHints_, this);
    dialog.Execute(index);
    // The editor may have renamed the entry, so the list is rebuilt and the same row is selected
    // again.
    FillPhoneBook();
    lbNumbers->setCurrentRow(index);
}

void TDialDlg::lbNumbersDblClick()
{
    const int index = lbNumbers->currentRow();
    if (index >= 0)
        EditEntry(index);
}

void TDialDlg::miAddClick()
{
    // The new entry's index is selected before the editor opens on it.
    const int index = AddPhoneEntry(settings_);
    FillPhoneBook();
    lbNumbers->setCurrentRow(index);
    EditEntry(index);
}

void TDialDlg::miDelClick()
{
    const int index = lbNumbers->currentRow();
    if (index < 0) {
        // With no row selected nothing is deleted; the list is only rebuilt.
        FillPhoneBook();
        return;
    }
    const QString name = lbNumbers->item(index)->text();
    const int answer = CurrentUserInteraction().ShowMessageBox(
        ("Do you want to delete " + name + "?").toStdString(), mkConfirmation, mbYes | mbNo, 0, mrYes);
    if (answer == mrYes)
        DeletePhoneEntry(settings_, index);
    // The list is rebuilt whatever the answer, so rows match the stored entries again.
    FillPhoneBook();
}

QString TDialDlg::ChooseFile(bool save)
{
    // A set callback replaces the file dialog entirely.
    if (chooseFile_)
        return chooseFile_(save);
    QFileDialog dialog(this, save ? QStringLiteral("Export") : QStringLiteral("Import"), exportFolder_,
                       QStringLiteral("Registration files (*.reg);;All files (*.*)"));
    // A name typed without extension gets .reg, so "book" is saved as "book.reg".
    dialog.setDefaultSuffix(QStringLiteral("reg"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Cancel or an empty selection gives an empty path, which both callers treat as nothing
    // chosen.
    if (ExecSettled(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void TDialDlg::btnExportClick()
{
    const QString path = ChooseFile(true);
    if (path.isEmpty())
        return;
    QString error;
    // The whole book is read from the settings and written to the file. On failure,
    // ExportPhoneBook fills error, which is shown after the path.
    if (!ExportPhoneBook(ReadPhoneBook(settings_), path, error))
        CurrentUserInteraction().ShowMessageBox(
            ("The phone book could not be exported to " + path + ":\n" + error).toStdString(), mkError, mbOK, 0, mrOk);
}

void TDialDlg::btnImportClick()
{
    const QString path = ChooseFile(false);
    if (path.isEmpty())
        return;
    std::vector<TPhoneEntry> entries;
    QString error;
    // The file is parsed completely before anything changes, so a failed import leaves the stored
    // book as it was.
    if (!ImportPhoneBook(path, entries, error)) {
        CurrentUserInteraction().ShowMessageBox(
            ("The phone book could not be imported from " + path + ":\n" + error).toStdString(), mkError, mbOK, 0,
            mrOk);
        return;
    }
    // For example, an import of three entries asks "...with the 3 entries of ..." followed by the
    // path.
    const QString question = QStringLiteral("Do you want to replace the phone book with the %1 entries of %2?")
                                 .arg(entries.size())
                                 .arg(path);
    // Any answer but Yes, including closing the box, keeps the current book.
    if (CurrentUserInteraction().ShowMessageBox(question.toStdString(), mkConfirmation, mbYes | mbNo, 0, mrNo) !=
        mrYes)
        return;
    ReplacePhoneBook(settings_, entries);
    FillPhoneBook();
}

void TDialDlg::cbNumberKeyUp(int key)
{
    // The deletion keys skip completion, so deleting the suggested tail is not immediately undone
    // by a new suggestion.
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
        return;
    QLineEdit* edit = cbNumber->lineEdit();
    const QString typed = edit->text();
    // An empty result means no recent number fits the typed text.
    const QString completed = CompleteNumber(recent_, typed);
    if (completed.isEmpty())
        return;
    edit->setText(completed);
    // The added tail is selected, so the next typed key replaces it. For example, typed "555"
    // completed to "5551234" selects 4 characters from position 3.
    edit->setSelection(static_cast<int>(typed.size()), static_cast<int>(completed.size() - typed.size()));
}

bool TDialDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cbNumber->lineEdit() && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only keys that produce text, not repeats, trigger completion. Delete and Backspace are
        // passed on and return at once, and other keys are ignored.
        if (!key->isAutoRepeat() && !key->text().isEmpty())
            cbNumberKeyUp(key->key());
        else if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)
            cbNumberKeyUp(key->key());
    } else if (watched == lbNumbers->viewport()) {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            lbNumbers->setFocus();
        else if (event->type() == QEvent::MouseMove) {
            QListWidgetItem* item = lbNumbers->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // The tooltip shows the full name under the cursor and is cleared over empty space.
            lbNumbers->setToolTip(item ? item->text() : QString());
        }
    }
    // Events are never consumed here; the watched widgets still handle them.
    return QDialog::eventFilter(watched, event);
}

void TDialDlg::done(int result)
{
    // After OK and Cancel alike the number moves to the top of the recent numbers.
    const int selected = cbNumber->currentIndex() >= 0 && cbNumber->currentText() == cbNumber->itemText(cbNumber->currentIndex())
                             ? cbNumber->currentIndex()
                             : -1;
    recent_ = RecentNumbersAfter(recent_, selected, cbNumber->currentText());
    // The list is saved to the settings at once, before the dialog's result is returned.
    WriteRecentNumbers(settings_, recent_);
    QDialog::done(result);
}

} // namespace vexa
