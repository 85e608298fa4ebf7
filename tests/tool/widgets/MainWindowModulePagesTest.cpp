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
#include "tool/ToolMessages.h"
#include "tool/controls/HorzTabSet.h"
#include "tool/pages/ModulePageLayout.h"
#include "tool/pages/ModulePanel.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
constexpr TModuleId GjaId = MakeModuleId(mtGJA, 1);

// The module type and number are split out of the id so the channel lands on that module; Name1 is
// set so the name checks have something to compare.
void AddChannel(TApplInfo& appl, uint8_t kind, TModuleId module, uint8_t number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = ModuleIdType(module);
    channel->ModuleNumber = ModuleIdNumber(module);
    channel->Number = number;
    channel->Name1 = name;
    appl.AddChannel(std::move(channel));
}

// Writes an application with two modules, a COUT channel 0 named "Boom" on the GJA module and a
// MAC channel 1 named "Sum" on the HVQ module. The channel ids the tests build, such as
// MakeChannelId(ctCOUT, mtGJA, 1, 0), must match these numbers. Each call writes to the same file
// name in dir_, so a later call overwrites the earlier file.
QString WriteApplication(const QTemporaryDir& dir)
{
    TApplInfo appl;
    appl.AddModule(HvqId);
    appl.AddModule(GjaId);
    AddChannel(appl, ctCOUT, GjaId, 0, "Boom");
    AddChannel(appl, ctMAC, HvqId, 1, "Sum");
    const QString path = dir.filePath(QStringLiteral("Pages.idt"));
    appl.SaveToFile(path.toStdString());
    return path;
}

} // namespace

class MainWindowModulePagesTest : public QObject {
    Q_OBJECT

private slots:
    // Erases stored settings so no earlier run leaks in, and points the port setting at a path not
    // expected to exist. Questions the window asks are then answered from user_.answers.
    void init()
    {
        EraseAllSettings();
        SettingsStore().setValue("Communication/ComPort", QStringLiteral("/dev/vexa-no-such-port"));
        InstallUserInteraction(&user_);
    }
    void cleanup() { InstallUserInteraction(nullptr); }

    // With no document the control holds only the two fixed pages, so opening a file with two
    // modules gives four. The open hook returns the written path in place of a file dialog.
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
        // The cell counts as declared because the application holds a channel in that slot.
        QVERIFY(window.ModulePages().PageOf(GjaId)->Cell(ctCOUT, 0)->Declared());

        // A new document has no modules and no module pages.
        window.findChild<QAction*>(QStringLiteral("miNew"))->trigger();
        // A new document drops the page count back to two and clears the current channel.
        QCOMPARE(window.PageControl()->count(), 2);
        QCOMPARE(window.CurrentChannelId(), NoChannelId);
    }

    // The window must be active, or the hasFocus checks on cells could never pass.
    void GoToChannelMessageSelectsThePageAndCell()
    {
        TMainWindow window;
        window.resize(900, 700);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.OpenFile(WriteApplication(dir_));
        QCOMPARE(window.PageControl()->currentWidget(), window.OverviewPage());

        // A channel on the master: its page, the view of its kind, its cell.
        const TChannelId sum = MakeChannelId(ctMAC, mtHVQ, 0, 1);
        // The message is posted, not sent, so the checks after it wait with QTRY.
        PostToolMessage(&window, WM_GOTOCHANNEL, 0, sum);
        TModuleTabSheet* hvq = window.ModulePages().PageOf(HvqId);
        QTRY_COMPARE(window.PageControl()->currentWidget(), hvq);
        // The selected view tab's caption must equal the caption that ModulePageViewOfKind picks
        // for a MAC channel on an HVQ page.
        QCOMPARE(hvq->ViewTabSet()->Tabs().Strings(hvq->ViewTabSet()->TabIndex()),
                 QString::fromStdString(ModulePageViewCaptions(mtHVQ)[size_t(ModulePageViewOfKind(mtHVQ, ctMAC))]));
        QTRY_VERIFY(hvq->Cell(ctMAC, 1)->hasFocus());
        QCOMPARE(window.CurrentChannelId(), sum);
        QCOMPARE(window.GetCurrentChannel(), window.ApplInfo().FindChannel(sum));

        // A channel on another module switches to that module's page.
        const TChannelId boom = MakeChannelId(ctCOUT, mtGJA, 1, 0);
        PostToolMessage(&window, WM_GOTOCHANNEL, 0, boom);
        TModuleTabSheet* gja = window.ModulePages().PageOf(GjaId);
        QTRY_COMPARE(window.PageControl()->currentWidget(), gja);
        QTRY_VERIFY(gja->Cell(ctCOUT, 0)->hasFocus());
        QCOMPARE(window.CurrentChannelId(), boom);
        // Leaving the HVQ page freed its body.
        QVERIFY(!hvq->HasBody());

        // The current channel once more: nothing to do.
        QVERIFY(!window.SelectChannel(boom));
        PostToolMessage(&window, WM_GOTOCHANNEL, 0, boom);
        // Delivers only the pending tool messages for the window, so the checks below see the
        // message handled without waiting.
        QCoreApplication::sendPostedEvents(&window, TToolMessageEvent::EventType());
        QCOMPARE(window.PageControl()->currentWidget(), gja);
        QCOMPARE(window.CurrentChannelId(), boom);
        QVERIFY(gja->Cell(ctCOUT, 0)->hasFocus());

        QVERIFY(window.SelectPage(0));
        QCOMPARE(window.PageControl()->currentWidget(), window.OverviewPage());
        // Index count, which is 4 here, and -1 both fall outside the pages and are refused.
        QVERIFY(!window.SelectPage(window.PageControl()->count()));
        QVERIFY(!window.SelectPage(-1));
    }

    void CellsFollowDropsRenamesAndRefreshes()
    {
        TMainWindow window;
        window.resize(900, 700);
        window.show();
        window.OpenFile(WriteApplication(dir_));
        TApplInfo& appl = window.ApplInfo();
        const TChannelId boom = MakeChannelId(ctCOUT, mtGJA, 1, 0);
        QVERIFY(window.SelectChannel(boom));
        TModuleTabSheet* gja = window.ModulePages().PageOf(GjaId);
        QAction* save = window.findChild<QAction*>(QStringLiteral("sbSave"));
        // Right after opening, the application counts as saved, so the save action starts
        // disabled.
        QVERIFY(!save->isEnabled());

        // A rename: the current channel's cell shows the new name.
        TChannel* channel = window.GetCurrentChannel();
        QVERIFY(channel);
        channel->Name1 = "Jib";
        // With both arguments null, the call is expected to refresh the current channel's cell.
        window.ShowChannelName(nullptr, nullptr);
        // The expected text comes from GetDisplayName, which need not equal Name1 alone.
        const QString jib = QString::fromStdString(channel->GetDisplayName());
        QCOMPARE(gja->Cell(ctCOUT, 0)->ChannelName(), jib);
        QCOMPARE(gja->Cell(ctCOUT, 0)->HintName(), jib);

        // A refresh shows what the application holds now.
        channel->Name1 = "Arm";
        window.RefreshViews();
        QCOMPARE(gja->Cell(ctCOUT, 0)->ChannelName(), QString::fromStdString(channel->GetDisplayName()));

        // New module names reach the overview rows.
        appl.FindModule(GjaId)->Name1 = "Crane";
        window.RefreshNames();
        QCOMPARE(window.FindModulePanel(GjaId)->NameLabel()->text(),
                 QString::fromStdString(appl.FindModule(GjaId)->GetFullCaption()));

        // A confirmed move through the page: the application is changed and
        // both cells show their slots.
        QVERIFY(appl.Saved);
        TChannelControl* source = gja->Cell(ctCOUT, 0);
        TChannelControl* target = gja->Cell(ctCOUT, 4);
        // The drag cursor is set on the source before the drop. With the scripted mrYes answer,
        // the drop empties slot 0 and fills slot 4.
        source->SetDragCursor(1);
        user_.answers = {mrYes};
        // Emits the drop signal directly, without a real mouse drag; (5, 5) is the drop point.
        emit target->OnDragDrop(target, source, 5, 5);
        QVERIFY(!source->Declared());
        QVERIFY(target->Declared());
        // The move marks the application unsaved and unsent, which in turn enables the save
        // action.
        QVERIFY(!appl.Saved);
        QVERIFY(!appl.Sent);
        QVERIFY(save->isEnabled());
        QVERIFY(appl.FindChannel(MakeChannelId(ctCOUT, mtGJA, 1, 4)));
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
        // A failing QCOMPARE or QVERIFY inside the lambda returns only from the lambda. That is
        // why each call is followed by a currentTestFailed check.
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
        // The hook stands in for the save dialog and returns a second file in the same folder, so
        // DocumentName can be checked afterwards.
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
        // The scripted mrYes answer makes the close query save before it returns true.
        QVERIFY(window.QuerySaveChanges(true));
        QVERIFY(window.ApplInfo().Saved);
        stillThere();
        if (QTest::currentTestFailed())
            return;
    }

private:
    // The folder is shared by every test function in this object and is removed when the object is
    // destroyed.
    QTemporaryDir dir_;
    // Scripted answers to the window's questions, consumed in order; installed in init and removed
    // in cleanup.
    ScriptedInteraction user_;
};

VEXA_TOOL_TEST_MAIN(MainWindowModulePagesTest)
#include "MainWindowModulePagesTest.moc"
