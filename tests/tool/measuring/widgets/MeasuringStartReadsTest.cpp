// The reads a measuring start makes after its check (every module on the
// system overview, the master's cycle time on the graph page) on the fake
// port: a close that comes while they wait for the master waits for their
// end, then asks and ends the program; the read goes on into the whole
// application. (The keys pressed meanwhile are OverviewReadKeysTest's: only
// the platform delivers them as a user presses them.)

#include "MeasuringRig.h"
#include "ToolTestEnvironment.h"

#include "linkui/CommProgressDlg.h"
#include "model/ApplInfo.h"
#include "model/IDPCommands.h"
#include "tool/MainWindow.h"

#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::measuringtest;

namespace {

constexpr int OverviewPage = 0;
constexpr int GraphPage = 1;

const char* const NotSavedQuestion = "Your changes are not saved.";

// Starts measuring on the page of the loaded application; meanwhile runs
// while the tool waits for the reply to the reads' first request.
void StartWithTheReadRunning(Rig& rig, int page, const std::function<void()>& meanwhile)
{
    if (page == GraphPage)
        rig.window->ApplInfo().AddMeasuredChannel(rig.Channel(Fp1));
    QVERIFY(rig.window->SelectPage(page));
    bool done = false;
    rig.onRequest = [&](const TIDPMsg& request) {
        if (done || request.GetCommand() != cmdGetModuleInfo)
            return;
        done = true;
        rig.fake.clock.ScheduleAfter(1000, meanwhile);
    };
    rig.window->StartMeasuring();
    rig.onRequest = nullptr;
    QVERIFY(done);
}

} // namespace

class MeasuringStartReadsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void aCloseDuringTheReadEndsTheProgramAfterIt_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("overview") << OverviewPage;
        QTest::newRow("graph") << GraphPage;
    }

    void aCloseDuringTheReadEndsTheProgramAfterIt()
    {
        QFETCH(int, page);
        Rig rig;
        rig.OpenAndLoad();
        QWindow* handle = rig.window->windowHandle();
        QVERIFY(handle);
        QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
        StartWithTheReadRunning(rig, page, [&] {
            rig.window->ApplInfo().Saved = false;
            // As the window manager asks a window to close.
            QCloseEvent close;
            QCoreApplication::sendEvent(handle, &close);
        });
        // The close waits for the end of the read; then it asks, and Yes
        // would save: No ends the program.
        interaction_->answers = {mrNo};
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window->isVisible(), 10000);
        QVERIFY(!rig.window->Measuring());
        size_t asked = 0;
        for (const auto& box : interaction_->shown)
            asked += box.text.rfind(NotSavedQuestion, 0) == 0 ? 1 : 0;
        QCOMPARE(asked, size_t(1));
        // The module read to its end, into the whole application.
        QCOMPARE(rig.window->ApplInfo().GetModuleCount(), size_t(1));
        QCOMPARE(rig.window->Link()->State(), lsIdle);
        QVERIFY(!rig.window->Link()->Waiting());
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(MeasuringStartReadsTest)
#include "MeasuringStartReadsTest.moc"
