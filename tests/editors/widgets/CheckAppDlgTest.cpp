// "Warnings and statistics": the report is built as the dialog shows, the
// error and warning marks blink every 500 ms while their lists hold entries,
// the calm marks stay steady otherwise, a module or group node selects
// nothing and a channel node asks the main window for its channel.

#include "EditorTestHost.h"

#include "desktop/VX.h"
#include "editors/CheckAppDlg.h"
#include "editors/CheckTreeView.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

// Gives the channel an explicit id from kind, module type, module index 0 and number. Returns a
// raw pointer the application owns.
TChannel* Add(TApplInfo& appl, uint8_t kind, uint8_t moduleType, uint8_t number)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->SetId(MakeChannelId(kind, moduleType, 0, number));
    return appl.AddChannel(std::move(channel));
}

} // namespace

class CheckAppDlgTest : public QObject {
    Q_OBJECT

private slots:
    void errorsBlinkAndChannelNodesGoToTheChannel()
    {
        TApplInfo appl;
        // An HVQ module with cycle time 50, and a Nuv module that will carry the two channels
        // below.
        appl.AddModule(MakeModuleId(mtHVQ, 0))->CycleTime = 50;
        appl.AddModule(MakeModuleId(mtNuv, 0));
        // DIN 5 and DOUT 0 on the same Nuv module. The test expects the report to list them as a
        // shared pin conflict with count 2.
        TChannel* din = Add(appl, ctDIN, mtNuv, 5);
        Add(appl, ctDOUT, mtNuv, 0);
        TestEditorHost host;
        TCheckAppDlg dialog(appl, host, true);
        dialog.show();
        // The report is built while the dialog shows, so the checks wait until the window is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.Timer1->interval(), 500);
        QCOMPARE(dialog.tvErrors->topLevelItem(0)->text(0), QString("Shared pin conflict: 2"));
        QVERIFY(dialog.imNoError->isHidden());
        QVERIFY(dialog.VX->toolTip().startsWith(
            QString("The \"Errors\" list shows all errors in the current application.\n")));

        // Records the mark's current state and waits up to 5 s for it to flip. The 500 ms timer
        // should do that within one tick.
        const bool before = dialog.imError->isVisible();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.imError->isVisible() != before, 5000);
        QCOMPARE(dialog.bgError->isVisible(), dialog.imError->isVisible());

        QTreeWidgetItem* group = dialog.tvErrors->topLevelItem(0);
        QTreeWidgetItem* pin = group->child(0);
        // Selecting the group node and then the pin node must not navigate. Only the channel leaf
        // below the pin makes the host go to a channel.
        dialog.tvErrors->setCurrentItem(group);
        dialog.tvErrors->setCurrentItem(pin);
        QVERIFY(host.goneTo.empty());
        dialog.tvErrors->setCurrentItem(pin->child(0));
        QCOMPARE(host.goneTo, std::vector<TChannelId>{din->GetId()});
    }

    void noErrorsStaySteady()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtHVQ, 0))->CycleTime = 50;
        TestEditorHost host;
        TCheckAppDlg dialog(appl, host, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // With empty lists, each tree shows a single placeholder item.
        QCOMPARE(dialog.tvErrors->topLevelItem(0)->text(0), QString("No errors"));
        QCOMPARE(dialog.tvWarnings->topLevelItem(0)->text(0), QString("No warnings"));
        QVERIFY(dialog.VX->toolTip().isEmpty());
        // Three samples 300 ms apart span 900 ms, longer than one 500 ms tick, so any blink would
        // be caught.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(dialog.imNoError->isVisible());
            QVERIFY(dialog.imError->isHidden());
            QVERIFY(dialog.imNoWarning->isVisible());
            QTest::qWait(300);
        }
    }
};

QTEST_MAIN(CheckAppDlgTest)
#include "CheckAppDlgTest.moc"
