// The File menu's "In&fo..." and its tool button open the application
// information dialog; what OK stores marks the application changed.
// "Application &code..." follows it.

#include "ToolTestEnvironment.h"

#include "editors/InfoDlg.h"
#include "model/ApplInfo.h"
#include "tool/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

// Each test starts offline with a fresh, exposed main window and scripted answers to boxes.
class InfoCommandTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScriptedInteraction> user_;
    std::unique_ptr<TMainWindow> window_;

    // Looks an action up by its objectName and returns null when none matches.
    QAction* Action(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        user_ = InstallScriptedInteraction();
        window_ = std::make_unique<TMainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup()
    {
        window_.reset();
        RemoveScriptedInteraction(user_);
    }

    void infoSitsBeforePrintAndOnTheToolBar()
    {
        QAction* info = Action("miInfo");
        QVERIFY(info);
        QCOMPARE(info->text(), QString("In&fo..."));
        QCOMPARE(info->statusTip(), QString("Show information about current application"));
        // The menu is the first object the action is attached to; if the action is attached
        // nowhere, items is empty and the next check fails.
        const QList<QAction*> items = info->associatedObjects().isEmpty() ? QList<QAction*>()
                                      : qobject_cast<QMenu*>(info->associatedObjects().front())->actions();
        QVERIFY(items.indexOf(info) >= 0);
        // Info must come after Save As and before Print on that menu.
        QVERIFY(items.indexOf(info) < items.indexOf(Action("miPrint")));
        QVERIFY(items.indexOf(info) > items.indexOf(Action("miSaveAs")));
        QVERIFY(window_->ToolBar()->actions().contains(Action("sbInfo")));
        // Application code directly follows Info, and a separator comes right after it.
        QCOMPARE(items.indexOf(Action("miAppCode")), items.indexOf(info) + 1);
        QVERIFY(items.at(items.indexOf(info) + 2)->isSeparator());
        QCOMPARE(Action("miAppCode")->text(), QString("Application &code..."));
        QCOMPARE(Action("miAppCode")->statusTip(), QString("Set application code"));
        QCOMPARE(Action("sbInfo")->toolTip(), QString("Show information about current application"));
    }

    void okStoresAndMarksChanged()
    {
        bool shown = false;
        // The timer fires inside the dialog's modal loop, types a new description and presses OK.
        // If no info dialog is active, shown stays false.
        QTimer::singleShot(50, [&shown] {
            auto* dialog = qobject_cast<TInfoDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            dialog->edApplDesc->setText("Loader");
            dialog->btnOk->click();
        });
        // The dialog is opened through the tool button's action rather than the menu item.
        Action("sbInfo")->trigger();
        QVERIFY(shown);
        QCOMPARE(window_->ApplInfo().GetDescription(), std::string("Loader"));
        // A stored change must leave the application marked as not saved.
        QVERIFY(!window_->ApplInfo().Saved);
    }
};

VEXA_TOOL_TEST_MAIN(InfoCommandTest)
#include "InfoCommandTest.moc"
