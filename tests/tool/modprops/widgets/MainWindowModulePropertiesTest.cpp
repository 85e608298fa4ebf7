// The module properties command of the main window: "&Properties..." of the
// overview popup (also the block picture's), a module page's header button
// (its posted message), a module the application does not have, and the
// pages and logged channels after an address switch.

#include "ModalDialogDriver.h"
#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "desktop/CanvasPanel.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/modprops/ModulePropDlg.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModulePanel.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/pages/PopupModuleId.h"
#include "tool/pages/SystemOverview.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;
using vexa::testing::ActOnNextDialog;

namespace {

constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
constexpr TModuleId Gja1 = MakeModuleId(mtGJA, 1);
constexpr TModuleId Gja2 = MakeModuleId(mtGJA, 2);
// LevelId lies on GJA 1 and SpeedId on GJA 2, one VIN 0 each.
const TChannelId LevelId = MakeChannelId(ctVIN, mtGJA, 1, 0);
const TChannelId SpeedId = MakeChannelId(ctVIN, mtGJA, 2, 0);

void AddChannel(TApplInfo& appl, TChannelId id, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(ChannelIdKind(id));
    // The id carries the module's type and number, so the channel needs no separate placement.
    channel->SetId(id);
    channel->Name1 = name;
    appl.AddChannel(std::move(channel));
}

// A master and two GJA modules with one channel each.
QString WriteApplication(const QTemporaryDir& dir)
{
    TApplInfo appl;
    for (TModuleId id : {HvqId, Gja1, Gja2})
        appl.AddModule(id);
    appl.FindModule(Gja2)->Name1 = "Winch";
    AddChannel(appl, LevelId, "Level");
    AddChannel(appl, SpeedId, "Speed");
    // The file lives in the fixture's temporary directory and goes away with it.
    const QString path = dir.filePath(QStringLiteral("Properties.idt"));
    appl.SaveToFile(path.toStdString());
    return path;
}

void RightClick(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, at);
    // QTest's click does not itself produce a QContextMenuEvent, so one is sent by hand at the
    // same local point and its global equivalent.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &request);
}

QStringList TabTexts(const QTabWidget& tabs)
{
    // Collects every tab caption, so a test can look for a page by its name.
    QStringList texts;
    for (int i = 0; i < tabs.count(); ++i)
        texts << tabs.tabText(i);
    return texts;
}

} // namespace

class MainWindowModulePropertiesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
        // Reset before each test, so a test can see which path set the module the dialog is opened
        // on.
        PopupModuleId = -1;
        window_ = std::make_unique<TMainWindow>();
        window_->resize(900, 700);
        window_->show();
        window_->activateWindow();
        // The window must be active before any simulated clicks reach its widgets.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->OpenFile(WriteApplication(dir_));
        // One overview row per module of the written file.
        QCOMPARE(window_->Overview()->PanelCount(), 3);
    }
    void cleanup()
    {
        // A popup left open by a failed check is closed before the window that owns it is
        // destroyed.
        if (QMenu* menu = window_->OverviewPopupMenu())
            menu->close();
        window_.reset();
        // The scripted interaction is removed only after the window is gone.
        RemoveScriptedInteraction(interaction_);
    }

    void popupOpensTheRowsModuleNotTheActivePages()
    {
        // Set true so that confirming the dialog can be seen clearing it.
        window_->ApplInfo().Saved = true;
        TModulePanel* row = window_->FindModulePanel(Gja1);
        // Right-clicking the row's name records that row's module as the popup's module.
        RightClick(row->NameLabel(), QPoint(2, 2));
        QCOMPARE(PopupModuleId, Gja1);
        QMenu* menu = window_->OverviewPopupMenu();
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 2);
        QAction* properties = menu->actions().front();
        QCOMPARE(properties->text(), QStringLiteral("&Properties..."));
        QCOMPARE(properties->statusTip(), QStringLiteral("Module properties: name, etc"));
        QCOMPARE(menu->actions().back()->text(), QStringLiteral("&Remove module"));
        menu->close();

        // Another module's page comes to the front; the popup still acts on the row's module.
        QVERIFY(window_->SelectPage(window_->PageControl()->indexOf(window_->ModulePages().PageOf(Gja2))));
        QString caption;
        // The lambda acts on the next TModulePropDlg once it is shown, renaming and confirming it.
        ActOnNextDialog<TModulePropDlg>([&caption](TModulePropDlg* dialog) {
            caption = dialog->windowTitle();
            dialog->edName1->setText(QStringLiteral("Boom"));
            dialog->btnOk->click();
        });
        // Triggering the kept action after the menu closed still opens the dialog on the recorded
        // GJA 1.
        properties->trigger();
        QCOMPARE(caption, QString::fromStdString(FullModuleDesignation(Gja1)));
        QCOMPARE(window_->ApplInfo().FindModule(Gja1)->Name1, std::string("Boom"));
        QVERIFY(!window_->ApplInfo().Saved);
        QVERIFY(window_->findChild<QAction*>(QStringLiteral("sbSave"))->isEnabled());
        // The pages were rebuilt: the overview in front, the new name on the row and the page.
        QCOMPARE(window_->PageControl()->currentWidget(), window_->OverviewPage());
        QVERIFY(window_->FindModulePanel(Gja1)->NameLabel()->text().endsWith(QStringLiteral(": Boom")));
        QVERIFY(TabTexts(*window_->PageControl()).contains(QStringLiteral("Boom")));
    }

    void blockPicturePopupAndHeaderButtonOpenThePagesModule()
    {
        TModuleTabSheet* page = window_->ModulePages().PageOf(Gja2);
        QVERIFY(window_->SelectPage(window_->PageControl()->indexOf(page)));
        QToolButton* button = page->PropertiesButton();
        QCOMPARE(button->toolTip(), QStringLiteral("Module properties"));
        // Expected at 1,1 in the page's header, 25 pixels square.
        QCOMPARE(button->geometry(), QRect(1, 1, 25, 25));
        QVERIFY(!button->icon().isNull());

        bool seen = false;
        QString caption;
        ActOnNextDialog<TModulePropDlg>(
            [&caption](TModulePropDlg* dialog) {
                caption = dialog->windowTitle();
                dialog->btnCancel->click();
            },
            &seen);
        QTest::mouseClick(button, Qt::LeftButton);
        // The click records GJA 2 at once, but the dialog opens only later, so its appearance is
        // waited for with QTRY_VERIFY.
        QCOMPARE(PopupModuleId, Gja2);
        // The click posts the message; the window opens the dialog when it gets it.
        QTRY_VERIFY(seen);
        QCOMPARE(caption, QString::fromStdString(FullModuleDesignation(Gja2)));
        // Cancel rebuilds nothing.
        QCOMPARE(window_->PageControl()->currentWidget(), static_cast<QWidget*>(page));

        PopupModuleId = -1;
        // A right-click on the block picture likewise records the page's module for the popup.
        RightClick(page->BlockPicture(), QPoint(50, 50));
        QCOMPARE(PopupModuleId, Gja2);
        window_->OverviewPopupMenu()->close();
    }

    void systemMenuOpensTheActivePagesModule()
    {
        QAction* command = window_->findChild<QAction*>(QStringLiteral("miModProp"));
        QVERIFY(command);
        QCOMPARE(command->text(), QStringLiteral("Module properties..."));
        QCOMPARE(command->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Return));
        QCOMPARE(command->statusTip(), QStringLiteral("Show module properties"));
        // Only a module page gives it a module.
        QCOMPARE(window_->PageControl()->currentWidget(), window_->OverviewPage());
        // With the overview in front there is no module, so the command is disabled.
        QVERIFY(!command->isEnabled());

        TModuleTabSheet* page = window_->ModulePages().PageOf(Gja2);
        QVERIFY(window_->SelectPage(window_->PageControl()->indexOf(page)));
        QVERIFY(command->isEnabled());
        // Preset to GJA 1 to show that the command overwrites it with the front page's module.
        PopupModuleId = Gja1;
        QString caption;
        ActOnNextDialog<TModulePropDlg>([&caption](TModulePropDlg* dialog) {
            caption = dialog->windowTitle();
            dialog->btnCancel->click();
        });
        command->trigger();
        QCOMPARE(PopupModuleId, Gja2);
        QCOMPARE(caption, QString::fromStdString(FullModuleDesignation(Gja2)));
    }

    void unknownModuleOpensNothing()
    {
        // GJF2 number 3 is not in the written application.
        PopupModuleId = MakeModuleId(mtGJF2, 3);
        bool seen = false;
        ActOnNextDialog<TModulePropDlg>([](TModulePropDlg* dialog) { dialog->reject(); }, &seen);
        window_->OverviewPopupMenu()->actions().front()->trigger();
        // Gives a posted dialog time to show before checking that none did.
        QTest::qWait(50);
        QVERIFY(!seen);
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, std::string("Please select a module and try again."));
        QCOMPARE(interaction_->shown[0].kind, mkInformation);
        // Instead of a dialog, exactly one information box with only an OK button appears.
        QCOMPARE(interaction_->shown[0].buttons, unsigned(mbOK));
    }

    void loggedAndMeasuredChannelsStayLiveAfterAnAddressSwitch()
    {
        TApplInfo& appl = window_->ApplInfo();
        TChannel* level = appl.FindChannel(LevelId);
        TChannel* speed = appl.FindChannel(SpeedId);
        level->Selected = true;
        appl.AddMeasuredChannel(level);
        speed->Selected = true;
        appl.AddMeasuredChannel(speed);
        TGraphInfo& graph = window_->GraphLog();
        graph.Channels[0] = level;
        graph.Channels[1] = speed;
        // Both channels are selected, measured and in the graph log before the switch.
        graph.ChannelCount = 2;

        interaction_->answers = {mrYes};
        PopupModuleId = Gja1;
        ActOnNextDialog<TModulePropDlg>([](TModulePropDlg* dialog) {
            // Index 2 is CAN address 2, held by GJA 2, so confirming asks to switch the two
            // modules.
            dialog->cbAddress->setCurrentIndex(2);
            dialog->btnOk->click();
        });
        window_->OverviewPopupMenu()->actions().front()->trigger();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        // GJA 1 has no name, so its caption has no ": name" part.
        QCOMPARE(interaction_->shown[0].text,
                 std::string("Do you want to switch CAN address between module \"VEXA GJA-A1\" and module "
                             "\"VEXA GJA-A2: Winch\"?"));

        // The channels swapped modules with their modules; the views hold the live objects.
        TChannel* levelNow = appl.FindChannel(SpeedId);
        TChannel* speedNow = appl.FindChannel(LevelId);
        QVERIFY(levelNow && speedNow);
        QCOMPARE(levelNow->Name1, std::string("Level"));
        QCOMPARE(speedNow->Name1, std::string("Speed"));
        // Either slot order is accepted; only that both slots hold live channel objects is
        // required.
        QVERIFY((graph.Channels[0] == levelNow && graph.Channels[1] == speedNow) ||
                (graph.Channels[0] == speedNow && graph.Channels[1] == levelNow));
        // The graph's slots are the measured channels: the log keeps both live.
        QCOMPARE(graph.ChannelCount, 2);
        QCOMPARE(appl.MeasuredChannels().size(), size_t(2));
        for (TChannel* measured : appl.MeasuredChannels())
            QVERIFY(measured == levelNow || measured == speedNow);
        QCOMPARE(appl.FindModule(Gja1)->Name1, std::string("Winch"));
        // The rows and pages follow the modules' new addresses.
        QVERIFY(window_->FindModulePanel(Gja1)->NameLabel()->text().endsWith(QStringLiteral(": Winch")));
        // After the rebuild no channel is current, and both modules still have pages.
        QCOMPARE(window_->CurrentChannelId(), NoChannelId);
        QVERIFY(window_->ModulePages().PageOf(Gja1));
        QVERIFY(window_->ModulePages().PageOf(Gja2));
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
};

VEXA_TOOL_TEST_MAIN(MainWindowModulePropertiesTest)
#include "MainWindowModulePropertiesTest.moc"
