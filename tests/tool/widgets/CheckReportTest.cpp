// The System menu's check report: F9 opens "Warnings and statistics" on the
// current application, and a node that stands for a channel makes that
// channel current in the main window.

#include "ToolTestEnvironment.h"

#include "editors/CheckAppDlg.h"
#include "editors/CheckTreeView.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace vexa;
using namespace vexa::test;

namespace {

// The module id and both channel ids are built from the same kind, module type and numbers that
// initTestCase passes to Add, so the report and the main window can be searched for these channels
// by id.
constexpr TModuleId HvbId = MakeModuleId(mtHVB, 0);
const TChannelId Door = MakeChannelId(ctDIN, mtHVB, 0, 0);
const TChannelId Key = MakeChannelId(ctDIN, mtHVB, 0, 1);

// Builds a channel of the given kind on an HVB module, with both names set to the same text, and
// moves its ownership into appl.
void Add(TApplInfo& appl, uint8_t kind, uint8_t number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = mtHVB;
    channel->Number = number;
    channel->Name1 = name;
    channel->Name2 = name;
    appl.AddChannel(std::move(channel));
}

// Walks every item of the tree, nested ones included, and returns the first one whose
// CheckItemChannel equals id, or nullptr if none matches.
QTreeWidgetItem* ItemOf(QTreeWidget* tree, TChannelId id)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (CheckItemChannel(*it) == id)
            return *it;
    return nullptr;
}

// Runs check on the report once it is up, then closes it.
void WhenReportShown(std::function<void(TCheckAppDlg&)> check)
{
    // The report is modal, so the key click that opens it blocks in the dialog's own event loop.
    // This timer fires inside that loop 50 ms later and finds the report as the active modal
    // widget. If the report never shows, check never runs and the caller's flag stays false.
    // reject() closes the report so that the blocked call returns.
    QTimer::singleShot(50, [check] {
        auto* dialog = qobject_cast<TCheckAppDlg*>(QApplication::activeModalWidget());
        if (dialog) {
            check(*dialog);
            dialog->reject();
        }
    });
}

} // namespace

// One application file is written once for the whole run, and each test gets a fresh main window
// built after an offline first start.
class CheckReportTest : public QObject {
    Q_OBJECT

private:
    // The temporary directory holds the saved application for the whole run and removes it when
    // the test object is destroyed. path_ points into it.
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<ScriptedInteraction> user_;
    std::unique_ptr<TMainWindow> window_;

    // Finds an action by its objectName; it returns null if the window has none with that name.
    QAction* Action(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }

private slots:
    // Runs once before all tests: an application with one HVB module and two digital inputs, saved
    // as Check.idt, which every test that opens path_ reuses.
    void initTestCase()
    {
        TApplInfo appl;
        appl.AddModule(HvbId);
        Add(appl, ctDIN, 0, "Door");
        Add(appl, ctDIN, 1, "Key");
        path_ = dir_.filePath(QStringLiteral("Check.idt"));
        appl.SaveToFile(path_.toStdString());
    }
    // Runs before each test. The window must be exposed so that later activation and key clicks
    // reach it.
    void init()
    {
        PrepareOfflineFirstStart();
        user_ = InstallScriptedInteraction();
        window_ = std::make_unique<TMainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    // The window is destroyed first, while the scripted interaction is still installed.
    void cleanup()
    {
        window_.reset();
        RemoveScriptedInteraction(user_);
    }

    void commandSitsOnTheSystemMenu()
    {
        QAction* command = Action("miCheck");
        QVERIFY(command);
        QCOMPARE(command->text(), QString("C&heck application..."));
        QCOMPARE(command->shortcut(), QKeySequence(Qt::Key_F9));
        QCOMPARE(command->statusTip(), QString("Shows warnings and statistics for the current application"));
        QVERIFY(window_->SystemMenu()->actions().contains(command));
        // An empty application has nothing to check.
        emit window_->SystemMenu()->aboutToShow();
        // The enabled state is checked right after aboutToShow: with no application loaded the
        // command stays off.
        QVERIFY(!command->isEnabled());
        window_->OpenFile(path_);
        // The same menu signal, sent after the file is open, must now enable the command.
        emit window_->SystemMenu()->aboutToShow();
        QVERIFY(command->isEnabled());
    }

    // F9 follows the application, not the last opening of the System menu:
    // the menu opened on an empty application, then a file opened, F9 shows
    // the report; a new document disables it again.
    void f9FollowsTheApplicationWhateverMenuWasOpened()
    {
        QAction* command = Action("miCheck");
        // A fresh window already starts with the command disabled, before any menu has opened.
        QVERIFY(!command->isEnabled());
        emit window_->SystemMenu()->aboutToShow();
        emit window_->SystemMenu()->aboutToHide();
        window_->OpenFile(path_);
        // No further aboutToShow is sent: opening the file alone must enable F9.
        QVERIFY(command->isEnabled());
        // The shortcut reaches the window only while it is the active window.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        bool shown = false;
        WhenReportShown([&shown](TCheckAppDlg&) { shown = true; });
        QTest::keyClick(window_.get(), Qt::Key_F9);
        QVERIFY(shown);
        // A new document leaves nothing to check, so the command must turn off without the menu
        // being opened.
        Action("miNew")->trigger();
        QVERIFY(!command->isEnabled());
    }

    void f9ShowsTheReportAndAChannelNodeSelectsItsChannel()
    {
        window_->OpenFile(path_);
        // Door is made current first, so that the later change to Key can be seen in
        // CurrentChannelId.
        QVERIFY(window_->SelectChannel(Door));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        bool shown = false;
        WhenReportShown([&shown](TCheckAppDlg& dialog) {
            shown = true;
            QCOMPARE(dialog.windowTitle(), QString("Warnings and statistics"));
            // The application has two named inputs and nothing else, which the report must treat
            // as error free.
            QCOMPARE(dialog.tvErrors->topLevelItem(0)->text(0), QString("No errors"));
            QVERIFY(dialog.imNoError->isVisible());
            QTreeWidgetItem* key = ItemOf(dialog.tvStat, Key);
            QVERIFY(key);
            // A summary node selects nothing.
            dialog.tvStat->setCurrentItem(dialog.tvStat->topLevelItem(0));
            dialog.tvStat->setCurrentItem(key);
        });
        QTest::keyClick(window_.get(), Qt::Key_F9);
        QVERIFY(shown);
        // QTRY_COMPARE polls, so the selection may reach the main window after the report has
        // closed.
        QTRY_COMPARE(window_->CurrentChannelId(), Key);
    }
};

VEXA_TOOL_TEST_MAIN(CheckReportTest)
#include "CheckReportTest.moc"
