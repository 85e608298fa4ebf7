// Measuring in the main window against the master-module emulator on the fake
// port: the overview's status poll, the channel-value stream on a module page
// and on the graph page, the compatibility check before a start, the send
// question, failures, page changes, "&Reset selected", and the channel
// editor's unapplied edit through the end of measuring.

#include "MeasuringRig.h"
#include "ToolTestEnvironment.h"

#include "FakeLink.h"
#include "MasterApplicationStore.h"
#include "MasterChannelStore.h"
#include "MasterCodeCheck.h"
#include "MasterIdentities.h"
#include "MasterMeasuring.h"
#include "MasterModuleStore.h"
#include "ChannelSamples.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "editors/ChannelDlg.h"
#include "link/ApplicationSend.h"
#include "link/CommProgress.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ProtocolErrors.h"
#include "model/StatusTexts.h"
#include "tool/controls/ChannelCellMouse.h"
#include "tool/controls/ChannelControl.h"
#include "tool/documents/DocumentController.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/measuring/MeasureMessages.h"
#include "tool/measuring/Multimeter.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModulePanel.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/pages/OverviewRows.h"
#include "desktop/PendingRequests.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <set>

using namespace vexa;
using namespace vexa::test;

using namespace vexa::measuringtest;

// Each test builds its own Rig, opens and sends the test application with OpenAndLoad, and then
// drives measuring through the window's actions, cell clicks or direct calls. Time passes only
// when Run advances the fake port's virtual clock and then processes Qt events. The checks read
// the window's state, the link state, the emulator's request and frame counters, the bytes written
// to the port, and the messages the scripted interaction recorded. init and cleanup bracket every
// test function, so settings and scripted answers never carry over from one test to the next.
class MeasuringTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Stored settings are erased before every test so that none left by an earlier test
        // affects this one.
        EraseAllSettings();
        // The scripted interaction records each message box the tool shows in shown and answers it
        // from answers, so no real dialog blocks the test.
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    // Status polling on the overview page: the poll starts with measuring and stops with it.
    void overviewPollShowsModuleStatuses()
    {
        Rig rig;
        rig.OpenAndLoad();
        QVERIFY(interaction_->shown.empty());
        // The label is expected to read the text of code 130, which equals 0x82, the low byte of
        // the status set here.
        rig.measuring.ModuleStatuses[HvqId] = 0x1282;
        QVERIFY(rig.window->findChild<QAction*>("sbStart")->isEnabled());
        const int identified = rig.Master().RequestCount(cmdIdentify);
        rig.window->StartMeasuring();
        QVERIFY(rig.window->Measuring());
        // A start makes exactly one identify request, the compatibility check, before it polls.
        QCOMPARE(rig.Master().RequestCount(cmdIdentify), identified + 1);
        QVERIFY(rig.window->windowTitle().endsWith(QStringLiteral(" [Measuring]")));
        QVERIFY(rig.window->findChild<QAction*>("sbStop")->isEnabled());
        QCOMPARE(rig.window->findChild<QAction*>("miMeasure")->text(), QStringLiteral("&Stop measure"));
        rig.Run(300);
        // 300 ms of virtual time must give at least three status requests, and only the master
        // module may be polled.
        QVERIFY(rig.measuring.StatusRequests >= 3);
        QCOMPARE(rig.measuring.PolledModules, std::vector<uint16_t>{HvqId});
        QCOMPARE(rig.window->FindModulePanel(HvqId)->ValueLabel(olStatus)->text(),
                 QString::fromStdString(StatusCodeText(130)));

        rig.window->miMeasureClick();
        QVERIFY(!rig.window->Measuring());
        QCOMPARE(rig.window->Link()->State(), lsIdle);
        QVERIFY(!rig.window->windowTitle().contains(QStringLiteral("[Measuring]")));
        // No poll goes out after the stop (one written before it may still be
        // on its way to the master).
        const auto pollsWritten = [&rig] {
            // A command is the first two written bytes read low byte first, so a write shorter
            // than two bytes never counts as a poll.
            return std::count_if(rig.fake.port->Writes().begin(), rig.fake.port->Writes().end(), [](const auto& w) {
                return w.Bytes.size() >= 2 && (w.Bytes[0] | w.Bytes[1] << 8) == cmdGetModuleStatus;
            });
        };
        const auto polls = pollsWritten();
        rig.Run(300);
        QCOMPARE(pollsWritten(), polls);
        // The master may take a poll written just before the stop but never more polls than were
        // written.
        QVERIFY(rig.measuring.StatusRequests <= int(polls));
        QVERIFY(rig.window->findChild<QAction*>("sbStart")->isEnabled());
    }

    void aValueClickStartsMeasuringAndValuesReachTheCells()
    {
        Rig rig;
        rig.OpenAndLoad();
        QVERIFY(rig.window->SelectPage(ModulePage));
        // With auto start on, the click on a value both selects the channel and starts measuring.
        QVERIFY(rig.window->AutoStart());
        rig.measuring.Sources[Fp1] = {TValueShape::Constant, 0x1280, 0, 256, 10, 100};
        rig.measuring.Sources[Fp2] = {TValueShape::Constant, -512, 0, 256, 10, 150};
        rig.ClickValue(Fp1);
        QVERIFY(rig.Channel(Fp1)->Selected);
        QVERIFY(rig.window->Measuring());
        QVERIFY(rig.Cell(Fp1)->ShowValue());
        rig.Run(200);
        // Only the selected channel may be in the master's channel request.
        QCOMPARE(rig.measuring.RequestedIds, std::vector<int32_t>{Fp1});
        QCOMPARE(rig.Channel(Fp1)->MeasuredValue, 0x1280);
        QCOMPARE(rig.Cell(Fp1)->Value(), QString::fromStdString(rig.Channel(Fp1)->GetValueText(LocaleDecimalSeparator())));
        QCOMPARE(rig.Cell(Fp1)->Status(), csOK);
        QCOMPARE(rig.Cell(Fp1)->HintValue(), QString::fromStdString(StatusCodeText(100)));

        // A channel added while measuring: the next message has one record too few.
        const int requests = rig.measuring.ChannelRequests;
        rig.ClickValue(Fp2);
        QVERIFY(rig.Channel(Fp2)->Selected);
        // The restart waits for the line to go quiet after the stop frame.
        rig.Run(1000);
        // Selecting a second channel while measuring must rebuild the request exactly once, now
        // listing both channels in selection order.
        QCOMPARE(rig.measuring.ChannelRequests, requests + 1);
        QCOMPARE(rig.measuring.RequestedIds, (std::vector<int32_t>{Fp1, Fp2}));
        QCOMPARE(rig.Cell(Fp2)->Status(), csWarning);

        // Status codes as the cells show them.
        const std::vector<std::pair<uint8_t, TChannelStatus>> statuses{
            {40, csError}, {100, csOK}, {150, csWarning}, {200, csError}, {10, csNone}};
        // Each status is set on the source, and after 100 ms the cell must show the status kind
        // paired with it.
        for (const auto& [status, cellStatus] : statuses) {
            rig.measuring.Sources[Fp1].Status = status;
            rig.Run(100);
            QCOMPARE(rig.Cell(Fp1)->Status(), cellStatus);
        }

        // A wrong count, an unknown id and a short frame each rebuild the request.
        for (int* fault :
             {&rig.measuring.WrongCountFrames, &rig.measuring.UnknownIdFrames, &rig.measuring.ShortFrames}) {
            // For each fault kind in turn, one faulty frame is injected; within a second the
            // request must be sent again exactly once and measuring must go on.
            const int before = rig.measuring.ChannelRequests;
            *fault = 1;
            rig.Run(1000);
            QCOMPARE(rig.measuring.ChannelRequests, before + 1);
            QVERIFY(rig.window->Measuring());
        }
        // No fault up to this point may reach the user as a message box.
        QVERIFY(interaction_->shown.empty());

        // The master ends the stream with a frame of 4 bytes.
        rig.measuring.EndFrames = 1;
        rig.Run(200);
        QVERIFY(!rig.window->Measuring());
    }

    // Two unanswered measuring requests end measuring with the link's no-response error.
    void noAcknowledgeTwiceStopsWithTheLinksError()
    {
        Rig rig;
        rig.OpenAndLoad();
        rig.window->SelectPage(ModulePage);
        rig.window->ApplInfo().AddMeasuredChannel(rig.Channel(Fp1));
        // The emulator ignores the first two measuring requests, so both tries of the link go
        // unanswered.
        rig.Master().IgnoreCommand(cmdGetMeasValues, 2);
        rig.window->StartMeasuring();
        QVERIFY(rig.window->Measuring());
        // Three seconds is long enough for both tries to time out.
        rig.Run(3000);
        QVERIFY(!rig.window->Measuring());
        QCOMPARE(rig.Master().RequestCount(cmdGetMeasValues), 2);
        QVERIFY(!interaction_->shown.empty());
        // The message is the link's error text behind the "VEXA: " prefix.
        QCOMPARE(interaction_->shown.back().text, "VEXA: " + ProtocolErrorText(peNoResponse));
        QCOMPARE(rig.window->Link()->State(), lsIdle);
    }

    // The compatibility check before a start refuses both a master without an application and one
    // holding a different description.
    void theCompatibilityCheckKeepsMeasuringOff()
    {
        Rig rig;
        rig.OpenAndLoad();
        // No application in the master.
        rig.report.HoldsApplication = false;
        rig.Master().SetAnswer(cmdIdentify, IdentifyReplyOf(rig.report));
        rig.window->StartMeasuring();
        QVERIFY(!rig.window->Measuring());
        QCOMPARE(interaction_->shown.back().text,
                 std::string("Invalid application. Please send a valid application to the VEXA system and try again."));
        // Another description, answered No.
        rig.report.HoldsApplication = true;
        rig.Master().SetAnswer(cmdIdentify, IdentifyReplyOf(rig.report));
        rig.window->ApplInfo().Description = "Bagger";
        interaction_->shown.clear();
        // No to the question about the other description must leave measuring off after exactly
        // one confirmation box.
        interaction_->answers = {mrNo};
        rig.window->StartMeasuring();
        QVERIFY(!rig.window->Measuring());
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].kind, mkConfirmation);
        // No status poll may go out after a refused check.
        QCOMPARE(rig.measuring.StatusRequests, 0);
    }

    // The send question is asked only once for an unsent change, and never when there is no send
    // command.
    void theSendQuestionComesOncePerChange()
    {
        Rig rig;
        rig.OpenAndLoad();
        int sends = 0;
        // The send hook counts calls instead of sending, so a send would show up as sends > 0.
        rig.window->Documents().Hooks.send = [&sends] {
            ++sends;
            return true;
        };
        rig.window->ApplInfo().Sent = false;
        // Answering No keeps the change unsent but still starts measuring.
        interaction_->answers = {mrNo};
        rig.window->StartMeasuring();
        QVERIFY(rig.window->Measuring());
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(
            interaction_->shown[0].text,
            std::string("Your changes have not been sent to your VEXA system. Do you want to send your changes now?"));
        // The expected default button is 2.
        QCOMPARE(interaction_->shown[0].defaultButton, 2);
        rig.window->StopMeasuring();
        rig.window->StartMeasuring();
        QVERIFY(rig.window->Measuring());
        // The second start after the stop must not ask again, although Sent is still false.
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(sends, 0);
        // Without a send command nothing is asked.
        rig.window->StopMeasuring();
        rig.window->Documents().Hooks.send = nullptr;
        rig.window->ApplInfo().Sent = false;
        rig.window->StartMeasuring();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        // Without a send hook the start asks nothing and counts the application as sent.
        QVERIFY(rig.window->ApplInfo().Sent);
    }

    // The graph page's sample interval, the log it fills, and what a start does with a measured
    // log.
    void graphPageSampleIntervalAndLog()
    {
        Rig rig;
        rig.OpenAndLoad(40);
        TApplInfo& appl = rig.window->ApplInfo();
        TGraphInfo& log = rig.LogOnTheGraph(Fp1);
        // The application's master now says 30 ms; the master module keeps 40.
        appl.GetMasterModule()->CycleTime = 30;
        rig.window->SelectPage(1);
        // SampleInterval is set to 50 before the start so that the checks below show it was
        // overwritten.
        SampleInterval = 50;
        rig.window->StartMeasuring();
        QVERIFY(rig.window->GraphMeasuring());
        // The interval must be 40, the cycle time the master module was loaded with, and not 30
        // from the application or the preset 50.
        QCOMPARE(int(SampleInterval), 40);
        // 25 × 20 + 10 = 510 ms of virtual time.
        rig.Run(25 * 20 + 10);
        QVERIFY(rig.window->LastSampleIndex() >= 20);
        // Saved is set just before the stop so the next check shows that stopping with log data
        // marks the document unsaved.
        appl.Saved = true;
        rig.window->StopMeasuring();
        QVERIFY(!rig.window->GraphMeasuring());
        QVERIFY(log.HasData);
        QVERIFY(!appl.Saved);

        // A start would clear the measured log, so it asks first: Cancel keeps measuring off.
        interaction_->answers = {mrCancel};
        rig.window->StartMeasuring();
        QVERIFY(!rig.window->Measuring());
        QCOMPARE(interaction_->shown.back().text, std::string(LogNotSavedQuestion));
        QVERIFY(log.HasData);

        // No: the master module cannot be read, the application's cycle time.
        interaction_->answers = {mrNo};
        // With the master module's read refused, the interval falls back to the application's 30
        // ms.
        rig.refused = {cmdGetModule};
        rig.window->StartMeasuring();
        QCOMPARE(int(SampleInterval), 30);
        QVERIFY(!log.HasData);
        // 10 × 20 − 10 = 190 ms, which must leave fewer than 20 samples.
        rig.Run(10 * 20 - 10);
        QVERIFY(rig.window->LastSampleIndex() < 20);
        appl.Saved = true;
        rig.window->StopMeasuring();
        // After this stop no sample index is left, and with no log data Saved stays true.
        QCOMPARE(rig.window->LastSampleIndex(), -1);
        QVERIFY(!log.HasData);
        QVERIFY(appl.Saved);

        // A cycle time of 0 is never the interval.
        appl.GetMasterModule()->CycleTime = 0;
        rig.window->StartMeasuring();
        QCOMPARE(int(SampleInterval), 30);
        rig.window->StopMeasuring();
    }

    // Sample indices must stay one per stream frame when the master's millisecond time stamp wraps
    // past 2^32.
    void timeStampsPastTheTickWrapKeepOneSamplePerCycle()
    {
        Rig rig;
        rig.OpenAndLoad(50);
        rig.LogOnTheGraph(Fp1);
        rig.window->SelectPage(1);
        // 50 ms x the stamp passes 2^32 ms after the fifth cycle.
        rig.measuring.StartCycle = 85'899'341;
        rig.window->StartMeasuring();
        // 12 × 20 + 10 = 250 ms of virtual time.
        rig.Run(12 * 20 + 10);
        const int frames = rig.Master().StreamFramesSent();
        QVERIFY(frames >= 10);
        // The last index must equal the frame count minus one: a wrapped stamp neither skips nor
        // repeats a sample.
        QCOMPARE(rig.window->LastSampleIndex(), frames - 1);
        rig.window->StopMeasuring();
    }

    // A page change stops measuring at once and restarts it on the new page after a fresh check.
    void aPageChangeChecksAgainAndMeasuresThere()
    {
        Rig rig;
        rig.OpenAndLoad();
        rig.window->SelectPage(ModulePage);
        rig.window->ApplInfo().AddMeasuredChannel(rig.Channel(Fp1));
        rig.window->StartMeasuring();
        rig.Run(100);
        QVERIFY(rig.window->Measuring());
        const int identified = rig.Master().RequestCount(cmdIdentify);
        rig.window->SelectPage(0);
        // SelectPage stops measuring synchronously, but the restart waits for the event loop.
        QVERIFY(!rig.window->Measuring());
        QCoreApplication::processEvents();
        QVERIFY(rig.window->Measuring());
        // The restart on the overview makes one more identify request and then polls module
        // status.
        QCOMPARE(rig.Master().RequestCount(cmdIdentify), identified + 1);
        rig.Run(100);
        QVERIFY(rig.measuring.StatusRequests > 0);
    }

    // Stop measure pressed at any moment from the start on (as soon as it can
    // be pressed: the compatibility check's dialog holds the window until
    // then) is acted on: no measuring request goes out after it, the master
    // is quiet, the tool not measuring, and the next command goes out once.
    void aStopAtAnyMomentOfTheStartIsActedOn_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("baud");
        QTest::newRow("ModulePageAt9600") << ModulePage << 9600;
        QTest::newRow("ModulePageAt57600") << ModulePage << 57600;
        QTest::newRow("GraphPageAt9600") << 1 << 9600;
        QTest::newRow("OverviewAt9600") << 0 << 9600;
    }
    void aStopAtAnyMomentOfTheStartIsActedOn()
    {
        // page selects where measuring starts, and baud is passed to the Rig as its link setup.
        QFETCH(int, page);
        QFETCH(int, baud);
        // A press that stays impossible is retried for at most 5 s of virtual time after the
        // start.
        constexpr int64_t PressTriesUs = 5'000'000;
        // The press moment goes from 0 ms to 1000 ms in 40 ms steps, 26 runs, each with a fresh
        // Rig.
        for (int momentMs = 0; momentMs <= 1000; momentMs += 40) {
            const QByteArray moment = "Stop pressed from " + QByteArray::number(momentMs) + " ms on";
            Rig rig({baud, baud});
            rig.OpenAndLoad();
            // The graph page needs a channel logged on the graph, while the other pages need one
            // in the measured set.
            if (page == 1)
                rig.LogOnTheGraph(Fp1);
            else
                rig.window->ApplInfo().AddMeasuredChannel(rig.Channel(Fp1));
            QVERIFY2(rig.window->SelectPage(page), moment);
            QAction* stop = rig.window->findChild<QAction*>("sbStop");
            TVirtualClock& clock = rig.fake.clock;
            const int64_t startUs = clock.NowUs();
            int64_t pressedUs = -1;
            // While Stop is disabled, press tries again 1 ms later, so it fires at the first
            // moment Stop can be pressed.
            std::function<void()> press = [&] {
                if (stop->isEnabled()) {
                    pressedUs = clock.NowUs();
                    stop->trigger();
                } else if (clock.NowUs() - startUs < PressTriesUs) {
                    clock.ScheduleAfter(1'000, press);
                }
            };
            clock.ScheduleAfter(int64_t(momentMs) * 1000, press);
            // StartMeasuring may itself run the clock through its waits, so press can fire while
            // the start is still under way.
            rig.window->StartMeasuring();
            rig.Run(3000);
            QVERIFY2(pressedUs >= 0, moment);
            QVERIFY2(!rig.window->Measuring(), moment);
            QVERIFY2(!rig.Master().Streaming(), moment);
            for (const TFakeLinkPort::TWrite& write : rig.fake.port->Writes()) {
                // A write shorter than two bytes gets -1, which matches no command.
                const int command = write.Bytes.size() >= 2 ? write.Bytes[0] | write.Bytes[1] << 8 : -1;
                // Anything may have been written before the press; after it, neither a measuring
                // request nor a status poll may go out.
                QVERIFY2(write.TimeUs < pressedUs || (command != cmdGetMeasValues && command != cmdGetModuleStatus),
                         moment + " a measuring request went out after it");
            }
            const int streamed = rig.Master().StreamFramesSent();
            // One more second without a stream frame shows that the master's stream really ended.
            rig.Run(1000);
            QVERIFY2(rig.Master().StreamFramesSent() == streamed, moment);
            TComInterface& link = *rig.window->Link();
            QVERIFY2(link.State() == lsIdle, moment);
            const uint32_t retries = link.RetryCount();
            // The identify sent now must be answered without a retry; stray stream traffic on the
            // line would force a retry and raise the retry count.
            QVERIFY2(link.SendAndWait(TIDPMsg(cmdIdentify), ReplyTimeout, true) != nullptr, moment);
            QVERIFY2(link.RetryCount() == retries, moment + " the next command was sent again");
            QVERIFY2(rig.window->findChild<QAction*>("sbStart")->isEnabled(), moment);
        }
    }

    // F4 pressed again while the stop still lets the line fall quiet (its
    // wait takes the user's input): the new measuring runs, and the end of
    // the stop does not undo it.
    // Alt+F4 while measuring with an unsaved change, and again 30 ms later
    // while the line falls quiet after the stop frame: the tool ends only
    // through its question, never unasked.
    void aSecondCloseWhileTheFirstStopsMeasuringEndsNothingUnasked()
    {
        // 9600 baud gives the line a quiet time after the stop frame that is long enough to land a
        // second close in it.
        Rig rig({9600, 9600});
        rig.OpenAndLoad();
        rig.MeasureOnTheModulePage(Fp1);
        rig.window->ApplInfo().Saved = false;
        QWindow* handle = rig.window->windowHandle();
        QVERIFY(handle && handle->isVisible());
        // As the window manager asks a window to close.
        const auto altF4 = [handle] {
            QCloseEvent close;
            QCoreApplication::sendEvent(handle, &close);
        };
        QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
        // The second close comes 30 ms after the stop frame, while the line is still falling
        // quiet.
        rig.AfterTheNextStopFrame(30'000, altF4);
        // Two Cancels, one for the question of each close.
        interaction_->answers = {mrCancel, mrCancel};
        altF4();
        QVERIFY(rig.stopFrameWritten);
        rig.Run(1000);
        QVERIFY(!rig.window->Measuring());
        QVERIFY(handle->isVisible());
        QCOMPARE(lastWindowClosed.count(), 0);
        // Each close asked, and each was cancelled.
        size_t asked = 0;
        for (const ShownMessage& box : interaction_->shown)
            asked += box.text.rfind(NotSavedQuestion, 0) == 0 ? 1 : 0;
        QCOMPARE(asked, size_t(2));
        QVERIFY(!rig.window->ApplInfo().Saved);
    }

    // A wait of the link that runs the event loop (the quiet time before a
    // try again) holds back another program's request.
    void anotherProgramsRequestWaitsForTheLinksWait()
    {
        Rig rig({9600, 9600});
        rig.OpenAndLoad();
        rig.window->ApplInfo().AddMeasuredChannel(rig.Channel(Fp1));
        QVERIFY(rig.window->SelectPage(ModulePage));
        // TPendingRequests is how another program's request reaches the tool; IsFree tells whether
        // it could be served now.
        auto* requests = rig.window->findChild<TPendingRequests*>();
        QVERIFY(requests);
        // The acknowledge of the first measuring request is lost: the link
        // lets the line fall quiet before it asks again.
        bool lost = false;
        // Only the first measuring request loses its reply; every later one is answered.
        rig.onRequest = [&](const TIDPMsg& request) {
            if (lost || request.GetCommand() != cmdGetMeasValues)
                return;
            lost = true;
            rig.Master().InjectFault({TFaultKind::NoReply});
        };
        int looks = 0;
        int inWait = 0;
        int freeInWait = 0;
        // look checks the link every 5 ms, 300 times, which spans the 1.5 s run below.
        std::function<void()> look = [&] {
            ++looks;
            if (rig.window->Link()->RunsNestedWait()) {
                ++inWait;
                // A free pending-requests slot during the nested wait would let another program's
                // request onto the line in the middle of the retry.
                freeInWait += requests->IsFree() ? 1 : 0;
            }
            if (looks < 300)
                rig.fake.clock.ScheduleAfter(5'000, look);
        };
        rig.fake.clock.ScheduleAfter(5'000, look);
        rig.window->StartMeasuring();
        rig.Run(1500);
        QVERIFY(lost);
        QVERIFY(rig.window->Measuring());
        QVERIFY(inWait > 0);
        QCOMPARE(freeInWait, 0);
        // After the retry the stream must be running again.
        QCOMPARE(rig.window->Link()->State(), lsCyclicRunning);
    }

    // The wait after the stop frame of a stream that is asked again (a frame
    // of another command came in it) holds back another program's request
    // too, from the stop frame until the stream's request goes out again.
    void anotherProgramsRequestWaitsForTheWaitAfterAStopFrame()
    {
        Rig rig({9600, 9600});
        rig.OpenAndLoad();
        rig.MeasureOnTheModulePage(Fp1);
        auto* requests = rig.window->findChild<TPendingRequests*>();
        QVERIFY(requests);
        const auto measuringRequestsWritten = [&rig] {
            return std::count_if(rig.fake.port->Writes().begin(), rig.fake.port->Writes().end(), [](const auto& w) {
                return w.Bytes.size() >= 2 && (w.Bytes[0] | w.Bytes[1] << 8) == cmdGetMeasValues;
            });
        };
        const auto asked = measuringRequestsWritten();
        int looks = 0;
        int freeLooks = 0;
        std::function<void()> look = [&] {
            // Looking stops once the stream's request has been written again, so only the gap
            // between the stop frame and that request is checked.
            if (measuringRequestsWritten() > asked)
                return;
            ++looks;
            freeLooks += requests->IsFree() ? 1 : 0;
            rig.fake.clock.ScheduleAfter(5'000, look);
        };
        // The first look comes 5 ms after the stop frame the tool writes.
        rig.AfterTheNextStopFrame(5'000, look);
        // The fault puts a frame of cmdModuleStatus into the stream, which makes the tool stop the
        // stream and ask for it again.
        rig.Master().InjectFault({TFaultKind::WrongCommand, 0, 2, cmdModuleStatus});
        rig.Run(2000);
        QVERIFY(rig.stopFrameWritten);
        QVERIFY(looks > 0);
        QCOMPARE(freeLooks, 0);
        // The stream was asked again and runs.
        QCOMPARE(measuringRequestsWritten(), asked + 1);
        QVERIFY(rig.window->Measuring());
        QCOMPARE(rig.window->Link()->State(), lsCyclicRunning);
        // Once the stream runs again, another program's request may be served.
        QVERIFY(requests->IsFree());
    }

    void aStartWhileTheLineFallsQuietIsNotUndone()
    {
        Rig rig({9600, 9600});
        rig.OpenAndLoad();
        rig.MeasureOnTheModulePage(Fp1);
        QAction* f4 = rig.window->findChild<QAction*>("miMeasure");
        // F4 is pressed 100 ms after the stop frame, while the stop still waits for the line to go
        // quiet.
        rig.AfterTheNextStopFrame(100'000, [&] {
            QVERIFY(f4->isEnabled());
            f4->trigger();
        });
        rig.window->findChild<QAction*>("sbStop")->trigger();
        QVERIFY(rig.stopFrameWritten);
        QVERIFY(!rig.window->Measuring());
        rig.Run(200);
        QVERIFY(rig.window->Measuring());
        QVERIFY(rig.window->findChild<QAction*>("sbStop")->isEnabled());
        QVERIFY(rig.window->windowTitle().endsWith(QStringLiteral(" [Measuring]")));
        const int streamed = rig.Master().StreamFramesSent();
        // 0xFFFF is put in as a marker: only a value arriving from the restarted stream can
        // replace it with the source's status.
        rig.Channel(Fp1)->MeasuredStatus = 0xFFFF;
        rig.Run(1000);
        QVERIFY(rig.Master().Streaming());
        QVERIFY(rig.Master().StreamFramesSent() > streamed);
        QCOMPARE(int(rig.Channel(Fp1)->MeasuredStatus), int(rig.measuring.DefaultSource.Status));
        QCOMPARE(rig.window->Link()->State(), lsCyclicRunning);
    }

    // "&Reset selected" with a measured log asks first; No stops measuring but keeps the measured
    // set.
    void resetSelectedAnsweredNoKeepsTheSet()
    {
        Rig rig;
        rig.OpenAndLoad();
        TApplInfo& appl = rig.window->ApplInfo();
        appl.AddMeasuredChannel(rig.Channel(Fp1));
        appl.AddMeasuredChannel(rig.Channel(Mem3));
        rig.window->MeasureForm()->show();
        QCOMPARE(rig.window->MeasureForm()->RowCount(), 2);
        rig.window->StartMeasuring();
        QVERIFY(rig.window->Measuring());
        // A log from an earlier measurement.
        rig.window->GraphLog().HasData = true;
        interaction_->answers = {mrNo};
        rig.window->miResetClick();
        // Even the No answer leaves measuring stopped.
        QVERIFY(!rig.window->Measuring());
        QCOMPARE(appl.MeasuredChannels().size(), size_t(2));
        QCOMPARE(interaction_->shown.back().text,
                 std::string("The log will be cleared. This cannot be undone. Do you want to continue?"));
        interaction_->answers = {mrYes};
        rig.window->miResetClick();
        // Yes empties the set, deselects the channels and empties the multimeter's rows.
        QVERIFY(appl.MeasuredChannels().empty());
        QVERIFY(!rig.Channel(Fp1)->Selected);
        QCOMPARE(rig.window->MeasureForm()->RowCount(), 0);
    }

    // The multimeter lists the channels measured from the stream and shows their values and
    // statuses.
    void theMultimeterFollowsTheStream()
    {
        Rig rig;
        rig.OpenAndLoad();
        rig.window->SelectPage(ModulePage);
        rig.window->findChild<QAction*>("miMultimeter")->trigger();
        TMeasureForm* meter = rig.window->MeasureForm();
        QVERIFY(meter->isVisible());
        rig.measuring.Sources[Fp1] = {TValueShape::Constant, 256, 0, 256, 10, 64};
        rig.ClickValue(Fp1);
        // The click adds Fp1 to the set, which gives the meter its one row.
        QCOMPARE(meter->RowCount(), 1);
        rig.Run(200);
        QCOMPARE(meter->Row(0)->StatusLabel()->text(), QStringLiteral("OK"));
        QCOMPARE(meter->Row(0)->ValueLabel()->text(), QString::fromStdString(rig.Channel(Fp1)->GetValueText(LocaleDecimalSeparator())));
        // The last measured channel leaves: measuring stops, controls off.
        rig.ClickValue(Fp1);
        QVERIFY(!rig.window->Measuring());
        QCOMPARE(meter->RowCount(), 0);
        // With no measured channel left, nothing can be started.
        QVERIFY(!rig.window->findChild<QAction*>("sbStart")->isEnabled());
    }

    // The measured set is limited to what fits into one stream message, 148 channels; a 149th is
    // refused.
    void atMostOneStreamMessageOfChannels()
    {
        Rig rig;
        rig.OpenAndLoad();
        TApplInfo& appl = rig.window->ApplInfo();
        // 148 channels measured (a measure-settings file may mark more).
        for (uint8_t kind : {ctMEM, ctTMR, ctHCNT})
            for (uint8_t number = 0; number < 64 && appl.MeasuredChannels().size() < 148; ++number) {
                TChannel* channel = appl.FindChannel(MakeChannelId(kind, mtHVQ, 0, number));
                if (!channel) {
                    auto made = std::make_unique<TChannel>(kind);
                    made->SetId(MakeChannelId(kind, mtHVQ, 0, number));
                    channel = appl.AddChannel(std::move(made));
                }
                appl.AddMeasuredChannel(channel);
            }
        QCOMPARE(appl.MeasuredChannels().size(), size_t(148));
        rig.window->SelectPage(ModulePage);
        QVERIFY(!rig.Channel(Fp1)->Selected);
        rig.ClickValue(Fp1);
        // Fp1 would have been the 149th channel, so the click must leave it unselected and
        // measuring off.
        QVERIFY(!rig.Channel(Fp1)->Selected);
        QVERIFY(!rig.window->Measuring());
        QCOMPARE(interaction_->shown.back().text, TooManyMeasuredText(149));
        // A larger set is refused at the start, nothing sent.
        appl.AddMeasuredChannel(rig.Channel(Fp1));
        const int identified = rig.Master().RequestCount(cmdIdentify);
        interaction_->shown.clear();
        rig.window->StartMeasuring();
        QVERIFY(!rig.window->Measuring());
        // The oversize set is refused before the compatibility check: no identify request goes
        // out.
        QCOMPARE(rig.Master().RequestCount(cmdIdentify), identified);
        QCOMPARE(interaction_->shown.back().text, TooManyMeasuredText(149));
    }

    // A drop onto a cell stops measuring, whatever the answer to the question that follows.
    void aDropStopsMeasuringFirst()
    {
        Rig rig;
        rig.OpenAndLoad();
        rig.window->SelectPage(ModulePage);
        rig.window->ApplInfo().AddMeasuredChannel(rig.Channel(Fp1));
        rig.window->StartMeasuring();
        rig.Run(100);
        QVERIFY(rig.window->Measuring());
        TChannelControl* source = rig.Cell(Fp1);
        // The target is FP cell 5 on the same page.
        TChannelControl* target = rig.Page()->Cell(ctFP, 5);
        source->SetDragCursor(1);
        // The drop's question is answered No, yet measuring must already have stopped and the link
        // be idle.
        interaction_->answers = {mrNo};
        emit target->OnDragDrop(target, source, 5, 5);
        QVERIFY(!rig.window->Measuring());
        QCOMPARE(rig.window->Link()->State(), lsIdle);
    }

    // A start that fails reading the master module shows one error box and leaves everything ready
    // for the next start.
    void aFailingStartIsShownAndStops()
    {
        Rig rig;
        rig.OpenAndLoad();
        rig.refused = {cmdGetModule};
        rig.window->StartMeasuring();
        QVERIFY(!rig.window->Measuring());
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].kind, mkError);
        QVERIFY(!rig.window->windowTitle().contains(QStringLiteral("[Measuring]")));
        // No poll may go out after the failed start, and Start stays enabled.
        QCOMPARE(rig.measuring.StatusRequests, 0);
        QVERIFY(rig.window->findChild<QAction*>("sbStart")->isEnabled());
    }

    void theLinkGoingOfflineStopsMeasuring()
    {
        Rig rig;
        rig.OpenAndLoad();
        rig.window->SelectPage(ModulePage);
        rig.window->ApplInfo().AddMeasuredChannel(rig.Channel(Fp1));
        rig.window->StartMeasuring();
        rig.Run(100);
        QVERIFY(rig.window->Measuring());
        // The port is closed from the fake link's side.
        rig.fake.port->InjectClose(1000);
        rig.Run(100);
        QVERIFY(!rig.window->Measuring());
        // With the port gone, neither Start nor the menu's measure command can be used.
        QVERIFY(!rig.window->findChild<QAction*>("sbStart")->isEnabled());
        QVERIFY(!rig.window->findChild<QAction*>("miMeasure")->isEnabled());
    }

    void anUnappliedEditOutlivesTheEndOfMeasuring_data()
    {
        // The same edit is checked with both ends of measuring: Stop pressed, and the port lost.
        QTest::addColumn<bool>("portLost");
        QTest::newRow("Stop measure") << false;
        QTest::newRow("the port gone") << true;
    }

    void anUnappliedEditOutlivesTheEndOfMeasuring()
    {
        QFETCH(bool, portLost);
        Rig rig;
        rig.OpenAndLoad();
        TMainWindow& window = *rig.window;
        QVERIFY(window.SelectPage(ModulePage));
        TChannel* channel = rig.Channel(Fp1);
        window.ApplInfo().AddMeasuredChannel(channel);
        window.StartMeasuring();
        rig.Run(100);
        QVERIFY(window.Measuring());
        QVERIFY(window.SelectChannel(Fp1));
        window.ShowChannelEditor();
        TChannelDlg* editor = window.ChannelDlg();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->CurrentChannel(), channel);

        // The channel's name field, typed into and not applied.
        QLineEdit* name = nullptr;
        // The name field is found by its text, since OpenAndLoad names the first channel, Fp1,
        // "Channel 1".
        for (QLineEdit* edit : editor->findChildren<QLineEdit*>())
            if (edit->isVisible() && edit->text() == QStringLiteral("Channel 1"))
                name = edit;
        QVERIFY(name);
        QTest::keyClicks(name, QStringLiteral(" left"));
        QCOMPARE(name->text(), QStringLiteral("Channel 1 left"));
        // Apply enabled shows that the editor holds an unapplied change.
        QVERIFY(editor->btnApply()->isEnabled());

        if (portLost) {
            rig.fake.port->InjectClose(1000);
            rig.Run(100);
        } else {
            window.findChild<QAction*>("sbStop")->trigger();
        }
        QVERIFY(!window.Measuring());
        // Nothing asked, nothing applied: the field keeps what was typed.
        QCOMPARE(interaction_->shown.size(), size_t(0));
        QCOMPARE(editor->CurrentChannel(), channel);
        QCOMPARE(name->text(), QStringLiteral("Channel 1 left"));
        QVERIFY(editor->btnApply()->isEnabled());
        // The channel itself still has its old name, so the edit lives only in the field.
        QCOMPARE(channel->Name1, std::string("Channel 1"));
    }

private:
    // Created in init and removed in cleanup, so each test function gets a fresh one.
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(MeasuringTest)
#include "MeasuringTest.moc"
