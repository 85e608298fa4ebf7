// The navigator reached through the main window: Ctrl+2 and the tool button
// show it on the current channel, a side label travels to its channel (seven
// frames of 20 ms) and the main window makes that channel current, a rename
// reaches its caption, Esc hides it, and a new document leaves it without a
// channel.

#include "ToolTestEnvironment.h"

#include "editors/ChannelDlg.h"
#include "editors/CommonPropPage.h"
#include "editors/NavigatorForm.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/documents/DocumentController.h"
#include "tool/MainWindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

// The only module of the test file is module number 0 of type HVB. Both channels are created on
// it.
constexpr TModuleId HvbId = MakeModuleId(mtHVB, 0);
// Door and Memory are both channel 0 on HVB 0 and differ only by channel type. These are the ids
// of the two channels that initTestCase adds.
const TChannelId Door = MakeChannelId(ctDIN, mtHVB, 0, 0);
const TChannelId Memory = MakeChannelId(ctMEM, mtHVB, 0, 0);

// Creates a channel of the given kind on module type HVB with the given number. Both names are set
// to the same text, so the captions compared below read the same whichever name is displayed.
TChannel* Add(TApplInfo& appl, uint8_t kind, uint8_t number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = mtHVB;
    channel->Number = number;
    channel->Name1 = name;
    channel->Name2 = name;
    // AddChannel's returned pointer lets the caller set more fields after adding, as initTestCase
    // does for Latch's reference.
    return appl.AddChannel(std::move(channel));
}

} // namespace

// The file is written once and reopened by every test. Each test starts with a new main window on
// which Door is the current channel.
class NavigatorWiringTest : public QObject {
    Q_OBJECT

private:
    // dir_ and path_ live for the whole test object, so the file from initTestCase is still there
    // for each init.
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<ScriptedInteraction> user_;
    std::unique_ptr<TMainWindow> window_;

    // Each test's main window has its own navigator, reached through this accessor. It is valid
    // only while window_ exists.
    TNavigatorForm& Navigator() { return *window_->Navigator(); }
    QAction* Action(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        TApplInfo appl;
        appl.AddModule(HvbId);
        Add(appl, ctDIN, 0, "Door");
        // Latch points to Door through ChannelRef2. Because of that link, Door's navigator shows
        // Latch as a user label, and Memory's navigator shows Door as an input label.
        Add(appl, ctMEM, 0, "Latch")->ChannelRef2 = Door;
        path_ = dir_.filePath(QStringLiteral("Navigator.idt"));
        appl.SaveToFile(path_.toStdString());
    }
    void init()
    {
        PrepareOfflineFirstStart();
        user_ = InstallScriptedInteraction();
        window_ = std::make_unique<TMainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->OpenFile(path_);
        // Door is made current before the window is activated, so Ctrl+2 and the command open the
        // navigator on it.
        QVERIFY(window_->SelectChannel(Door));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void cleanup()
    {
        window_.reset();
        RemoveScriptedInteraction(user_);
    }

    void commandAndButton()
    {
        QAction* command = Action("miNavigator");
        QVERIFY(command);
        QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
        QCOMPARE(command->text(), QString("Show &navigator"));
        QVERIFY(window_->ToolBar()->actions().contains(Action("sbNavigator")));
        QCOMPARE(Action("sbNavigator")->toolTip(), QString("Show navigator"));
        // The toolbar button and the menu command switch the same state. Each switch changes the
        // command text and the tooltip between Show and Hide.
        Action("sbNavigator")->trigger();
        QVERIFY(Navigator().isVisible());
        QCOMPARE(command->text(), QString("Hide &navigator"));
        QCOMPARE(Action("sbNavigator")->toolTip(), QString("Hide navigator"));
        command->trigger();
        QVERIFY(!Navigator().isVisible());
        QCOMPARE(Action("sbNavigator")->toolTip(), QString("Show navigator"));
    }

    void ctrlTwoShowsTheCurrentChannelAndASideLabelTravels()
    {
        QTest::keyClick(window_.get(), Qt::Key_2, Qt::ControlModifier);
        QVERIFY(Navigator().isVisible());
        QCOMPARE(Navigator().ChannelId(), Door);
        QVERIFY(Navigator().windowTitle().startsWith(QString("Door - ")));
        QCOMPARE(Navigator().CenterLabel()->text(), QString("Door"));
        // Door has no input, and its one user label is Latch.
        QVERIFY(Navigator().InputLabels().empty());
        QCOMPARE(Navigator().UserLabels().size(), size_t(1));

        QLabel* latch = Navigator().UserLabels().front();
        QCOMPARE(latch->text(), QString("Latch"));
        // The click returns only after the label has finished travelling, so at least 7 × 20 = 140
        // ms have passed when it returns.
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(latch, Qt::LeftButton);
        QVERIFY(clock.elapsed() >= 7 * 20);
        // QTRY waits for events to run: first the main window makes Memory current, then the
        // navigator centres on it.
        QTRY_COMPARE(window_->CurrentChannelId(), Memory);
        QTRY_COMPARE(Navigator().ChannelId(), Memory);
        // Seen from Memory, Door is now an input, through Latch's reference.
        QCOMPARE(Navigator().InputLabels().size(), size_t(1));
        QCOMPARE(Navigator().InputLabels().front()->text(), QString("Door"));
    }

    void aRenameInTheChannelEditorReachesTheCaption()
    {
        // The navigator is shown first and then the channel editor, which opens on the current
        // channel, Door.
        Action("miNavigator")->trigger();
        window_->ShowChannelEditor();
        window_->ChannelDlg()->CommonPage()->edName1->setText(QStringLiteral("Gate"));
        // Apply, not OK, is enough for the new name to reach the navigator's centre label and
        // title at once.
        window_->ChannelDlg()->btnApply()->click();
        QCOMPARE(Navigator().CenterLabel()->text(), QString("Gate"));
        QVERIFY(Navigator().windowTitle().startsWith(QString("Gate - ")));
    }

    void escapeHidesAndANewDocumentEmptiesIt()
    {
        window_->ShowNavigatorChannel();
        Action("miNavigator")->trigger();
        QVERIFY(Navigator().isVisible());
        // Escape is sent to the navigator itself, not to the main window.
        QTest::keyClick(&Navigator(), Qt::Key_Escape);
        QVERIFY(!Navigator().isVisible());
        Action("miNavigator")->trigger();
        // After showing it again, the navigator still holds Door.
        QCOMPARE(Navigator().ChannelId(), Door);
        window_->Documents().NewCommand();
        // A new document leaves the navigator with no channel: it shows the fixed title, and its
        // centre label is hidden.
        QCOMPARE(Navigator().ChannelId(), NoChannelId);
        QCOMPARE(Navigator().windowTitle(), QString("No channel selected"));
        QVERIFY(Navigator().CenterLabel()->isHidden());
    }
};

VEXA_TOOL_TEST_MAIN(NavigatorWiringTest)
#include "NavigatorWiringTest.moc"
