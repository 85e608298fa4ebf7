// The measuring controls after each command that rebuilds the main window's
// pages (module properties with a new name or a new CAN address, removing a
// module, a new application and its first module, a module added beside the
// page shown): they follow the page shown once the command is over, and F4
// then starts measuring there, after offering to send the changes.

#include "MeasuringRig.h"
#include "ModalDialogDriver.h"
#include "ToolTestEnvironment.h"

#include "editors/ModuleDialog.h"
#include "model/ApplInfo.h"
#include "model/IDPCommands.h"
#include "tool/MainWindow.h"
#include "tool/modprops/ModulePropDlg.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/send/SendAppDlg.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <vector>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::measuringtest;
using vexa::testing::ActOnNextDialog;

namespace {

constexpr const char* SendQuestion =
    "Your changes have not been sent to your VEXA system. Do you want to send your changes now?";

constexpr TModuleId Gja1 = MakeModuleId(mtGJA, 1);
constexpr TModuleId Gja2 = MakeModuleId(mtGJA, 2);
constexpr TModuleId Gja3 = MakeModuleId(mtGJA, 3);

// The commands that rebuild the pages, as the user gives them.
enum TRebuild { rbPropertiesName, rbPropertiesAddress, rbRemoveModule, rbNewThenAddModule, rbAddModule };

// The page the command starts on and the one expected after it.
enum TPageAt { atOverview, atMaster, atExpansion };

QAction* Action(TMainWindow& window, const char* name)
{
    auto* action = window.findChild<QAction*>(QLatin1String(name));
    if (!action)
        qFatal("no action %s", name);
    return action;
}

QWidget* PageAt(TMainWindow& window, TPageAt at)
{
    switch (at) {
    case atOverview: return window.OverviewPage();
    case atMaster: return window.ModulePages().PageOf(HvqId);
    case atExpansion: return window.ModulePages().PageOf(Gja1);
    }
    return nullptr;
}

// The add-module dialog answered with the module's type and address.
void AddModule(TMainWindow& window, const QString& type, int address)
{
    ActOnNextDialog<TModuleDialog>([type, address](TModuleDialog* dialog) {
        dialog->cbType->setCurrentIndex(dialog->cbType->findText(type));
        if (address >= 0)
            dialog->cbIndex->setCurrentIndex(dialog->cbIndex->findText(QString::number(address)));
        dialog->btnOk->click();
    });
    Action(window, "miAddModule")->trigger();
}

// The properties of the module of the page shown, changed by the user.
void ChangeProperties(TMainWindow& window, std::function<void(TModulePropDlg*)> change)
{
    bool seen = false;
    ActOnNextDialog<TModulePropDlg>(
        [change](TModulePropDlg* dialog) {
            change(dialog);
            dialog->btnOk->click();
        },
        &seen);
    Action(window, "miModProp")->trigger();
    QVERIFY(seen);
}

void Rebuild(TMainWindow& window, ScriptedInteraction& user, TRebuild rebuild)
{
    switch (rebuild) {
    case rbPropertiesName:
        ChangeProperties(window, [](TModulePropDlg* dialog) { dialog->edName2->setText(QStringLiteral("Kran")); });
        break;
    case rbPropertiesAddress:
        // Moved to a free address: the move is confirmed.
        user.answers = {mrYes};
        ChangeProperties(window, [](TModulePropDlg* dialog) { dialog->cbAddress->setCurrentIndex(3); });
        QVERIFY(window.ApplInfo().FindModule(Gja3));
        break;
    case rbRemoveModule:
        user.answers = {mrYes};
        Action(window, "miRemModule")->trigger();
        QVERIFY(!window.ApplInfo().FindModule(Gja1));
        break;
    case rbNewThenAddModule:
        Action(window, "miNew")->trigger();
        QVERIFY(window.ApplInfo().IsEmpty());
        // The first module is the master.
        AddModule(window, QStringLiteral("VEXA HVQ"), -1);
        QVERIFY(window.ApplInfo().FindModule(HvqId));
        break;
    case rbAddModule:
        AddModule(window, QStringLiteral("VEXA GJA"), 2);
        QVERIFY(window.ApplInfo().FindModule(Gja2));
        break;
    }
}

// F4 in the main window, made the active window first.
void PressF4(TMainWindow& window)
{
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F4);
}

} // namespace

class MeasureControlsAfterRebuildTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        user_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(user_); }

    void controlsFollowThePageShownAfterTheRebuild_data()
    {
        QTest::addColumn<int>("rebuild");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("measured");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("ready");
        // Whether the user sends the changes when the start offers it.
        QTest::addColumn<bool>("send");
        QTest::newRow("properties: name, from an expansion's page") << int(rbPropertiesName) << int(atExpansion)
                                                                    << false << int(atOverview) << true << true;
        QTest::newRow("properties: name, from a page with a measured channel")
            << int(rbPropertiesName) << int(atMaster) << true << int(atOverview) << true << true;
        QTest::newRow("properties: CAN address") << int(rbPropertiesAddress) << int(atExpansion) << false
                                                 << int(atOverview) << true << true;
        QTest::newRow("remove module") << int(rbRemoveModule) << int(atExpansion) << false << int(atOverview) << true
                                       << true;
        // Not sent: the start goes on with the sent flag set, after the check
        // has asked about the application the master holds.
        QTest::newRow("new, then add module") << int(rbNewThenAddModule) << int(atExpansion) << false
                                              << int(atOverview) << true << false;
        QTest::newRow("add module beside a page with a measured channel")
            << int(rbAddModule) << int(atMaster) << true << int(atMaster) << true << true;
        QTest::newRow("add module beside a page without measured channels")
            << int(rbAddModule) << int(atExpansion) << false << int(atExpansion) << false << true;
    }

    void controlsFollowThePageShownAfterTheRebuild()
    {
        QFETCH(int, rebuild);
        QFETCH(int, from);
        QFETCH(bool, measured);
        QFETCH(int, shown);
        QFETCH(bool, ready);
        QFETCH(bool, send);
        Rig rig;
        rig.OpenAndLoad(50, {Gja1});
        TMainWindow& window = *rig.window;
        if (measured)
            window.ApplInfo().AddMeasuredChannel(rig.Channel(Fp1));
        QVERIFY(window.SelectPage(window.PageControl()->indexOf(PageAt(window, TPageAt(from)))));

        Rebuild(window, *user_, TRebuild(rebuild));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(window.PageControl()->currentWidget(), PageAt(window, TPageAt(shown)));
        QVERIFY(!window.ApplInfo().Sent);

        // Ready: the start button and the menu's start, with its start caption.
        QAction* sbStart = Action(window, "sbStart");
        QAction* miMeasure = Action(window, "miMeasure");
        QCOMPARE(sbStart->isEnabled(), ready);
        QCOMPARE(miMeasure->isEnabled(), ready);
        QCOMPARE(miMeasure->text(), QStringLiteral("&Start measure"));
        QVERIFY(!Action(window, "sbStop")->isEnabled());

        // F4 offers the send first; the start goes on once it is sent, or
        // once the user declined.
        std::vector<uint16_t> requests;
        rig.onRequest = [&](const TIDPMsg& request) { requests.push_back(request.GetCommand()); };
        const size_t boxesBefore = user_->shown.size();
        user_->answers = {send ? mrYes : mrNo, mrYes};
        bool sendShown = false;
        if (ready && send)
            ActOnNextDialog<TSendAppDlg>([](TSendAppDlg* dialog) { dialog->btnSend->click(); }, &sendShown);
        PressF4(window);

        if (!ready) {
            rig.onRequest = nullptr;
            QCOMPARE(user_->shown.size(), boxesBefore);
            QVERIFY(requests.empty());
            QVERIFY(!window.Measuring());
            return;
        }
        QVERIFY(user_->shown.size() > boxesBefore);
        QCOMPARE(user_->shown[boxesBefore].text, std::string(SendQuestion));
        QCOMPARE(sendShown, send);
        // Nothing failed on the way: every further box is a question.
        for (size_t i = boxesBefore + 1; i < user_->shown.size(); ++i)
            QVERIFY2(user_->shown[i].kind == mkConfirmation, user_->shown[i].text.c_str());
        QVERIFY(window.ApplInfo().Sent);
        QVERIFY(window.Measuring());
        QCOMPARE(window.PageControl()->currentWidget(), PageAt(window, TPageAt(shown)));
        // The overview polls the modules' status, a module page asks for its channels' values.
        const uint16_t poll = shown == atOverview ? cmdGetModuleStatus : cmdGetMeasValues;
        const auto asked = [&] { return std::find(requests.begin(), requests.end(), poll) != requests.end(); };
        rig.RunUntil(asked);
        rig.onRequest = nullptr;
        QVERIFY(asked());
        QVERIFY(Action(window, "sbStop")->isEnabled());
        QCOMPARE(miMeasure->text(), QStringLiteral("&Stop measure"));
    }

private:
    std::unique_ptr<ScriptedInteraction> user_;
};

VEXA_TOOL_TEST_MAIN(MeasureControlsAfterRebuildTest)
#include "MeasureControlsAfterRebuildTest.moc"
