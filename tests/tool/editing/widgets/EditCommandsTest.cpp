// The channel and module editing commands from the main window's menus, keys
// and the cells' popup: Ctrl+C and Ctrl+V across cells with no menu opened
// (line edits keep their keys), the popup's items by the cell's state, adding
// and removing modules, the window ring, Ctrl+X with a pending edit in the
// channel editor, the Edit menu opened by Alt+E, an editor whose pending
// edit fails its checks, and the measured views after channels moved or went.

#include "ToolTestEnvironment.h"

#include "../../../desktop/MessageBoxDriver.h"
#include "editors/ChannelDlg.h"
#include "editors/CommonPropPage.h"
#include "editors/ModuleDialog.h"
#include "editors/NavigatorForm.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelClipboard.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/controls/ChannelControl.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/measuring/Multimeter.h"
#include "tool/pages/ChannelDrop.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/pages/SystemOverview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace vexa;
using namespace vexa::test;

namespace {

// The five modules of the document written in initTestCase: two modules of the same type numbered
// 0 and 1 give moves a target of the same type.
constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
constexpr TModuleId Gja2A = MakeModuleId(mtGJA2, 0);
constexpr TModuleId Gja2B = MakeModuleId(mtGJA2, 1);
constexpr TModuleId GjeId = MakeModuleId(mtGJE, 2);
constexpr TModuleId Gjf2Id = MakeModuleId(mtGJF2, 0);
// Speed and EmptyFp are cells of the same kind on the HVQ page. Number 0 is declared in the file;
// number 5 is never declared, so it serves as the empty paste and drop target.
const TChannelId Speed = MakeChannelId(ctFP, mtHVQ, 0, 0);
const TChannelId EmptyFp = MakeChannelId(ctFP, mtHVQ, 0, 5);
const TChannelId Lamp = MakeChannelId(ctELD, mtGJF2, 0, 0);
// Rate (number 1) and Flow (number 0) are the only declared cells of their kind on GJA2 module 0,
// so Ctrl+Right and Ctrl+Left cycle between just these two.
const TChannelId Rate = MakeChannelId(ctFIN, mtGJA2, 0, 1);
const TChannelId Flow = MakeChannelId(ctFIN, mtGJA2, 0, 0);

// Builds a channel of the id's kind at that id, with both names equal. Used on the saved file and
// also, later, on the live document of an open window.
void Add(TApplInfo& appl, TChannelId id, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(ChannelIdKind(id));
    channel->SetId(id);
    channel->Name1 = name;
    channel->Name2 = name;
    appl.AddChannel(std::move(channel));
}

// Runs once the next modal dialog is up (from inside its own event loop).
template <typename Dialog>
void OnNextDialog(std::function<void(Dialog&)> act)
{
    // act is captured by value because the timer fires after OnNextDialog has returned. A failed
    // QVERIFY only leaves this lambda, so act is skipped and the caller's later checks fail.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(*dialog);
    });
}

// Collects the combo box texts in list order, so a comparison checks both the entries and their
// order.
QStringList Entries(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

} // namespace

// Each test gets a new main window with Editing.idt reopened and the channel clipboard emptied.
// Helpers select cells, wait on focus and activation, and drive the channel editor.
class EditCommandsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<ScriptedInteraction> user_;
    std::unique_ptr<TMainWindow> window_;

    TApplInfo& Appl() { return window_->ApplInfo(); }
    // Returns null when no action carries that object name.
    QAction* Action(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }
    // Returns null when the module has no page, for example after it is removed, or when the page
    // has no cell for that kind and number.
    TChannelControl* CellOf(TChannelId id)
    {
        TModuleTabSheet* page = window_->ModulePages().PageOf(ChannelIdModuleId(id));
        return page ? page->Cell(ChannelIdKind(id), ChannelIdNumber(id)) : nullptr;
    }
    // Waits until the cell is both current and focused, because key clicks in the tests go to the
    // focused cell and commands act on the current channel.
    void Select(TChannelId id)
    {
        window_->SelectChannel(id);
        QTRY_COMPARE(window_->CurrentChannelId(), id);
        QTRY_VERIFY(CellOf(id) && CellOf(id)->hasFocus());
    }
    // A failing QVERIFY returns only from this helper; the caller goes on and fails at its next
    // check.
    void ActivateMainWindow()
    {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    // The editor shows the channel with text typed behind its name and not
    // applied; the main window is active again. Returns the name as stored.
    QString TypeIntoTheEditorsName(TChannelId id, const QString& typed)
    {
        Select(id);
        window_->ShowChannelEditor();
        TChannelDlg* editor = window_->ChannelDlg();
        [&] { QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(editor)); }();
        // The kind's own page holds the name where the kind has one.
        QLineEdit* name = nullptr;
        // Picks the name box by object name and visibility. edName1 on the common page matches the
        // pattern, and when several match, the last visible one wins.
        for (QLineEdit* edit : editor->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^ed[A-Z0-9]*Name1$"))))
            if (edit->isVisible())
                name = edit;
        [&] { QVERIFY(name); }();
        const QString stored = QString::fromStdString(Appl().FindChannel(id)->Name1);
        [&] { QCOMPARE(name->text(), stored); }();
        name->setFocus();
        [&] { QTRY_VERIFY(name->hasFocus()); }();
        // end(false) puts the cursor after the text without selecting it, so the typed text is
        // appended; for example, "Rate" plus " up" becomes "Rate up".
        name->end(false);
        QTest::keyClicks(name, typed);
        // An enabled Apply shows that the typed name is pending in the editor and not yet stored
        // in the document.
        [&] { QVERIFY(editor->btnApply()->isEnabled()); }();
        ActivateMainWindow();
        // With the main window active again the counter reads 0. In the tests below it reads 1 for
        // the editor, 2 for the navigator and 3 for the multimeter.
        [&] { QTRY_COMPARE(window_->ActiveToolWindow, 0); }();
        return stored;
    }
    QStringList PageCaptions()
    {
        QStringList captions;
        for (int i = 0; i < window_->PageControl()->count(); ++i)
            captions << window_->PageControl()->tabText(i);
        return captions;
    }
    // Every channel the graph's slots hold is one of the application's.
    bool GraphSlotsLive()
    {
        for (const TChannel* channel : window_->GraphLog().Channels)
            if (channel && std::none_of(Appl().Channels().begin(), Appl().Channels().end(),
                                        [channel](const auto& own) { return own.get() == channel; }))
                return false;
        return true;
    }

private slots:
    // The file is written once for all tests; each init reopens it, so every test starts from the
    // same saved document.
    void initTestCase()
    {
        TApplInfo appl;
        for (TModuleId id : {HvqId, Gja2A, Gja2B, GjeId, Gjf2Id})
            appl.AddModule(id);
        Add(appl, Speed, "Speed");
        Add(appl, Lamp, "Lamp");
        Add(appl, Rate, "Rate");
        Add(appl, Flow, "Flow");
        path_ = dir_.filePath(QStringLiteral("Editing.idt"));
        appl.SaveToFile(path_.toStdString());
    }
    void init()
    {
        PrepareOfflineFirstStart();
        // ChannelClipboard is global and outlives the window. It is reset in init and in cleanup
        // so that a channel copied by one test never enables Paste in the next.
        ChannelClipboard.reset();
        user_ = InstallScriptedInteraction();
        window_ = std::make_unique<TMainWindow>();
        window_->resize(900, 700);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->OpenFile(path_);
        ActivateMainWindow();
    }
    void cleanup()
    {
        window_.reset();
        RemoveScriptedInteraction(user_);
        ChannelClipboard.reset();
    }

    void ctrlCThenCtrlVOnAnotherCellWithNoMenuOpened()
    {
        Select(Speed);
        // Copying stores a new channel whose names are prefixed, so "Speed" becomes "Copy of
        // Speed". The original cell keeps its channel.
        QTest::keyClick(CellOf(Speed), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(ChannelClipboard);
        QCOMPARE(ChannelClipboard->Name1, std::string("Copy of Speed"));
        Select(EmptyFp);
        // Paste is already enabled before the key is pressed, because the target cell is empty and
        // the clipboard holds its kind.
        QVERIFY(Action("miPaste")->isEnabled());
        QTest::keyClick(CellOf(EmptyFp), Qt::Key_V, Qt::ControlModifier);
        const TChannel* pasted = Appl().FindChannel(EmptyFp);
        QVERIFY(pasted);
        QCOMPARE(pasted->Name1, std::string("Copy of Speed"));
        QVERIFY(CellOf(EmptyFp)->Declared());
        QCOMPARE(CellOf(EmptyFp)->ChannelName(), QStringLiteral("Copy of Speed"));
        // The paste marks the document as changed.
        QVERIFY(!Appl().Saved);
        // The clipboard channel stays for another paste.
        QVERIFY(ChannelClipboard);

        // A line edit keeps the same keys for its text.
        auto* edit = new QLineEdit(window_.get());
        edit->setGeometry(5, 5, 100, 20);
        edit->show();
        edit->setText(QStringLiteral("typed"));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        // The line edit's Ctrl+C fills the system clipboard while ChannelClipboard keeps the
        // copied channel, checked below: the two clipboards never affect each other.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("typed"));
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QString());
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("typed"));
        QCOMPARE(ChannelClipboard->Name1, std::string("Copy of Speed"));
        QVERIFY(Appl().FindChannel(EmptyFp));
        QVERIFY(user_->shown.empty());
    }

    void popupItemsFollowTheCellsState()
    {
        Select(Rate);
        // The cell's popup is the window's block popup. Calling pmBlockPopup sets the items'
        // states as the popup does for the current channel.
        QCOMPARE(CellOf(Rate)->PopupMenu(), window_->BlockPopupMenu());
        window_->pmBlockPopup();
        const auto enabled = [this](const char* name) { return Action(name)->isEnabled(); };
        for (const char* name : {"pmiEditChannel", "pmiSelChannel", "pmiDelChannel", "pmiCutChannel", "pmiCopyChannel"})
            QVERIFY2(enabled(name), name);
        QVERIFY(!enabled("pmiAddChannel"));
        QVERIFY(!enabled("pmiPasteChannel"));
        QVERIFY(!Action("pmiSelChannel")->isChecked());
        // The move submenu lists the other modules with room for a frequency input.
        auto* move = window_->findChild<QMenu*>(QStringLiteral("pmiMoveChannel"));
        QVERIFY(move->isEnabled());
        // Rate's own module is not offered. The two entries carry module ids as data, in the order
        // GJA2 module 1, then the GJF2 module.
        QCOMPARE(move->actions().size(), 2);
        QCOMPARE(move->actions()[0]->data().toInt(), int(Gja2B));
        QCOMPARE(move->actions()[1]->data().toInt(), int(Gjf2Id));

        // An empty cell offers only adding, and pasting once the clipboard holds its kind.
        window_->miCopyClick();
        // Number 0 on GJA2 module 1 is not declared in the file, so this cell is empty.
        const TChannelId empty = MakeChannelId(ctFIN, mtGJA2, 1, 0);
        Select(empty);
        window_->pmBlockPopup();
        QVERIFY(enabled("pmiAddChannel"));
        QVERIFY(enabled("pmiPasteChannel"));
        for (const char* name : {"pmiEditChannel", "pmiSelChannel", "pmiDelChannel", "pmiCutChannel", "pmiCopyChannel"})
            QVERIFY2(!enabled(name), name);
        QVERIFY(!move->isEnabled());

        // Ins adds a channel named by its tag.
        QTest::keyClick(CellOf(empty), Qt::Key_Insert);
        const TChannel* added = Appl().FindChannel(empty);
        QVERIFY(added);
        QCOMPARE(added->Name1, added->GetTag());
        QVERIFY(CellOf(empty)->Declared());
        QCOMPARE(CellOf(empty)->ChannelName(), QString::fromStdString(added->GetDisplayName()));
    }

    void ctrlRightAndLeftStepThroughTheDeclaredCells()
    {
        Select(Flow);
        QTest::keyClick(CellOf(Flow), Qt::Key_Right, Qt::ControlModifier);
        QTRY_COMPARE(window_->CurrentChannelId(), Rate);
        // Past the last declared cell it starts again at the first.
        QTest::keyClick(CellOf(Rate), Qt::Key_Right, Qt::ControlModifier);
        QTRY_COMPARE(window_->CurrentChannelId(), Flow);
        QTest::keyClick(CellOf(Flow), Qt::Key_Left, Qt::ControlModifier);
        QTRY_COMPARE(window_->CurrentChannelId(), Rate);
    }

    void theEditMenuOffersTheCellsCommandsHoweverItOpens_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Alt+E") << true;
        QTest::newRow("click") << false;
    }

    // A channel cell selected on a module page: the Edit menu offers Cut,
    // Copy, Delete and "Move channel to" while it is open, opened by its key
    // as by a click; closed again, the cell is still the current one.
    void theEditMenuOffersTheCellsCommandsHoweverItOpens()
    {
        QFETCH(bool, byKey);
        Select(Rate);
        auto* editMenu = window_->findChild<QMenu*>(QStringLiteral("EditMenu"));
        auto* move = window_->findChild<QMenu*>(QStringLiteral("miMoveChannel"));
        QMenuBar* bar = window_->menuBar();
        // The menu is opened either by Alt+E on the window or by a click at the centre of the Edit
        // entry in the menu bar.
        if (byKey)
            QTest::keyClick(window_.get(), Qt::Key_E, Qt::AltModifier);
        else
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(editMenu->menuAction()).center());
        QTRY_VERIFY(editMenu->isVisible());
        for (const char* name : {"miCut", "miCopy", "miDelete"})
            QVERIFY2(Action(name)->isEnabled(), name);
        QVERIFY(move->isEnabled());
        QCOMPARE(move->actions().size(), 2);
        QCOMPARE(window_->CurrentChannelId(), Rate);

        // Esc closes the menu, and once more leaves the menu bar.
        QTest::keyClick(editMenu, Qt::Key_Escape);
        QTRY_VERIFY(!editMenu->isVisible());
        // A second Esc is sent only when the menu bar kept the focus, because on some platforms
        // one Esc leaves the bar.
        if (bar->hasFocus())
            QTest::keyClick(bar, Qt::Key_Escape);
        // The focus returns to the cell, and the commands stay enabled for it.
        QTRY_VERIFY(CellOf(Rate)->hasFocus());
        QCOMPARE(window_->CurrentChannelId(), Rate);
        QVERIFY(Action("miCut")->isEnabled());
        QVERIFY(user_->shown.empty());
    }

    void moveFromTheEditMenuKeepsTheNumber()
    {
        Select(Rate);
        window_->EditMenuClick();
        auto* move = window_->findChild<QMenu*>(QStringLiteral("miMoveChannel"));
        QVERIFY(move->isEnabled());
        QCOMPARE(move->actions().size(), 2);
        // The single scripted answer is taken by the move confirmation. The question text names
        // both modules.
        user_->answers = {mrYes};
        // Entry 0 is GJA2 module 1. The move keeps the number, so Rate's id with module 0, number
        // 1 becomes module 1, number 1, and the old cell is left empty.
        move->actions()[0]->trigger();
        QCOMPARE(user_->shown.back().text,
                 std::string("Do you want to move channel \"Rate\" from module \"GJA2-A0\" to module \"GJA2-A1\"?"));
        QVERIFY(!Appl().FindChannel(Rate));
        QVERIFY(Appl().FindChannel(MakeChannelId(ctFIN, mtGJA2, 1, 1)));
        QVERIFY(!CellOf(Rate)->Declared());
    }

    void addModuleKeepsPagesInModuleIdOrder()
    {
        // A new empty document shows two pages and has no modules. The first module added must
        // therefore be a master.
        window_->miNewClick();
        QCOMPARE(window_->PageControl()->count(), 2);
        // The first module's dialog offers only master types, and the index box is disabled.
        OnNextDialog<TModuleDialog>([](TModuleDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Add master module"));
            QCOMPARE(Entries(dialog.cbType),
                     (QStringList{QStringLiteral("VEXA HVQ"), QStringLiteral("VEXA WYK8"), QStringLiteral("VEXA WYK2")}));
            QVERIFY(!dialog.cbIndex->isEnabled());
            dialog.btnOk->click();
        });
        Action("miAddModule")->trigger();
        QVERIFY(Appl().FindModule(HvqId));
        QCOMPARE(window_->Overview()->PanelCount(), 1);
        QCOMPARE(window_->PageControl()->count(), 3);
        // Adding the master adds its page and one panel on the overview, while the overview page
        // stays current.
        QCOMPARE(window_->PageControl()->currentWidget(), window_->OverviewPage());
        QVERIFY(!Appl().Saved);

        // A GJE at address 1, shown, then a GJA at address 0: it goes before it.
        OnNextDialog<TModuleDialog>([](TModuleDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Add module"));
            dialog.cbType->setCurrentIndex(dialog.cbType->findText(QStringLiteral("VEXA GJE")));
            QCOMPARE(Entries(dialog.cbIndex), (QStringList{"0", "1", "2", "3"}));
            dialog.cbIndex->setCurrentIndex(1);
            dialog.btnOk->click();
        });
        Action("miAddModule")->trigger();
        TModuleTabSheet* gje = window_->ModulePages().PageOf(MakeModuleId(mtGJE, 1));
        QVERIFY(gje);
        QVERIFY(window_->SelectPage(window_->PageControl()->indexOf(gje)));
        OnNextDialog<TModuleDialog>([](TModuleDialog& dialog) {
            QCOMPARE(dialog.cbType->currentText(), QStringLiteral("VEXA GJA"));
            dialog.btnOk->click();
        });
        Action("miAddModule")->trigger();
        QCOMPARE(window_->PageControl()->currentWidget(), static_cast<QWidget*>(gje));
        // With five pages, the GJA added last sits at index 3 and the GJE moves to 4, so pages
        // stay in module id order whatever order the modules were added in. The current page stays
        // the GJE page.
        QCOMPARE(window_->ModulePages().PageOf(MakeModuleId(mtGJA, 0)),
                 window_->PageControl()->widget(3));
        QCOMPARE(window_->PageControl()->indexOf(gje), 4);
        QCOMPARE(window_->Overview()->PanelCount(), 3);

        // Cancel adds nothing.
        OnNextDialog<TModuleDialog>([](TModuleDialog& dialog) { dialog.btnCancel->click(); });
        Action("miAddModule")->trigger();
        QCOMPARE(Appl().GetModuleCount(), size_t(3));
    }

    void shiftDelOnAModulePageRunsTheRemoval()
    {
        // Disabled on the page shown after opening the file; it turns on only once a module page
        // is current.
        QVERIFY(!Action("miRemModule")->isEnabled());
        TModuleTabSheet* page = window_->ModulePages().PageOf(GjeId);
        QVERIFY(window_->SelectPage(window_->PageControl()->indexOf(page)));
        QVERIFY(Action("miRemModule")->isEnabled());
        user_->answers = {mrYes};
        // Shift+Del goes to the window, not to a cell. It asks one confirmation, which the
        // scripted Yes answers, then removes the module and its page and shows the overview page.
        QTest::keyClick(window_.get(), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(user_->shown.size(), size_t(1));
        QCOMPARE(user_->shown[0].kind, mkConfirmation);
        QVERIFY(!Appl().FindModule(GjeId));
        QVERIFY(!window_->ModulePages().PageOf(GjeId));
        QCOMPARE(window_->PageControl()->currentWidget(), window_->OverviewPage());
        // A module with channels is refused as from the overview.
        window_->SelectPage(window_->PageControl()->indexOf(window_->ModulePages().PageOf(Gja2A)));
        window_->miRemModuleClick();
        QCOMPARE(user_->shown.back().text,
                 std::string("All channels on this module must be removed before you can remove the module itself."));
        QVERIFY(Appl().FindModule(Gja2A));
    }

    void f11GoesRoundTheVisibleWindows()
    {
        QWidget* navigator = window_->Navigator();
        QWidget* main = window_.get();
        navigator->show();
        ActivateMainWindow();
        QTRY_COMPARE(QApplication::activeWindow(), main);
        // With only the navigator shown, F11 goes there and F11 again back.
        QTest::keyClick(main, Qt::Key_F11);
        QTRY_COMPARE(QApplication::activeWindow(), navigator);
        // With the navigator active the counter reads 2.
        QTRY_COMPARE(window_->ActiveToolWindow, 2);
        QTest::keyClick(navigator, Qt::Key_F11);
        QTRY_COMPARE(QApplication::activeWindow(), main);
        QTRY_COMPARE(window_->ActiveToolWindow, 0);
        // F12 goes the other way round: past the hidden multimeter to the navigator.
        QTest::keyClick(main, Qt::Key_F12);
        QTRY_COMPARE(QApplication::activeWindow(), navigator);
        // Shown, the multimeter comes next and counts as the window activated last.
        QWidget* meter = window_->MeasureForm();
        meter->show();
        // The navigator is activated after the multimeter is shown, so F11 from the navigator
        // reaches the multimeter next.
        navigator->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), navigator);
        QTest::keyClick(navigator, Qt::Key_F11);
        QTRY_COMPARE(QApplication::activeWindow(), meter);
        QTRY_COMPARE(window_->ActiveToolWindow, 3);
        // The View menu's captions follow the windows shown.
        window_->findChild<QMenu*>(QStringLiteral("ViewMenu"))->aboutToShow();
        QCOMPARE(Action("miMultimeter")->text(), QStringLiteral("Hide &multimeter"));
        QCOMPARE(Action("miNavigator")->text(), QStringLiteral("Hide &navigator"));
        QVERIFY(Action("miNextWindow")->isEnabled());
    }

    void withTheEditorActivatedLastTheEditCommandsActOnItsTextBox()
    {
        Select(Lamp);
        window_->ShowChannelEditor();
        TChannelDlg* editor = window_->ChannelDlg();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(editor));
        // With the editor activated last, the counter reads 1. The Edit menu's items then act on
        // the editor's focused text box.
        QTRY_COMPARE(window_->ActiveToolWindow, 1);
        QLineEdit* name = editor->CommonPage()->edName1;
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        name->selectAll();
        window_->EditMenuClick();
        for (const char* item : {"miCut", "miCopy", "miDelete"})
            QVERIFY2(Action(item)->isEnabled(), item);
        Action("miCopy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Lamp"));
        // Copy took the selected text to the system clipboard; no channel was copied.
        QVERIFY(!ChannelClipboard);
        Action("miDelete")->trigger();
        QCOMPARE(name->text(), QString());
        window_->EditMenuClick();
        // Undo reverts the text box's own edit and never touches the document's channels.
        QVERIFY(Action("miUndo")->isEnabled());
        Action("miUndo")->trigger();
        QCOMPARE(name->text(), QStringLiteral("Lamp"));
        // Never on channels.
        QVERIFY(Appl().FindChannel(Lamp));
        QVERIFY(user_->shown.empty());
    }

    void ctrlXAsksAboutTheEditorsPendingEdit_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("pastedName");
        QTest::newRow("Yes: the typed name") << int(mrYes) << QStringLiteral("Lamp left");
        QTest::newRow("No: as stored") << int(mrNo) << QStringLiteral("Lamp");
    }

    // The editor shows the channel with a name typed and not applied; Ctrl+X
    // in the main window asks first, as Copy does, and cuts the channel as
    // answered; Ctrl+V on the emptied cell brings that channel back.
    void ctrlXAsksAboutTheEditorsPendingEdit()
    {
        QFETCH(int, answer);
        QFETCH(QString, pastedName);
        Select(Lamp);
        window_->ShowChannelEditor();
        TChannelDlg* editor = window_->ChannelDlg();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(editor));
        QLineEdit* name = editor->CommonPage()->edName1;
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        name->end(false);
        QTest::keyClicks(name, QStringLiteral(" left"));
        QCOMPARE(name->text(), QStringLiteral("Lamp left"));
        QVERIFY(editor->btnApply()->isEnabled());

        ActivateMainWindow();
        QTRY_COMPARE(window_->ActiveToolWindow, 0);
        CellOf(Lamp)->setFocus();
        QTRY_VERIFY(CellOf(Lamp)->hasFocus());
        // The display name is read before the cut, since the channel is gone afterwards. The
        // question names the channel as stored, not as typed.
        const std::string storedName = Appl().FindChannel(Lamp)->GetDisplayName();
        // Only one answer is scripted: the question about the pending edit. The cut then goes on
        // without a second question, as the count of 1 shows.
        user_->answers = {answer};
        QTest::keyClick(window_.get(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(user_->shown.size(), size_t(1));
        // The channel as stored, named with its unit.
        QCOMPARE(user_->shown[0].text, "Do you want to apply your changes for channel \"" + storedName + "\"?");
        QVERIFY(!Appl().FindChannel(Lamp));
        QVERIFY(ChannelClipboard);
        // The clipboard holds "Lamp left" after Yes and "Lamp" after No.
        QCOMPARE(QString::fromStdString(ChannelClipboard->Name1), pastedName);
        QVERIFY(!CellOf(Lamp)->Declared());

        CellOf(Lamp)->setFocus();
        QTRY_VERIFY(CellOf(Lamp)->hasFocus());
        // Ctrl+V on the emptied, focused cell puts the clipboard channel back under Lamp's id,
        // again without any question.
        QTest::keyClick(window_.get(), Qt::Key_V, Qt::ControlModifier);
        const TChannel* pasted = Appl().FindChannel(Lamp);
        QVERIFY(pasted);
        QCOMPARE(QString::fromStdString(pasted->Name1), pastedName);
        QCOMPARE(user_->shown.size(), size_t(1));
    }

    void moveAsksAboutTheEditorsPendingEdit_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("takesTheEdit");
        QTest::newRow("Yes: the typed name") << int(mrYes) << true;
        QTest::newRow("No: as stored") << int(mrNo) << false;
    }

    // A channel moved to another module from the menu takes the editor's
    // pending edit as the user answers, never drops it without a word.
    void moveAsksAboutTheEditorsPendingEdit()
    {
        QFETCH(int, answer);
        QFETCH(bool, takesTheEdit);
        const QString stored = TypeIntoTheEditorsName(Rate, QStringLiteral(" up"));
        // Refreshes the edit commands as opening the menu would, before the move to GJA2 module 1
        // is called directly.
        window_->UpdateEditCommands();
        // The first answer is for the question about the pending edit and the second confirms the
        // move. The two questions come in that order.
        user_->answers = {answer, int(mrYes)};
        window_->miMoveChannelClick(Gja2B);
        QCOMPARE(user_->shown.size(), size_t(2));
        QVERIFY(user_->shown[0].text.starts_with("Do you want to apply your changes for channel \""));
        QVERIFY(user_->shown[1].text.starts_with("Do you want to move channel \""));
        const TChannel* moved = Appl().FindChannel(MakeChannelId(ctFIN, mtGJA2, 1, 1));
        QVERIFY(moved);
        QVERIFY(!Appl().FindChannel(Rate));
        // For example, a stored "Rate" with " up" typed becomes "Rate up" after Yes and stays
        // "Rate" after No. The channel is at number 1 on module 1 either way.
        QCOMPARE(QString::fromStdString(moved->Name1), takesTheEdit ? stored + QStringLiteral(" up") : stored);
    }

    // The same for a channel dragged to an empty cell of its page.
    void dropAsksAboutTheEditorsPendingEdit_data() { moveAsksAboutTheEditorsPendingEdit_data(); }
    void dropAsksAboutTheEditorsPendingEdit()
    {
        QFETCH(int, answer);
        QFETCH(bool, takesTheEdit);
        const QString stored = TypeIntoTheEditorsName(Speed, QStringLiteral(" up"));
        TChannelControl* source = CellOf(Speed);
        TChannelControl* target = CellOf(EmptyFp);
        QVERIFY(source && target && !target->Declared());
        source->SetDragCursor(1);
        user_->answers = {answer, int(mrYes)};
        // The drop is emitted directly on the empty target with the source cell. The first
        // question must be the one about the pending edit.
        emit target->OnDragDrop(target, source, 5, 5);
        QVERIFY(!user_->shown.empty());
        QVERIFY(user_->shown[0].text.starts_with("Do you want to apply your changes for channel \""));
        const TChannel* moved = Appl().FindChannel(EmptyFp);
        QVERIFY(moved);
        QVERIFY(!Appl().FindChannel(Speed));
        QCOMPARE(QString::fromStdString(moved->Name1), takesTheEdit ? stored + QStringLiteral(" up") : stored);
    }

    void aPendingEditThatFailsItsChecksBlocksSelectionCopyAndCut()
    {
        Select(Lamp);
        window_->ShowChannelEditor();
        // The value typed into edTimeOn is one the editor's checks refuse, and it stays pending
        // when the main window is activated.
        window_->ChannelDlg()->CommonPage()->edTimeOn->setText(QStringLiteral("500"));
        ActivateMainWindow();
        QString message;
        // Each capture covers one message box, so it is armed again before every command.
        testing::CaptureNextMessageBox(&message);
        window_->miCopyClick();
        QVERIFY(!message.isEmpty());
        QVERIFY(!ChannelClipboard);
        message.clear();
        testing::CaptureNextMessageBox(&message);
        window_->miCutClick();
        QVERIFY(!message.isEmpty());
        QVERIFY(!ChannelClipboard);
        QVERIFY(Appl().FindChannel(Lamp));
        message.clear();
        testing::CaptureNextMessageBox(&message);
        // Selecting another channel is refused with a message, and Lamp stays current. Copy and
        // Cut above stored nothing and removed nothing.
        QVERIFY(!window_->SelectChannel(Speed));
        QVERIFY(!message.isEmpty());
        QCOMPARE(window_->CurrentChannelId(), Lamp);
    }

    void loggedChannelsMovedSwappedAndCutLeaveOnlyLiveChannels()
    {
        // Two measured channels give the graph two slots once the views are refreshed. HasData is
        // set so that the cut later must ask about clearing the log.
        Appl().AddMeasuredChannel(Appl().FindChannel(Rate));
        Appl().AddMeasuredChannel(Appl().FindChannel(Speed));
        window_->MeasureForm()->show();
        window_->RefreshViews();
        TGraphInfo& graph = window_->GraphLog();
        QCOMPARE(graph.ChannelCount, 2);
        const auto slotOf = [&graph](const TChannel* channel) {
            return int(std::find(graph.Channels.begin(), graph.Channels.end(), channel) - graph.Channels.begin());
        };
        const int rateSlot = slotOf(Appl().FindChannel(Rate));
        QVERIFY(rateSlot < 2);
        graph.HasData = true;

        // Moved from the menu: the new channel object keeps the slot.
        Select(Rate);
        window_->UpdateEditCommands();
        user_->answers = {mrYes};
        window_->miMoveChannelClick(Gja2B);
        const TChannelId moved = MakeChannelId(ctFIN, mtGJA2, 1, 1);
        QVERIFY(Appl().FindChannel(moved));
        QCOMPARE(slotOf(Appl().FindChannel(moved)), rateSlot);
        QVERIFY(GraphSlotsLive());
        for (int row = 0; row < window_->MeasureForm()->RowCount(); ++row)
            QVERIFY(Appl().FindChannel(window_->MeasureForm()->Row(row)->Channel()->GetId()) ==
                    window_->MeasureForm()->Row(row)->Channel());

        // Swapped by a drop on its page.
        Add(Appl(), MakeChannelId(ctFIN, mtGJA2, 1, 0), "Other");
        user_->answers = {mrYes};
        QVERIFY(DropChannel(Appl(), moved, MakeChannelId(ctFIN, mtGJA2, 1, 0), false).Changed);
        // DropChannel works on the document alone; ChannelAdded with no channel then lets the
        // window catch up before the slots are checked.
        window_->ChannelAdded(nullptr);
        QCOMPARE(slotOf(Appl().FindChannel(MakeChannelId(ctFIN, mtGJA2, 1, 0))), rateSlot);
        QVERIFY(GraphSlotsLive());

        // Cut: the log question, then the log is cleared and the slots refilled.
        Select(MakeChannelId(ctFIN, mtGJA2, 1, 0));
        user_->answers = {mrYes};
        // With data in the log, the cut asks to clear it. After Yes the log is cleared, and the
        // slots are refilled from the one measured channel left, so both counts drop from 2 to 1.
        window_->miCutClick();
        QCOMPARE(user_->shown.back().text,
                 std::string("The log will be cleared. This cannot be undone. Do you want to continue?"));
        QVERIFY(!Appl().FindChannel(MakeChannelId(ctFIN, mtGJA2, 1, 0)));
        QVERIFY(!graph.HasData);
        QVERIFY(GraphSlotsLive());
        QCOMPARE(graph.ChannelCount, 1);
        QCOMPARE(window_->MeasureForm()->RowCount(), 1);
    }
};

VEXA_TOOL_TEST_MAIN(EditCommandsTest)
#include "EditCommandsTest.moc"
