// The simulator's main menu: File, System, View and Help with their items,
// shortcuts and status-bar hints, and the help commands.
#include "simulator/MainWindow.h"

#include "desktop/AboutBox.h"
#include "desktop/HelpFile.h"
#include "desktop/VersionLine.h"
#include "simulator/engine/VEXAsystem.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace vexa::sim {

namespace {

// The purpose line shown by the About box.
const char* const SimulatorPurpose = "The CAN-bus simulator of the VEXA machine-control systems.";

// A menu with its title's status-bar hint.
QMenu* AddMenu(QMenuBar* bar, const QString& caption, const QString& hint, const QString& name)
{
    // The status tip goes on the menu's title action, so the hint shows while the title is
    // highlighted.
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setStatusTip(hint);
    return menu;
}

// An empty QKeySequence leaves the item without a shortcut. The object name lets other code find
// the item by name.
QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut,
                 const QString& hint)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setStatusTip(hint);
    return action;
}

} // namespace

// Order matters: ReadHistoryAndHints fills the history items and separator that CreateFileMenu
// creates. miFileClick then sets the File menu's first state; after that it runs each time the
// menu is about to show.
void TMainWindow::CreateMenus()
{
    CreateFileMenu();
    CreateSystemMenu();
    CreateViewMenu();
    CreateHelpMenu();
    ReadHistoryAndHints();
    miFileClick();
}

void TMainWindow::CreateFileMenu()
{
    fileMenu_ = AddMenu(menuBar(), QStringLiteral("&File"), QStringLiteral("File"), QStringLiteral("miFile"));
    miOpen = AddItem(fileMenu_, QStringLiteral("miOpen"), QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                     QStringLiteral("Open an VEXA compatible file"));
    connect(miOpen, &QAction::triggered, this, &TMainWindow::OpenCommand);
    miSave = AddItem(fileMenu_, QStringLiteral("miSave"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                     QStringLiteral("Save application with settings"));
    connect(miSave, &QAction::triggered, this, &TMainWindow::SaveCommand);
    miSaveAs = AddItem(fileMenu_, QStringLiteral("miSaveAs"), QStringLiteral("Save &As..."), QKeySequence(),
                       QStringLiteral("Save application with settings in new file"));
    connect(miSaveAs, &QAction::triggered, this, &TMainWindow::SaveAsCommand);
    fileMenu_->addSeparator();
    miImport = AddItem(fileMenu_, QStringLiteral("miImport"), QStringLiteral("&Import settings..."),
                       QKeySequence(Qt::CTRL | Qt::Key_I), QStringLiteral("Open a settings data file"));
    connect(miImport, &QAction::triggered, this, &TMainWindow::ImportCommand);
    miExport = AddItem(fileMenu_, QStringLiteral("miExport"), QStringLiteral("&Export settings..."),
                       QKeySequence(Qt::CTRL | Qt::Key_E), QStringLiteral("Save a settings data file"));
    connect(miExport, &QAction::triggered, this, &TMainWindow::ExportCommand);
    fileMenu_->addSeparator();
    // UpdateHistoryMenu hides this separator while the history is empty.
    miHistoryLine = fileMenu_->addSeparator();
    miHistoryLine->setObjectName(QStringLiteral("miHistoryLine"));
    // HistorySize placeholder items. Each lambda captures its own tag, so a click hands that index
    // to miHistoryClick. UpdateHistoryMenu replaces the text and hides the items beyond the number
    // of entries.
    for (int tag = 0; tag < HistorySize; ++tag) {
        QAction* item = fileMenu_->addAction(QStringLiteral("History %1").arg(tag + 1));
        item->setObjectName(QStringLiteral("miHistory%1").arg(tag + 1));
        connect(item, &QAction::triggered, this, [this, tag] { miHistoryClick(tag); });
        miHistory[size_t(tag)] = item;
    }
    fileMenu_->addSeparator();
    miExit = AddItem(fileMenu_, QStringLiteral("miExit"), QStringLiteral("E&xit"), QKeySequence(Qt::ALT | Qt::Key_F4),
                     QStringLiteral("Exit VEXAsimulate"));
    // Exit closes the window through QWidget::close, like any other close of the window.
    connect(miExit, &QAction::triggered, this, &QWidget::close);
    connect(fileMenu_, &QMenu::aboutToShow, this, &TMainWindow::miFileClick);

    // Hidden items: their keys work everywhere in the window.
    NextModul = new QAction(this);
    NextModul->setObjectName(QStringLiteral("NextModul"));
    // Ctrl+Tab moves to the next panel; NextModulClick wraps from the last panel to the first.
    NextModul->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    connect(NextModul, &QAction::triggered, this, &TMainWindow::NextModulClick);
    PrevModul = new QAction(this);
    PrevModul->setObjectName(QStringLiteral("PrevModul"));
    // X11 delivers Ctrl+Shift+Tab as Tab with Ctrl and Shift, other platforms
    // as Backtab: the item takes both.
    PrevModul->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    connect(PrevModul, &QAction::triggered, this, &TMainWindow::PrevModulClick);
    // An action that belongs to no visible widget has no working shortcut; adding both actions to
    // the window gives them one without a menu entry.
    addAction(NextModul);
    addAction(PrevModul);
}

void TMainWindow::CreateSystemMenu()
{
    systemMenu_ = AddMenu(menuBar(), QStringLiteral("&System"), QStringLiteral("System"), QStringLiteral("miSystem"));
    systemMenu_->addSeparator();
    miRestart = AddItem(systemMenu_, QStringLiteral("miRestart"), QStringLiteral("&Restart master"), QKeySequence(),
                        QStringLiteral("Restart the master module"));
    // Restart master resets the HVQ through the engine. BuildPanel disables this item when it
    // builds a WYK8 panel, and each open enables it again.
    connect(miRestart, &QAction::triggered, this, [this] { engine_->ResetHVQ(); });
    miWYK = AddItem(systemMenu_, QStringLiteral("miWYK"), QStringLiteral("Reacquire &WYK8"), QKeySequence(),
                    QStringLiteral("Put the WYK8 in simulate mode"));
    // Off until BuildPanel builds a WYK8 panel; each open turns it off again before the panels are
    // built.
    miWYK->setEnabled(false);
    connect(miWYK, &QAction::triggered, this, [this] { engine_->ReacquireWYK(); });
}

void TMainWindow::CreateViewMenu()
{
    viewMenu_ = AddMenu(menuBar(), QStringLiteral("&View"), QStringLiteral("View"), QStringLiteral("miView"));
    // In the exclusive group, checking one language unchecks the other. miLangClick gets 0 for the
    // first language and 1 for the second.
    auto* languages = new QActionGroup(this);
    languages->setExclusive(true);
    miLang1 = AddItem(viewMenu_, QStringLiteral("miLang1"), QStringLiteral("Language &1"), QKeySequence(),
                      QStringLiteral("Change to language 1"));
    miLang2 = AddItem(viewMenu_, QStringLiteral("miLang2"), QStringLiteral("Language &2"), QKeySequence(),
                      QStringLiteral("Change to language 2"));
    for (QAction* item : {miLang1, miLang2}) {
        item->setCheckable(true);
        languages->addAction(item);
    }
    miLang1->setChecked(true);
    connect(miLang1, &QAction::triggered, this, [this] { miLangClick(0); });
    connect(miLang2, &QAction::triggered, this, [this] { miLangClick(1); });
    viewMenu_->addSeparator();
    viewMenu_->addSeparator();
    miPopupHints = AddItem(viewMenu_, QStringLiteral("miPopupHints"), QStringLiteral("Popup hints"), QKeySequence(),
                           QString());
    miPopupHints->setCheckable(true);
    miPopupHints->setChecked(true);
    // triggered passes the new checked state. ReadHistoryAndHints, which runs after the menus are
    // built, replaces the initial check with the stored setting.
    connect(miPopupHints, &QAction::triggered, this, [this](bool checked) { SetPopupHints(checked); });
    viewMenu_->addSeparator();
    miAdjust = AddItem(viewMenu_, QStringLiteral("miAdjust"), QStringLiteral("&Adjust Window"),
                       QKeySequence(Qt::CTRL | Qt::Key_A), QStringLiteral("Fit the window to the modules"));
    // miAdjustClick gets true for a fit asked for from the menu.
    connect(miAdjust, &QAction::triggered, this, [this] { miAdjustClick(true); });
    miMinimize = AddItem(viewMenu_, QStringLiteral("miMinimize"), QStringLiteral("Minimize Window"),
                         QKeySequence(Qt::CTRL | Qt::Key_M), QString());
    miMinimize->setCheckable(true);
    connect(miMinimize, &QAction::triggered, this, &TMainWindow::miMinimizeClick);
    // Reached by its key (Ctrl+Alt+S, taken by FormKeyDown) only.
    miSlim = AddItem(viewMenu_, QStringLiteral("miSlim"), QStringLiteral("&Slim fit"),
                     QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), QStringLiteral("Slim fit the window"));
    // Disabled, the action's own shortcut never fires and no triggered handler is connected; the
    // shortcut only shows the key, and FormKeyDown calls miSlimClick itself.
    miSlim->setVisible(false);
    miSlim->setEnabled(false);
    viewMenu_->addSeparator();
    miReset = AddItem(viewMenu_, QStringLiteral("miReset"), QStringLiteral("&Reset All Errors"),
                      QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("Remove all injected errors on the modules"));
    connect(miReset, &QAction::triggered, this, &TMainWindow::miResetClick);
}

void TMainWindow::CreateHelpMenu()
{
    helpMenu_ = AddMenu(menuBar(), QStringLiteral("&Help"), QStringLiteral("Help"), QStringLiteral("miHelp"));
    // F1 with no modifier opens the manual.
    miContents = AddItem(helpMenu_, QStringLiteral("miContents"), QStringLiteral("&Contents"), QKeySequence(Qt::Key_F1),
                         QStringLiteral("Launch the manual"));
    connect(miContents, &QAction::triggered, this, &TMainWindow::miContentsClick);
    helpMenu_->addSeparator();
    miAbout = AddItem(helpMenu_, QStringLiteral("miAbout"), QStringLiteral("&About..."), QKeySequence(),
                      QStringLiteral("About VEXAsimulate"));
    connect(miAbout, &QAction::triggered, this, &TMainWindow::miAboutClick);
}

void TMainWindow::miContentsClick() { OpenManual(); }

// The About box is modal: exec blocks until it closes, and the stack object goes away on return.
void TMainWindow::miAboutClick()
{
    TAboutBox about(this, title_, VersionLine(), QString::fromLatin1(SimulatorPurpose));
    about.exec();
}

} // namespace vexa::sim
