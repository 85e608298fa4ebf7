// Stop measure soon after a start, over the real serial port code against the
// master-module emulator on a pseudo-terminal paced at 9600 baud: pressed
// from 0 to 0.8 s after the start on a module page (as soon as it can be
// pressed: the compatibility check takes about 0.4 s here), it leaves the
// master quiet and the tool not measuring, every time.

#include "ToolTestEnvironment.h"

#include "MasterHeldMeasuring.h"
#include "MasterWholeApplication.h"
#include "MeasuredApplicationSent.h"
#include "PtyMasterEmulator.h"
#include "PtyToolWindow.h"
#include "WaitUntil.h"

#include "link/ApplicationSend.h"
#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "model/ApplInfo.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vexa;
using namespace vexa::test;

namespace {

// Passed to the tool window on the emulator; the timings in the file's own comment hold at this
// rate.
constexpr int Baud = 9600;
constexpr int ModulePage = 2;

} // namespace

class StopMeasuringPtyTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void aStopSoonAfterTheStartLeavesTheMasterQuiet()
    {
        // Nine runs, at 0, 100, … 800 ms, each with its own emulator, taught master and window, so
        // nothing from an earlier stop carries over.
        for (int stopMs = 0; stopMs <= 800; stopMs += 100) {
            // Label for every check in this run, so a failure names the delay that caused it.
            const QByteArray when = "Stop pressed from " + QByteArray::number(stopMs) + " ms after the start";
            TPtyMasterEmulator emulator(true);
            TWholeMaster whole;
            THeldMeasuring held;
            TeachWholeApplication(emulator.Emulator(), whole);
            TeachHeldMeasuring(emulator.Emulator(), whole, held);
            auto window = ToolWindowOnTheEmulator(emulator, Baud);
            QVERIFY2(window->Link()->IsOpen(), when);

            const std::vector<int32_t> ids =
                OpenAndSendMeasuredApplication(*window, dir_.filePath(QStringLiteral("Measure.idt")));
            QVERIFY2(window->SelectPage(ModulePage), when);
            window->ApplInfo().AddMeasuredChannel(window->ApplInfo().FindChannel(ids.front()));

            QAction* stop = window->findChild<QAction*>("sbStop");
            bool pressed = false;
            QElapsedTimer sinceStart;
            // Triggers Stop once it is enabled. While it is still disabled, it retries every 5 ms
            // until EventWaitMs after the start and then gives up, leaving pressed false so the
            // wait below fails with this run's label.
            std::function<void()> press = [&] {
                if (stop->isEnabled()) {
                    pressed = true;
                    stop->trigger();
                } else if (sinceStart.elapsed() < EventWaitMs) {
                    QTimer::singleShot(5, window.get(), press);
                }
            };
            // Started before the press is scheduled, so the retry limit and stopMs count from the
            // same moment.
            sinceStart.start();
            QTimer::singleShot(stopMs, window.get(), press);
            window->StartMeasuring();
            QVERIFY2(ProcessEventsUntil([&] { return pressed; }), when);
            QVERIFY2(!window->Measuring(), when);
            // Reads the emulator's streaming flag under its lock; the master itself must stop
            // streaming, not just the tool.
            QVERIFY2(ProcessEventsUntil([&] { return !emulator.Locked([](TMasterEmulator& e) { return e.Streaming(); }); }),
                     when + ": the master goes on streaming");
            // Checked again after the master falls quiet, so measuring has not come back while the
            // master was being stopped.
            QVERIFY2(!window->Measuring(), when);
            QVERIFY2(window->findChild<QAction*>("sbStart")->isEnabled(), when);
            // Closes the window inside the run, before the emulator it is linked to is destroyed
            // at the end of the iteration.
            window.reset();
        }
    }

private:
    // Shared by all nine runs; each run writes Measure.idt at the same path.
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(StopMeasuringPtyTest)
#include "StopMeasuringPtyTest.moc"
