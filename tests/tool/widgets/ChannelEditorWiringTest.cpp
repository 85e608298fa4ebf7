// The channel editor reached through the main window: double click on a cell,
// Enter, the View menu's channel-info command (Ctrl+1) and its toolbar
// button; a pending edit that fails its checks keeps the selection; edits are
// settled before a save; a new document leaves the editor without a channel.

#include "ToolTestEnvironment.h"

#include "../../desktop/MessageBoxDriver.h"
#include "editors/ChannelDlg.h"
#include "editors/CommonPropPage.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/controls/ChannelControl.h"
#include "tool/documents/DocumentController.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/ToolMessages.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

// HVB module 0 carries four channels: Door and Key are DIN 0 and 1, Engine is JDGN 0 and Oil is
// JLIC 0.
constexpr TModuleId HvbId = MakeModuleId(mtHVB, 0);
const TChannelId Door = MakeChannelId(ctDIN, mtHVB, 0, 0);
const TChannelId Key = MakeChannelId(ctDIN, mtHVB, 0, 1);
const TChannelId Engine = MakeChannelId(ctJDGN, mtHVB, 0, 0);
const TChannelId Oil = MakeChannelId(ctJLIC, mtHVB, 0, 0);

// The channel is placed through ModuleType and Number rather than SetId, and both names get the
// same text.
void Add(TApplInfo& appl, uint8_t kind, uint8_t number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = mtHVB;
    channel->Number = number;
    channel->Name1 = name;
    channel->Name2 = name;
    appl.AddChannel(std::move(channel));
}

// The name box is hit 3 pixels right of its left edge and 5 pixels down, so the press lands on the
// name and not on another part of the cell.
QPoint NameAt(TChannelControl* cell) { return QPoint(cell->Layout().NameBox().Left + 3, 5); }

// The box comes up while the cell handles the mouse press: the driver is armed
// by a timer that fires inside the box's own event loop.
void CaptureBoxShownWhileHandlingAnEvent(QString* text)
{
    // testing::CaptureNextMessageBox must run once the box's event loop is spinning. The 20 ms
    // timer fires inside that loop, because the mouse event that raises the box has not returned
    // yet.
    QTimer::singleShot(20, [text] { testing::CaptureNextMessageBox(text); });
}

// The release carries no button held and the other events carry the left button. sendEvent
// delivers synchronously, so the cell has handled the event when SendMouse returns.
void SendMouse(TChannelControl* cell, QEvent::Type type)
{
    const QPoint at = NameAt(cell);
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(cell->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &event);
}

// Press, release, the second press as a double click, release.
void DoubleClickName(TChannelControl* cell)
{
    SendMouse(cell, QEvent::MouseButtonPress);
    SendMouse(cell, QEvent::MouseButtonRelease);
    SendMouse(cell, QEvent::MouseButtonDblClick);
    SendMouse(cell, QEvent::MouseButtonRelease);
}

} // namespace

class ChannelEditorWiringTest : public QObject {
    Q_OBJECT

private:
    // The temporary folder lives as long as the test object, so path_ stays valid across all
    // tests; the file is written once in initTestCase.
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<ScriptedInteraction> user_;
    // A fresh main window is built in init and destroyed in cleanup, so no editor state carries
    // over between tests.
    std::unique_ptr<TMainWindow> window_;

    TChannelDlg& Editor() { return *window_->ChannelDlg(); }
    TCommonPropPage& Page() { return *Editor().CommonPage(); }
    // The cell of the channel in the view shown (null when the view does not show it).
    TChannelControl* CellOf(TChannelId id)
    {
        // The cell is looked up by channel kind and number on the HVB sheet. It is null when the
        // view does not show that channel.
        TModuleTabSheet* page = window_->ModulePages().PageOf(HvbId);
        return page->Cell(ChannelIdKind(id), ChannelIdNumber(id));
    }
    // The focus and keyboard checks need the main window active, not only exposed.
    void ActivateMainWindow()
    {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    // Actions are found by object name, such as "miChanDlg" or "sbChannel".
    QAction* Action(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }

private slots:
    // The document is written once for all tests; editsAreSettledBeforeSaving restores Door's name
    // after it saves.
    void initTestCase()
    {
        TApplInfo appl;
        appl.AddModule(HvbId);
        Add(appl, ctDIN, 0, "Door");
        Add(appl, ctDIN, 1, "Key");
        Add(appl, ctJDGN, 0, "Engine");
        Add(appl, ctJLIC, 0, "Oil");
        path_ = dir_.filePath(QStringLiteral("Editor.idt"));
        appl.SaveToFile(path_.toStdString());
    }
    // Each test starts with the document open, Door selected and the main window active.
    void init()
    {
        PrepareOfflineFirstStart();
        user_ = InstallScriptedInteraction();
        window_ = std::make_unique<TMainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->OpenFile(path_);
        QVERIFY(window_->SelectChannel(Door));
        ActivateMainWindow();
    }
    void cleanup()
    {
        // The window goes before the scripted interaction, so any box it raises while closing
        // still meets the script.
        window_.reset();
        RemoveScriptedInteraction(user_);
    }

    void doubleClickOnACellOpensItsChannel()
    {
        DoubleClickName(CellOf(Key));
        QVERIFY(Editor().isVisible());
        QCOMPARE(window_->CurrentChannelId(), Key);
        QCOMPARE(Editor().CurrentChannelId(), Key);
        QCOMPARE(Page().edName1->text(), QString("Key"));
        // The toolbar button's tooltip follows the editor's visibility.
        QCOMPARE(Action("sbChannel")->toolTip(), QString("Hide channel info"));
    }

    void channelInfoCommandToggles()
    {
        QAction* command = Action("miChanDlg");
        QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
        QVERIFY(window_->ToolBar()->actions().contains(Action("sbChannel")));
        QCOMPARE(Action("sbChannel")->toolTip(), QString("Show channel info"));
        command->trigger();
        QVERIFY(Editor().isVisible());
        QCOMPARE(Editor().CurrentChannelId(), Door);
        QCOMPARE(command->text(), QString("Hide &channel info"));
        command->trigger();
        QVERIFY(!Editor().isVisible());
        QCOMPARE(command->text(), QString("Show &channel info"));
        // Hiding the editor also drops its channel.
        QCOMPARE(Editor().CurrentChannelId(), NoChannelId);
        // The toolbar button runs the same command.
        Action("sbChannel")->trigger();
        QVERIFY(Editor().isVisible());
    }

    void ctrlOneShowsAndHides()
    {
        QTest::keyClick(window_.get(), Qt::Key_1, Qt::ControlModifier);
        QVERIFY(Editor().isVisible());
        // Ctrl+1 sent to the editor itself hides it, so the shortcut works from either window.
        QTest::keyClick(&Editor(), Qt::Key_1, Qt::ControlModifier);
        QVERIFY(!Editor().isVisible());
    }

    void enterShowsTheEditor()
    {
        // After init the Door cell has the keyboard focus, so Enter reaches that cell.
        QCOMPARE(window_->focusWidget(), static_cast<QWidget*>(CellOf(Door)));
        QTest::keyClick(CellOf(Door), Qt::Key_Return);
        QVERIFY(Editor().isVisible());
        QCOMPARE(Editor().CurrentChannelId(), Door);
    }

    void anInvalidEditKeepsTheOldCell()
    {
        QVERIFY(window_->SelectChannel(Engine));
        window_->ShowChannelEditor();
        QCOMPARE(Editor().CurrentChannelId(), Engine);
        // The text "many" fails the editor's checks for the Engine channel. The box that refuses
        // it is captured while the click on Oil is being handled.
        Page().edTimeOn->setText(QStringLiteral("many"));
        ActivateMainWindow();
        TChannelControl* engine = CellOf(Engine);
        QCOMPARE(window_->focusWidget(), static_cast<QWidget*>(engine));
        TChannelControl* oil = CellOf(Oil);
        QString message;
        CaptureBoxShownWhileHandlingAnEvent(&message);
        SendMouse(oil, QEvent::MouseButtonPress);
        SendMouse(oil, QEvent::MouseButtonRelease);
        QTRY_COMPARE(message, QString("Suspect parameter number (SPN) is not valid."));
        // The wait lets any queued selection change run, so a late move to Oil would show in the
        // checks that follow.
        QTest::qWait(50);
        QCOMPARE(window_->CurrentChannelId(), Engine);
        QCOMPARE(window_->focusWidget(), static_cast<QWidget*>(engine));
        QCOMPARE(Editor().CurrentChannelId(), Engine);
        QCOMPARE(Page().edTimeOn->text(), QString("many"));

        // Going to a channel by message is refused the same way.
        testing::CaptureNextMessageBox(&message);
        message.clear();
        // A go-to-channel message carrying Key's id is refused the same way as the click.
        PostToolMessage(window_.get(), WM_GOTOCHANNEL, 0, Key);
        QTRY_VERIFY(!message.isEmpty());
        QCOMPARE(window_->CurrentChannelId(), Engine);

        // Mended, the selection moves.
        Page().edTimeOn->setText(QStringLiteral("190"));
        // With the value mended, leaving still asks whether to apply; No is the answer queued for
        // that question.
        user_->answers.push_back(mrNo);
        PostToolMessage(window_.get(), WM_GOTOCHANNEL, 0, Key);
        QTRY_COMPARE(window_->CurrentChannelId(), Key);
        QCOMPARE(Editor().CurrentChannelId(), Key);
    }

    // The apply question raised on the way to another channel: whatever the
    // answer, the channel asked for becomes current and the editor shows it,
    // also when the question's box took the activation and the main window
    // gets it back only afterwards (as under a window manager).
    void theChannelAskedForIsShownAfterTheQuestion_data()
    {
        // Each row is the way of moving to Key and the answer given to the apply question. Letter
        // mode uses Ctrl+Shift+B, navigator mode the go-to-channel message.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::newRow("click, Yes") << QStringLiteral("click") << int(mrYes);
        QTest::newRow("click, No") << QStringLiteral("click") << int(mrNo);
        QTest::newRow("Ctrl+Shift+letter") << QStringLiteral("letter") << int(mrNo);
        QTest::newRow("navigator") << QStringLiteral("navigator") << int(mrYes);
    }
    void theChannelAskedForIsShownAfterTheQuestion()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        window_->ShowChannelEditor();
        QCOMPARE(Editor().CurrentChannelId(), Door);
        Page().edName1->setText(QStringLiteral("Gate"));
        ActivateMainWindow();
        QCOMPARE(window_->focusWidget(), static_cast<QWidget*>(CellOf(Door)));
        // The box is a window of its own: it takes the activation while it is up.
        QWidget box;
        // While the question is up, a separate window takes the activation, as a real box would.
        user_->OnShown = [&box](const std::string&) {
            box.show();
            box.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&box));
        };
        user_->answers.push_back(answer);
        if (how == QLatin1String("click")) {
            SendMouse(CellOf(Key), QEvent::MouseButtonPress);
            SendMouse(CellOf(Key), QEvent::MouseButtonRelease);
        } else if (how == QLatin1String("letter")) {
            QTest::keyClick(window_.get(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            PostToolMessage(window_.get(), WM_GOTOCHANNEL, 0, Key);
        }
        // Exactly one question is asked whatever the route. The editor and the focus must follow
        // Key only after the main window is active again.
        QTRY_COMPARE(user_->shown.size(), size_t(1));
        box.hide();
        ActivateMainWindow();
        QTRY_COMPARE(Editor().CurrentChannelId(), Key);
        QCOMPARE(window_->CurrentChannelId(), Key);
        QCOMPARE(window_->focusWidget(), static_cast<QWidget*>(CellOf(Key)));
        QCOMPARE(Page().edName1->text(), QString("Key"));
        // Door keeps "Gate" only when the answer was Yes.
        QCOMPARE(window_->ApplInfo().FindChannel(Door)->Name1, std::string(answer == mrYes ? "Gate" : "Door"));
        // A click on the cell shown changes nothing and asks nothing.
        SendMouse(CellOf(Key), QEvent::MouseButtonPress);
        SendMouse(CellOf(Key), QEvent::MouseButtonRelease);
        QCOMPARE(Editor().CurrentChannelId(), Key);
        QCOMPARE(user_->shown.size(), size_t(1));
    }

    void closeAnsweredNoChangesNothing()
    {
        window_->ShowChannelEditor();
        Page().edName1->setText(QStringLiteral("Gate"));
        user_->answers.push_back(mrNo);
        Action("miChanDlg")->trigger();
        QVERIFY(!Editor().isVisible());
        // Closing with a pending edit asks once. No leaves the document unchanged, and Save stays
        // disabled.
        QCOMPARE(user_->shown.size(), size_t(1));
        // The edit is not collected yet: the question names the channel as it stands.
        QCOMPARE(user_->shown[0].text, "Do you want to apply your changes for channel \"" +
                                           window_->ApplInfo().FindChannel(Door)->GetDisplayName() + "\"?");
        QCOMPARE(window_->ApplInfo().FindChannel(Door)->Name1, std::string("Door"));
        QVERIFY(!window_->Documents().SaveButtonEnabled());
    }

    void applyOfEqualValuesMarksNothing()
    {
        window_->ShowChannelEditor();
        Page().edName1->setText(QStringLiteral("Gate"));
        // The name ends where it started. Apply is still enabled, but applying marks nothing:
        // Saved stays true and Save stays disabled.
        Page().edName1->setText(QStringLiteral("Door"));
        QVERIFY(Editor().btnApply()->isEnabled());
        Editor().btnApply()->click();
        QVERIFY(!Editor().btnApply()->isEnabled());
        QVERIFY(window_->ApplInfo().Saved);
        QVERIFY(!window_->Documents().SaveButtonEnabled());
    }

    void applyRenamesTheCellAndEnablesSave()
    {
        window_->ShowChannelEditor();
        Page().edName1->setText(QStringLiteral("Gate"));
        Editor().btnApply()->click();
        QVERIFY(window_->Documents().SaveButtonEnabled());
        QCOMPARE(CellOf(Door)->ChannelName(), QString("Gate"));
    }

    void editsAreSettledBeforeSaving()
    {
        window_->ShowChannelEditor();
        Page().edName1->setText(QStringLiteral("Gate"));
        // Save first asks about the pending edit; Yes applies it, so the file written already
        // carries "Gate".
        user_->answers.push_back(mrYes);
        Action("miSave")->trigger();
        QCOMPARE(user_->shown.size(), size_t(1));
        TApplInfo saved;
        saved.LoadFromFile(path_.toStdString(), false);
        QCOMPARE(saved.FindChannel(Door)->Name1, std::string("Gate"));
        QVERIFY(!window_->Documents().SaveButtonEnabled());
        // Back as it was, for the other tests.
        saved.FindChannel(Door)->Name1 = "Door";
        saved.SaveToFile(path_.toStdString());
    }

    void aNewDocumentLeavesTheEditorWithoutAChannel()
    {
        window_->ShowChannelEditor();
        QCOMPARE(Editor().CurrentChannelId(), Door);
        Action("miNew")->trigger();
        QCOMPARE(Editor().CurrentChannelId(), NoChannelId);
        QCOMPARE(Editor().windowTitle(), QString("No channel selected"));
    }

    void aMovedChannelIsShownWhereItIsNow()
    {
        window_->ShowChannelEditor();
        QCOMPARE(Editor().CurrentChannelId(), Door);
        ActivateMainWindow();
        // Dropping Door onto the DIN 5 cell moves it; Yes answers the move question. The editor
        // follows the channel to its new id and keeps its name in the title.
        TChannelControl* target = CellOf(MakeChannelId(ctDIN, mtHVB, 0, 5));
        user_->answers.push_back(mrYes);
        emit target->OnDragDrop(target, CellOf(Door), 5, 5);
        const TChannelId moved = MakeChannelId(ctDIN, mtHVB, 0, 5);
        QVERIFY(window_->ApplInfo().FindChannel(moved));
        QCOMPARE(Editor().CurrentChannelId(), moved);
        QVERIFY(Editor().windowTitle().startsWith(QStringLiteral("Door - ")));
        // Only the move was asked, nothing about the editor.
        QCOMPARE(user_->shown.size(), size_t(1));
    }

    void closingTheMainWindowHidesTheEditor()
    {
        window_->ShowChannelEditor();
        QVERIFY(Editor().isVisible());
        // Closing the main window hides the editor and clears its channel.
        QVERIFY(window_->close());
        QVERIFY(!Editor().isVisible());
        QCOMPARE(Editor().CurrentChannelId(), NoChannelId);
    }
};

VEXA_TOOL_TEST_MAIN(ChannelEditorWiringTest)
#include "ChannelEditorWiringTest.moc"
