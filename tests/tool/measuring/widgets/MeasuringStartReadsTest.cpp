// The reads a measuring start makes after its check (every module on the
// system overview, the master's cycle time on the graph page) on the fake
// port, with a close delivered as the window manager sends it while they wait
// for the master. The progress window is up then and blocks the main window:
// a close of the main window is not taken (the start reads on and measures),
// while the progress window's own close, or Esc in it, is its Abort: the
// start ends after the request under way, with "Transmission aborted". (The
// keys pressed meanwhile are OverviewReadKeysTest's.) An Esc while the check
// before the reads tries a code the master refuses ends the start as well:
// no further code is tried and none is asked for.

#include "MeasuringRig.h"
#include "PlatformInput.h"
#include "ScriptedAppCodeEntry.h"
#include "ToolTestEnvironment.h"

#include "linkui/CommProgressDlg.h"
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/ApplInfo.h"
#include "model/IDPCommands.h"
#include "tool/MainWindow.h"
#include "tool/StatusPanels.h"

#include <QWindow>
#include <QtTest>

#include <vector>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::measuringtest;

namespace {

constexpr int OverviewPage = 0;
constexpr int GraphPage = 1;

// What the window manager is asked to do while the read waits.
enum TInput { CloseMainWindow, CloseProgressWindow, EscInProgressWindow };

// Counts the closes that reach a widget.
class TCloseCount : public QObject {
public:
    explicit TCloseCount(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Starts measuring on the page of the loaded application; meanwhile runs
// while the tool waits for the reply to the reads' first request. The
// requests the master takes from then on are kept in later.
void StartWithTheReadRunning(Rig& rig, int page, const std::function<void()>& meanwhile,
                             std::vector<uint16_t>& later)
{
    if (page == GraphPage)
        rig.window->ApplInfo().AddMeasuredChannel(rig.Channel(Fp1));
    QVERIFY(rig.window->SelectPage(page));
    bool done = false;
    rig.onRequest = [&](const TIDPMsg& request) {
        if (done) {
            later.push_back(request.GetCommand());
            return;
        }
        if (request.GetCommand() != cmdGetModuleInfo)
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
    void cleanup()
    {
        RemoveScriptedInteraction(interaction_);
        AppCodeTable = TAppCodeTable();
    }

    void aCloseDuringTheReadIsTheProgressWindowsAlone_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("input");
        QTest::newRow("overview, main window closed") << OverviewPage << int(CloseMainWindow);
        QTest::newRow("graph, main window closed") << GraphPage << int(CloseMainWindow);
        QTest::newRow("overview, progress window closed") << OverviewPage << int(CloseProgressWindow);
        QTest::newRow("graph, progress window closed") << GraphPage << int(CloseProgressWindow);
        QTest::newRow("overview, Esc") << OverviewPage << int(EscInProgressWindow);
    }

    void aCloseDuringTheReadIsTheProgressWindowsAlone()
    {
        QFETCH(int, page);
        QFETCH(int, input);
        Rig rig;
        rig.OpenAndLoad();
        // A close the main window took would ask this.
        rig.window->ApplInfo().Saved = false;
        TCommProgressDlg* progress = rig.window->CommProgressDlg();
        QVERIFY(progress);
        const TCloseCount mainCloses(rig.window.get());
        std::vector<uint16_t> later;
        bool delivered = false;
        StartWithTheReadRunning(
            rig, page,
            [&] {
                QVERIFY(progress->isVisible());
                delivered = true;
                if (input == CloseMainWindow)
                    PostWindowClose(rig.window->windowHandle());
                else if (input == CloseProgressWindow)
                    PostWindowClose(progress->windowHandle());
                else
                    PostKeyClick(progress->windowHandle(), Qt::Key_Escape);
                HandOnAsAWaitDoes();
            },
            later);
        QVERIFY(delivered);

        const bool aborted = input != CloseMainWindow;
        // The progress window blocks the main window: its close never reaches it.
        QCOMPARE(mainCloses.count, 0);
        QVERIFY(rig.window->isVisible());
        QVERIFY(interaction_->shown.empty());
        QCOMPARE(rig.window->Measuring(), !aborted);
        QCOMPARE(rig.window->Link()->State() == lsIdle, aborted);
        QVERIFY(!rig.window->Link()->Waiting());
        if (aborted) {
            // The request under way ends the start: no further one goes out.
            QVERIFY2(later.empty(), QByteArray::number(later.size()).constData());
            QVERIFY(rig.window->StatusPanels()->LinkStatus().endsWith(QStringLiteral("Transmission aborted")));
        } else {
            // The module read to its end, into the whole application.
            QCOMPARE(rig.window->ApplInfo().GetModuleCount(), size_t(1));
            QVERIFY(rig.window->StatusPanels()->LinkStatus().endsWith(QStringLiteral("Measuring...")));
        }
    }

    void anEscWhileTheChecksCodeIsTriedEndsTheStart()
    {
        Rig rig;
        rig.OpenAndLoad();
        // The master takes none of the codes the table holds: the check's
        // compare would try each of them, then ask for one.
        ScriptedAppCodeEntry codeEntry;
        rig.check.Code = "GEHEIM";
        TAppCodeList codes;
        codes.Add("Alpha");
        codes.Add("Beta");
        AppCodeTable.FillFromCodes(codes);
        TCommProgressDlg* progress = rig.window->CommProgressDlg();
        QVERIFY(progress);
        int tries = 0;
        bool delivered = false;
        rig.onRequest = [&](const TIDPMsg& request) {
            if (request.GetCommand() != cmdGetApplInfo || ++tries != 1)
                return;
            rig.fake.clock.ScheduleAfter(1000, [&] {
                QVERIFY(progress->isVisible());
                delivered = true;
                PostKeyClick(progress->windowHandle(), Qt::Key_Escape);
                HandOnAsAWaitDoes();
            });
        };
        rig.window->StartMeasuring();
        rig.onRequest = nullptr;
        QVERIFY(delivered);
        QCOMPARE(tries, 1);
        QCOMPARE(codeEntry.askedForAnyCode, 0);
        QVERIFY(interaction_->shown.empty());
        QVERIFY(!rig.window->Measuring());
        QVERIFY(rig.window->StatusPanels()->LinkStatus().endsWith(QStringLiteral("Transmission aborted")));
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(MeasuringStartReadsTest)
#include "MeasuringStartReadsTest.moc"
