// Removing a module: through the overview rows' popup menu, a module page's
// header button (its posted message) and the block picture's popup, with the
// three refusals and the confirmation.

#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "desktop/CanvasPanel.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModulePanel.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/pages/PopupModuleId.h"
#include "tool/pages/SystemOverview.h"
#include "tool/ToolMessages.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

// HvqId is module number 0 and is added first. The "master with expansions" row uses it, so the
// tests expect its removal to be refused while the two other modules exist.
constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
// GjaId is module number 1, and the Level channel is created on it. Removing it is refused with
// ChannelsLeft until headerButtonRemovesThePagesModule deletes that channel first.
constexpr TModuleId GjaId = MakeModuleId(mtGJA, 1);
// GjeId is module number 2 and carries no channel. It is the module that the popup, the posted
// message and the block picture manage to remove.
constexpr TModuleId GjeId = MakeModuleId(mtGJE, 2);
// The channel type, module type, module number and channel number here match the fields
// WriteApplication sets on the Level channel. This lets FindChannel locate that channel by id.
const TChannelId LevelId = MakeChannelId(ctVIN, mtGJA, 1, 0);

// These texts are compared verbatim with what the scripted interaction recorded. A change of
// wording in the tool fails the refusal rows here.
const std::string ChannelsLeft = "All channels on this module must be removed before you can remove the module itself.";
const std::string MasterWithExpansions =
    "The master module cannot be removed when there are expansion modules connected to it.";
// This text is expected when PopupModuleId names a module that the application does not hold.
const std::string NoModule = "Please select a module and try again.";

// A master, an expansion module with one channel and one without.
QString WriteApplication(const QTemporaryDir& dir)
{
    // The modules are added in the order master, 1, 2. Every RowIds comparison below expects the
    // overview rows in this same order, minus the removed module.
    TApplInfo appl;
    for (TModuleId id : {HvqId, GjaId, GjeId})
        appl.AddModule(id);
    // The channel's module type and number must equal those of GjaId, or it would not sit on that
    // module and its refusal row would not apply.
    auto channel = std::make_unique<TChannel>(ctVIN);
    channel->ModuleType = mtGJA;
    channel->ModuleNumber = 1;
    channel->Number = 0;
    channel->Name1 = "Level";
    appl.AddChannel(std::move(channel));
    // init runs before every test and rewrites this file in the test object's one temporary
    // folder. Each test therefore opens the same three modules with their one channel.
    const QString path = dir.filePath(QStringLiteral("Removal.idt"));
    appl.SaveToFile(path.toStdString());
    return path;
}

// A right click as the platform delivers it: the press, then the menu request.
void RightClick(QWidget* widget, QPoint at)
{
    // QTest::mouseClick sends only the mouse press and release. The menu request follows as its
    // own event so that code reacting to either part is exercised.
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, at);
    // The event carries the local point and the matching global point, worked out from the
    // widget's position on screen.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    // sendEvent delivers the event at once. PopupModuleId can therefore be compared straight after
    // RightClick returns, with no event processing in between.
    QCoreApplication::sendEvent(widget, &request);
}

// Collects each overview row's module id by panel index. Comparing the result with a vector checks
// both which modules remain and their order.
std::vector<TModuleId> RowIds(const TSystemOverview& overview)
{
    std::vector<TModuleId> ids;
    for (int i = 0; i < overview.PanelCount(); ++i)
        ids.push_back(overview.Panel(i)->GetModuleId());
    return ids;
}

} // namespace

// Each test builds a new main window on the three-module file, and the scripted interaction
// records every message box and answers from its answers list. The global PopupModuleId carries
// the module that the popup action and the remove message act on.
class MainWindowModuleRemovalTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
        // PopupModuleId is global and outlives the window. Resetting it keeps a test from acting
        // on the module the previous test left there.
        PopupModuleId = -1;
        window_ = std::make_unique<TMainWindow>();
        window_->resize(900, 700);
        window_->show();
        window_->activateWindow();
        // The tests right-click rows and pictures and open popups, so the window must be shown and
        // active before the file is opened. The test fails if activation times out.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->OpenFile(WriteApplication(dir_));
        // Three rows, one per module, is the state every comparison of "nothing changed" goes back
        // to.
        QCOMPARE(window_->Overview()->PanelCount(), 3);
    }
    void cleanup()
    {
        // A popup left open, for instance by a failing QTRY, is closed before the window is
        // destroyed.
        if (QMenu* menu = window_->OverviewPopupMenu())
            menu->close();
        // The window goes before the scripted interaction is removed, so a box shown while it
        // closes still meets the script.
        window_.reset();
        RemoveScriptedInteraction(interaction_);
    }

    // In each row, module is the id cast to int and refusal is the expected text. An empty refusal
    // selects the confirmation path.
    void popupOnARowRefusesOrRemovesAfterConfirmation_data()
    {
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("channels left") << int(GjaId) << QString::fromStdString(ChannelsLeft);
        QTest::newRow("master with expansions") << int(HvqId) << QString::fromStdString(MasterWithExpansions);
        // GjeId has neither a channel nor expansions depending on it, so only this row reaches the
        // question.
        QTest::newRow("confirmed") << int(GjeId) << QString();
    }

    void popupOnARowRefusesOrRemovesAfterConfirmation()
    {
        QFETCH(int, module);
        QFETCH(QString, refusal);
        // Saved is set true first so the test can tell the paths apart: a refusal must leave it
        // true, while a removal clears it.
        window_->ApplInfo().Saved = true;
        TModulePanel* row = window_->FindModulePanel(module);
        QVERIFY(row);
        // A right click picks the row's module and opens the popup menu.
        RightClick(row->NameLabel(), QPoint(2, 2));
        // The right click alone sets the popup module, before any menu item is chosen.
        QCOMPARE(PopupModuleId, TModuleId(module));
        QMenu* menu = window_->OverviewPopupMenu();
        // QTRY is used because the popup may become visible only after queued events run.
        QTRY_VERIFY(menu->isVisible());
        // "&Properties..." first, then the removal.
        QCOMPARE(menu->actions().size(), 2);
        QAction* remove = menu->actions().back();
        QCOMPARE(remove->text(), QStringLiteral("&Remove module"));
        // The removal item is enabled for every row, including the refused ones. The refusal comes
        // only when the item is triggered.
        QVERIFY(remove->isEnabled());
        // The menu is closed before triggering, and QAction::trigger still runs the removal
        // without the menu on screen.
        menu->close();

        if (!refusal.isEmpty()) {
            remove->trigger();
            // Exactly one box is expected: the refusal, with no confirmation asked before or after
            // it.
            QCOMPARE(interaction_->shown.size(), size_t(1));
            const ShownMessage& box = interaction_->shown[0];
            QCOMPARE(QString::fromStdString(box.text), refusal);
            QCOMPARE(box.kind, mkInformation);
            QCOMPARE(box.buttons, unsigned(mbOK));
            QCOMPARE(box.helpContext, 0);
            QCOMPARE(box.defaultButton, 2);
            // Nothing changed.
            QCOMPARE(RowIds(*window_->Overview()), (std::vector<TModuleId>{HvqId, GjaId, GjeId}));
            QVERIFY(window_->ModulePages().PageOf(module));
            QVERIFY(window_->ApplInfo().Saved);
            return;
        }

        // The question quotes the module's full caption. It must be built now, while FindModule
        // still finds the module.
        const std::string question = "Module \"" + window_->ApplInfo().FindModule(module)->GetFullCaption() +
                                     "\" will be removed. This cannot be undone. Do you want to proceed?";
        // The first answer is No. The box is still shown, but the module and all five tabs remain:
        // overview, graph and three module pages.
        interaction_->answers = {mrNo};
        remove->trigger();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, question);
        QCOMPARE(interaction_->shown[0].kind, mkConfirmation);
        QCOMPARE(interaction_->shown[0].buttons, unsigned(mbYes | mbNo));
        QCOMPARE(interaction_->shown[0].defaultButton, 2);
        QVERIFY(window_->ApplInfo().FindModule(module));
        QCOMPARE(window_->PageControl()->count(), 5);

        // The second trigger asks again, so two boxes are recorded in total, and this time Yes is
        // the answer.
        interaction_->answers = {mrYes};
        remove->trigger();
        QCOMPARE(interaction_->shown.size(), size_t(2));
        QVERIFY(!window_->ApplInfo().FindModule(module));
        QVERIFY(!window_->ModulePages().PageOf(module));
        // 5 − 1 = 4: the removed module's page is the only tab that goes.
        QCOMPARE(window_->PageControl()->count(), 4);
        QCOMPARE(window_->PageControl()->currentWidget(), window_->OverviewPage());
        QCOMPARE(RowIds(*window_->Overview()), (std::vector<TModuleId>{HvqId, GjaId}));
        // The removal marks the document as unsaved and unsent, and the save toolbar action
        // becomes enabled.
        QVERIFY(!window_->ApplInfo().Saved);
        QVERIFY(!window_->ApplInfo().Sent);
        QVERIFY(window_->findChild<QAction*>(QStringLiteral("sbSave"))->isEnabled());
    }

    void noModuleIsRefused()
    {
        // The popup acts on the module last pointed at; none is there.
        PopupModuleId = MakeModuleId(mtGJF2, 1);
        // The overview popup exists before any right click. Its last action is the removal, as the
        // row test checks, and here it is triggered without showing the menu.
        window_->OverviewPopupMenu()->actions().back()->trigger();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, NoModule);
        QCOMPARE(interaction_->shown[0].kind, mkInformation);
        // The refusal leaves all three rows in place.
        QCOMPARE(window_->Overview()->PanelCount(), 3);
    }

    void headerButtonRemovesThePagesModule()
    {
        // Once its channel is deleted, the module page's own button removes it.
        TApplInfo& appl = window_->ApplInfo();
        // This deletes GJA's only channel, so the ChannelsLeft refusal no longer applies and the
        // confirmation is reached.
        appl.RemoveChannel(appl.FindChannel(LevelId));
        TModuleTabSheet* page = window_->ModulePages().PageOf(GjaId);
        // Selecting the page is what makes it have a body, which the button check needs.
        QVERIFY(window_->SelectPage(window_->PageControl()->indexOf(page)));
        QVERIFY(page->HasBody());
        QToolButton* button = page->RemoveButton();
        QCOMPARE(button->toolTip(), QStringLiteral("Remove module"));
        // The button's geometry is compared exactly: 25 by 25 pixels at x 26, y 1 in its parent.
        QCOMPARE(button->geometry(), QRect(26, 1, 25, 25));
        QVERIFY(!button->icon().isNull());

        interaction_->answers = {mrYes};
        // A QPointer turns null when its object is deleted. This shows that the page object itself
        // is destroyed, not just hidden.
        QPointer<TModuleTabSheet> gone = page;
        QTest::mouseClick(button, Qt::LeftButton);
        // The click sets PopupModuleId to this page's module at once, before the message runs.
        QCOMPARE(PopupModuleId, GjaId);
        // The click is posted to the main window as its remove message.
        QVERIFY(interaction_->shown.empty());
        // QTRY processes events until the posted message has run and its one confirmation was
        // answered Yes.
        QTRY_COMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].kind, mkConfirmation);
        QVERIFY(gone.isNull());
        QVERIFY(!appl.FindModule(GjaId));
        QCOMPARE(window_->PageControl()->currentWidget(), window_->OverviewPage());
        QCOMPARE(RowIds(*window_->Overview()), (std::vector<TModuleId>{HvqId, GjeId}));
        // The current channel is cleared too, since the removed module's channel was the last one
        // shown.
        QCOMPARE(window_->CurrentChannelId(), NoChannelId);
    }

    void removeMessageActsOnThePopupModule()
    {
        // Another module's page is shown: it comes off the screen with its body.
        TModuleTabSheet* shown = window_->ModulePages().PageOf(GjaId);
        QVERIFY(window_->SelectPage(window_->PageControl()->indexOf(shown)));
        QVERIFY(shown->HasBody());
        // GJE is named while GJA's page is in front. The message must remove the popup module, not
        // the module whose page is shown.
        PopupModuleId = GjeId;
        interaction_->answers = {mrYes};
        // PostToolMessage only queues the message, so GJE must still exist right after it, and
        // goes only once QTRY lets events run.
        PostToolMessage(window_.get(), WM_REMOVEMODULE);
        QVERIFY(window_->ApplInfo().FindModule(GjeId));
        QTRY_VERIFY(!window_->ApplInfo().FindModule(GjeId));
        QCOMPARE(window_->PageControl()->currentWidget(), window_->OverviewPage());
        // GJA's page is kept but drops its body when the overview comes to the front.
        QVERIFY(!shown->HasBody());
        QCOMPARE(RowIds(*window_->Overview()), (std::vector<TModuleId>{HvqId, GjaId}));
        // Shown again, it is built again.
        QVERIFY(window_->SelectPage(window_->PageControl()->indexOf(shown)));
        // Selecting the page again rebuilds its body.
        QVERIFY(shown->HasBody());
    }

    void blockPictureCarriesTheOverviewPopup()
    {
        TModuleTabSheet* page = window_->ModulePages().PageOf(GjeId);
        QVERIFY(window_->SelectPage(window_->PageControl()->indexOf(page)));
        TCanvasPanel* picture = page->BlockPicture();
        QVERIFY(picture);
        // A right click inside the block picture sets PopupModuleId to the page's module and opens
        // the same popup that the overview rows use.
        RightClick(picture, QPoint(50, 50));
        QCOMPARE(PopupModuleId, GjeId);
        QMenu* menu = window_->OverviewPopupMenu();
        QTRY_VERIFY(menu->isVisible());
        menu->close();

        interaction_->answers = {mrYes};
        // The menu was closed first; triggering its last action still removes the module after the
        // Yes answer.
        menu->actions().back()->trigger();
        QVERIFY(!window_->ApplInfo().FindModule(GjeId));
        QVERIFY(!window_->ModulePages().PageOf(GjeId));
        QCOMPARE(window_->PageControl()->currentWidget(), window_->OverviewPage());
        // With the overview in front no module page keeps a body.
        for (int index = 2; index < window_->PageControl()->count(); ++index)
            QVERIFY(!qobject_cast<TModuleTabSheet*>(window_->PageControl()->widget(index))->HasBody());
    }

private:
    // Recreated in init and removed in cleanup. It records each shown box and hands out the
    // answers set by a test in order.
    std::unique_ptr<ScriptedInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
    // There is one folder for the whole test object. It outlives every window, and each init
    // rewrites the same file in it.
    QTemporaryDir dir_;
};

// Creates the application the tool tests need and runs this class's slots as a QtTest.
VEXA_TOOL_TEST_MAIN(MainWindowModuleRemovalTest)
#include "MainWindowModuleRemovalTest.moc"
