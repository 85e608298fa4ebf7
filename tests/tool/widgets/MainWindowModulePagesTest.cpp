// The main window's module pages: made anew whenever the document changes, one
// per module after "System overview" and "Graph".

#include "ToolTestEnvironment.h"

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
#include "tool/ProgramBody.h"

#include <QAction>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
constexpr TModuleId GjaId = MakeModuleId(mtGJA, 1);

QString WriteApplication(const QTemporaryDir& dir)
{
    TApplInfo appl;
    appl.AddModule(HvqId);
    appl.AddModule(GjaId);
    auto channel = std::make_unique<TChannel>(ctCOUT);
    channel->ModuleType = mtGJA;
    channel->ModuleNumber = 1;
    channel->Number = 0;
    channel->Name1 = "Boom";
    appl.AddChannel(std::move(channel));
    const QString path = dir.filePath(QStringLiteral("Pages.idt"));
    appl.SaveToFile(path.toStdString());
    return path;
}

} // namespace

class MainWindowModulePagesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        SettingsStore().setValue("Communication/ComPort", QStringLiteral("/dev/vexa-no-such-port"));
        InstallUserInteraction(&user_);
    }
    void cleanup() { InstallUserInteraction(nullptr); }

    void OpeningAFileMakesItsModulePages()
    {
        const QString path = WriteApplication(dir_);
        TMainWindow window;
        window.show();
        QCOMPARE(window.PageControl()->count(), 2);
        window.Documents().Hooks.chooseFileToOpen = [&](const std::string&) -> std::optional<std::string> {
            return path.toStdString();
        };
        window.findChild<QAction*>(QStringLiteral("miOpen"))->trigger();
        QCOMPARE(window.PageControl()->count(), 4);
        QCOMPARE(window.PageControl()->tabText(0), QString("System overview"));
        QCOMPARE(window.PageControl()->tabText(1), QString("Graph"));
        QVERIFY(window.ModulePages().PageOf(HvqId));
        QVERIFY(window.ModulePages().PageOf(GjaId));

        // Going to a channel shows its module's page and makes it current.
        const TChannelId boom = MakeChannelId(ctCOUT, mtGJA, 1, 0);
        QVERIFY(window.SelectChannel(boom));
        QCOMPARE(window.PageControl()->currentWidget(), window.ModulePages().PageOf(GjaId));
        QCOMPARE(window.CurrentChannelId(), boom);
        QVERIFY(window.ModulePages().PageOf(GjaId)->Cell(ctCOUT, 0)->Declared());

        // A new document has no modules and no module pages.
        window.findChild<QAction*>(QStringLiteral("miNew"))->trigger();
        QCOMPARE(window.PageControl()->count(), 2);
        QCOMPARE(window.CurrentChannelId(), NoChannelId);
    }

    void SavingKeepsThePageAndTheChannel()
    {
        const QString path = WriteApplication(dir_);
        TMainWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.OpenFile(path);
        const TChannelId boom = MakeChannelId(ctCOUT, mtGJA, 1, 0);
        QVERIFY(window.SelectChannel(boom));
        TModuleTabSheet* page = window.ModulePages().PageOf(GjaId);
        QTRY_VERIFY(page->Cell(ctCOUT, 0)->hasFocus());
        const auto stillThere = [&] {
            QCOMPARE(window.PageControl()->currentWidget(), page);
            QCOMPARE(window.CurrentChannelId(), boom);
            QVERIFY(page->HasBody());
            QVERIFY(page->Cell(ctCOUT, 0)->hasFocus());
        };

        // Save.
        window.ApplInfo().Saved = false;
        window.findChild<QAction*>(QStringLiteral("miSave"))->trigger();
        QVERIFY(window.ApplInfo().Saved);
        stillThere();
        if (QTest::currentTestFailed())
            return;

        // Save As.
        const QString other = dir_.filePath(QStringLiteral("Other.idt"));
        window.Documents().Hooks.chooseFileToSave = [&](TSaveDialogState&) -> std::optional<std::string> {
            return other.toStdString();
        };
        window.findChild<QAction*>(QStringLiteral("miSaveAs"))->trigger();
        QCOMPARE(window.Documents().DocumentName(), other.toStdString());
        stillThere();
        if (QTest::currentTestFailed())
            return;

        // The save inside the close query.
        window.ApplInfo().Saved = false;
        user_.answers = {mrYes};
        QVERIFY(window.QuerySaveChanges(true));
        QVERIFY(window.ApplInfo().Saved);
        stillThere();
        if (QTest::currentTestFailed())
            return;
    }

private:
    QTemporaryDir dir_;
    ScriptedInteraction user_;
};

VEXA_TOOL_TEST_MAIN(MainWindowModulePagesTest)
#include "MainWindowModulePagesTest.moc"
