// The tool bar's buttons in their order and groups, commands slotting in, and
// the help command: a missing manual is reported.

#include "ToolTestEnvironment.h"

#include "desktop/HelpFile.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

// The bar's items by name, "|" for a gap.
QStringList Items(const QToolBar* bar)
{
    QStringList items;
    for (const QAction* action : bar->actions())
        items << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    return items;
}

QAction* Button(QObject* parent, const char* name)
{
    auto* action = new QAction(QString::fromLatin1(name), parent);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

class ToolBarHelpTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void buttonsOfBuiltCommandsInTheirOrder()
    {
        TMainWindow window;
        QToolBar* bar = window.ToolBar();
        // Every command is built: the twelve buttons in their order and groups.
        QCOMPARE(Items(bar), (QStringList{"sbOpen", "sbSave", "sbPrint", "sbInfo", "|", "sbGet", "sbSend", "|",
                                          "sbChannel", "sbNavigator", "sbMeas", "|", "sbStart", "sbStop", "|",
                                          "sbHelp"}));
        QAction* help = window.findChild<QAction*>(QStringLiteral("sbHelp"));
        QCOMPARE(help->statusTip(), QStringLiteral("Display the help file"));
        QCOMPARE(help->toolTip(), QStringLiteral("Display the help file"));
        // A button the bar has no place for is refused.
        QVERIFY(!window.AddToolButton(Button(&window, "sbSomething")));
        QCOMPARE(Items(bar).size(), 16);
    }

    void helpMenuHasContentsThenAbout()
    {
        TMainWindow window;
        QMenu* help = window.findChild<QMenu*>(QStringLiteral("HelpMenu"));
        QVERIFY(help);
        const QList<QAction*> items = help->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->objectName(), QStringLiteral("miContents"));
        QCOMPARE(items[0]->text(), QStringLiteral("&Contents"));
        QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(items[0]->statusTip(), QStringLiteral("Display the help file"));
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2]->objectName(), QStringLiteral("miAbout"));
    }

    // The test program has no manual beside it: F1 and the button say so.
    void missingManualIsReported()
    {
        QVERIFY(FindManual(QCoreApplication::applicationFilePath(),
                           ManualFolders(QCoreApplication::applicationDirPath()))
                    .isEmpty());
        TMainWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(interaction_->shown.size(), size_t(1));
        const ShownMessage& box = interaction_->shown[0];
        QCOMPARE(box.kind, mkError);
        QVERIFY(QString::fromStdString(box.text).contains(ManualName(QCoreApplication::applicationFilePath())));

        window.findChild<QAction*>(QStringLiteral("sbHelp"))->trigger();
        QCOMPARE(interaction_->shown.size(), size_t(2));
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(ToolBarHelpTest)
#include "ToolBarHelpTest.moc"
