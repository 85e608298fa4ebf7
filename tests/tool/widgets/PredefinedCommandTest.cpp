// The File menu's "Pre&defined..." opens the sensor library on the tool's own
// settings store.

#include "ToolTestEnvironment.h"

#include "desktop/SettingsStore.h"
#include "editors/sensors/EditSensorDlg.h"
#include "editors/sensors/SensorDlg.h"
#include "tool/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

// The Sensors group of the settings is removed before and after each test. A sensor added here is
// then never present at the start of another test or run.
class PredefinedCommandTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScriptedInteraction> user_;
    std::unique_ptr<TMainWindow> window_;

    QAction* Action(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        SettingsStore().remove(QStringLiteral("Sensors"));
        user_ = InstallScriptedInteraction();
        window_ = std::make_unique<TMainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup()
    {
        window_.reset();
        RemoveScriptedInteraction(user_);
        SettingsStore().remove(QStringLiteral("Sensors"));
    }

    void sitsBetweenPropertiesAndTheCodeManager()
    {
        QAction* predefined = Action("miPredefEdit");
        QVERIFY(predefined);
        QCOMPARE(predefined->text(), QString("Pre&defined..."));
        QCOMPARE(predefined->statusTip(), QString("Edit predefined sensors, engines, etc."));
        // The first associated object of the action is the menu it sits in. qobject_cast gives
        // null if it is not a menu, and QVERIFY then fails.
        auto* menu = qobject_cast<QMenu*>(predefined->associatedObjects().value(0));
        QVERIFY(menu);
        const QList<QAction*> items = menu->actions();
        // The command must sit directly after miPrefs and directly before miAppCodes in that menu.
        QCOMPARE(items.indexOf(predefined), items.indexOf(Action("miPrefs")) + 1);
        QCOMPARE(items.indexOf(Action("miAppCodes")), items.indexOf(predefined) + 1);
    }

    void addedSensorIsKeptInTheSettings()
    {
        bool libraryShown = false;
        // The library opens modally inside trigger(), so this zero-time timer runs inside its
        // event loop. The inner timer is queued before btnAdd opens the modal editor, so it runs
        // inside the editor's loop.
        QTimer::singleShot(0, [&] {
            auto* library = qobject_cast<TSensorDlg*>(QApplication::activeModalWidget());
            if (!library)
                return;
            libraryShown = true;
            QTimer::singleShot(0, [] {
                if (auto* editor = qobject_cast<TEditSensorDlg*>(QApplication::activeModalWidget())) {
                    editor->edName->setText(QStringLiteral("Tank level"));
                    editor->edUnit1->setText(QStringLiteral("l"));
                    editor->btnOk->click();
                }
            });
            // The btnAdd click returns only after the editor has closed with OK. Closing the
            // library then lets trigger() return.
            library->btnAdd->click();
            library->btnClose->click();
        });
        Action("miPredefEdit")->trigger();
        QVERIFY(libraryShown);
        QCOMPARE(SettingsStore().value(QStringLiteral("Sensors/Tank level/Unit1")).toString(), QStringLiteral("l"));
        // Max was never typed. The test expects 5000, the value stored when only the name and unit
        // are filled in.
        QCOMPARE(SettingsStore().value(QStringLiteral("Sensors/Tank level/Max")).toString(), QStringLiteral("5000"));
    }
};

VEXA_TOOL_TEST_MAIN(PredefinedCommandTest)
#include "PredefinedCommandTest.moc"
