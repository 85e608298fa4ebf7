/*
 * Qt tests of the communication progress dialog as RunLongOperation runs it: it shows the dialog,
 * runs a transfer given a TCommProgress, and returns mrOk or mrCancel. A transfer calls
 * CheckAborted at its step boundaries; an abort from Esc, Enter, the button or StopBtnClick ends
 * the transfer at the next boundary with mrCancel and no box, and the status message says the
 * transfer was aborted. A failure thrown while the dialog is up shows one error box with its help
 * context, unless an abort came first. Two tests deliver input from the window system's side to
 * check that input arriving while the transfer runs plain code is held until a boundary or the
 * transfer's end, and the last tests check the animation offset over the 0 to 74 strip.
 */
#include "linkui/CommProgressDlg.h"
#include "linkui/LongOperationDlg.h"

#include "model/Exceptions.h"
#include "PlatformInput.h"
#include "ScriptedUserInteraction.h"
#include "ThreadWaits.h"
#include "WaitUntil.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QInputDevice>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

using namespace vexa;

// A transfer of several requests, each taking some time in which the event loop
// runs (as a wait for the master does). onRequest runs during request i.
struct TTimedTransfer {
    int steps = 4;
    std::function<void(int)> onRequest;
    int sent = 0;

    // Each step checks for an abort first, then sets the message, counts the request, runs the
    // event loop for 5 ms so keys and clicks arrive, runs the hook and steps the bar. An abort
    // during step i is taken at the top of step i + 1, after i + 1 requests.
    void operator()(TCommProgress& progress)
    {
        progress.SetProgressMax(steps);
        for (int i = 0; i < steps; ++i) {
            progress.CheckAborted();
            progress.SetMessage("Channel " + std::to_string(i));
            ++sent;
            QTest::qWait(5);
            if (onRequest)
                onRequest(i);
            progress.StepProgress(1);
        }
    }
};

// Sets a flag for its lifetime (a transfer's run, however it ends).
struct TMark {
    // Held as a const local inside a transfer, so the flag clears on leaving it even when
    // CheckAborted throws.
    explicit TMark(bool& flag) : flag_(flag) { flag_ = true; }
    ~TMark() { flag_ = false; }
    bool& flag_;
};

class CommProgressDlgTest : public QObject {
    Q_OBJECT
private slots:
    void init() { user = std::make_unique<ScriptedUserInteraction>(); }
    void cleanup() { user.reset(); }

    void Design()
    {
        TCommProgressDlg dlg;
        QCOMPARE(dlg.windowTitle(), QString("CommStatus"));
        QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dlg.StopBtn->text(), QString("&Abort transmission"));
        QCOMPARE(dlg.StopBtn->toolTip(), QString("Abort current transmission"));
        QVERIFY(dlg.StopBtn->isDefault());
        QCOMPARE(dlg.AnimTimer->interval(), 25);
        QVERIFY(!dlg.AnimTimer->isActive());
        QVERIFY(dlg.imPalm->isHidden());
        // The strip is 74 pixels wide, and the animation offsets run over 0 to 74.
        QCOMPARE(dlg.imBinary->size(), QSize(74, 5));
    }

    void SuccessfulOperationEndsWithOk()
    {
        TCommProgressDlg dlg;
        QSignalSpy messages(&dlg, &TCommProgressDlg::OnMessage);
        TTimedTransfer transfer;
        bool visibleDuringTransfer = false;
        bool animating = false;
        transfer.onRequest = [&](int) {
            visibleDuringTransfer = dlg.isVisible();
            animating = dlg.AnimTimer->isActive();
        };
        // std::ref keeps the test's own transfer object in use, so its hooks and counters are the
        // ones read afterwards.
        const int result = RunLongOperation(dlg, {"Receiving...", false, -1, std::ref(transfer)});
        QCOMPARE(result, int(mrOk));
        QVERIFY(visibleDuringTransfer);
        QVERIFY(animating);
        QVERIFY(!dlg.isVisible());
        QVERIFY(!dlg.AnimTimer->isActive());
        QCOMPARE(dlg.windowTitle(), QString("Receiving..."));
        // Four steps fill the bar to 4 and leave the last step's message; the five messages are
        // the starting "Please wait..." and one per step.
        QCOMPARE(dlg.Progress->value(), 4);
        QCOMPARE(dlg.lblMsg->text(), QString("Channel 3"));
        QCOMPARE(messages.count(), 5);
        QCOMPARE(messages.first().first().toString(), QString("Please wait..."));
        QVERIFY(user->boxes.empty());
    }

    void AbortKeysEndTheTransferWithoutABoxAtTheNextStep_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("click") << 0;
    }
    void AbortKeysEndTheTransferWithoutABoxAtTheNextStep()
    {
        QFETCH(int, key);
        TCommProgressDlg dlg;
        QSignalSpy aborts(&dlg, &TCommProgressDlg::OnAbort);
        QSignalSpy messages(&dlg, &TCommProgressDlg::OnMessage);
        TTimedTransfer transfer;
        transfer.onRequest = [&](int i) {
            // The abort comes during the second step, so the check at the top of the third ends it
            // with two requests sent.
            if (i != 1)
                return;
            if (key == 0)
                QTest::mouseClick(dlg.StopBtn, Qt::LeftButton);
            else
                QTest::keyClick(&dlg, Qt::Key(key));
        };
        const int result = RunLongOperation(dlg, {"Sending...", true, 10, std::ref(transfer)});
        QCOMPARE(result, int(mrCancel));
        QCOMPARE(transfer.sent, 2);
        QVERIFY(dlg.Aborted());
        QCOMPARE(aborts.count(), 1);
        QVERIFY(user->boxes.empty());
        // No box, but the status bar says the transfer ended.
        QCOMPARE(messages.last().first().toString(), QString("Transmission aborted"));

        // Shown again, the dialog starts without the abort.
        TTimedTransfer next;
        // The same dialog runs a fresh transfer through all its steps and returns mrOk.
        QCOMPARE(RunLongOperation(dlg, {"Sending...", true, 10, std::ref(next)}), int(mrOk));
        QVERIFY(!dlg.Aborted());
    }

    void AbortGivenWhileTheTransferRunsPlainCodeIsTakenAtTheNextBoundary()
    {
        // Between two requests the transfer works without a wait (a file is
        // saved): nothing looks at the window system's input meanwhile. The
        // user's Esc comes as the platform delivers it, from the window
        // system's side, and is held there; the next boundary takes it, and
        // the step after it never starts.
        TCommProgressDlg dlg;
        // The typist's kernel thread id, 0 until the thread has started.
        std::atomic<pid_t> userThread = 0;
        std::atomic<bool> userDone = false;
        std::thread typist;
        bool keyHeld = false;
        bool nextStepStarted = false;
        const int result = RunLongOperation(dlg, {"Updating omKT...", true, -1, [&](TCommProgress& progress) {
                                                      progress.CheckAborted();
                                                      QWindow* window = dlg.windowHandle();
                                                      // The keyboard the window system reports keys of, made on this thread.
                                                      QInputDevice::primaryKeyboard();
                                                      // The window is captured by value; the thread stores
                                                      // its id first so the wait below can look at its
                                                      // blocked system call.
                                                      typist = std::thread([&, window] {
                                                          userThread = pid_t(::syscall(SYS_gettid));
                                                          // Pressed and let go through the window system, as the platform
                                                          // delivers a key from its own thread.
                                                          qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                                                          qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
                                                          userDone = true;
                                                      });
                                                      // The key is held once its sender waits for the
                                                      // program to take it.
                                                      keyHeld = test::WaitUntil([&] {
                                                          // Until the typist has stored its id there is no
                                                          // thread to look at.
                                                          if (userThread == 0)
                                                              return false;
                                                          // The key counts as held when the typist is blocked
                                                          // in a lock wait, waiting for the GUI thread to take
                                                          // it.
                                                          const auto call = test::BlockedSystemCall(::getpid(), userThread);
                                                          return call && test::IsLockWait(*call);
                                                      });
                                                      // The held Esc has not reached the dialog, because
                                                      // nothing here runs the event loop.
                                                      QVERIFY(!dlg.Aborted());
                                                      // This boundary takes the held Esc and throws, so
                                                      // the step after it never starts.
                                                      progress.CheckAborted();
                                                      nextStepStarted = true;
                                                  }});
        // The typist finishes only after the operation returns; it is joined before the variables
        // it refers to go out of scope.
        QTRY_VERIFY_WITH_TIMEOUT(userDone, test::EventWaitMs);
        typist.join();
        QVERIFY(keyHeld);
        QCOMPARE(result, int(mrCancel));
        QVERIFY(dlg.Aborted());
        QVERIFY(!nextStepStarted);
        QVERIFY(user->boxes.empty());
    }

    void AClickInTheMainWindowAfterTheAbortWaitsForTheEndOfTheTransfer()
    {
        // Aborted, the window hides while the transfer still runs to its next
        // boundary. A command clicked in the main window meanwhile, as the
        // platform delivers the click, is no longer blocked by the window: it
        // runs once the transfer has ended, never inside it.
        QWidget mainWindow;
        auto* command = new QPushButton("Command", &mainWindow);
        mainWindow.resize(300, 200);
        command->setGeometry(10, 10, 120, 30);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        TCommProgressDlg dlg(&mainWindow);
        bool inTransfer = false;
        int clicks = 0;
        int clicksInTransfer = 0;
        QObject::connect(command, &QPushButton::clicked, [&] {
            ++clicks;
            if (inTransfer)
                ++clicksInTransfer;
        });
        bool hiddenAtTheBoundary = false;
        bool nextStepStarted = false;
        const int result = RunLongOperation(dlg, {"Receiving...", false, -1, [&](TCommProgress& progress) {
                                                      const TMark running(inTransfer);
                                                      progress.CheckAborted();
                                                      // The stop click hides the dialog at once, though
                                                      // the transfer runs on to its next boundary.
                                                      QTest::mouseClick(dlg.StopBtn, Qt::LeftButton);
                                                      hiddenAtTheBoundary = !dlg.isVisible();
                                                      // Posted from the window system's side at the
                                                      // button's centre, as the platform delivers a click.
                                                      test::PostMouseClick(mainWindow.windowHandle(),
                                                                           QRectF(command->geometry()).center());
                                                      // The abort is taken here, so the posted click can
                                                      // only run after RunLongOperation has returned.
                                                      progress.CheckAborted();
                                                      nextStepStarted = true;
                                                  }});
        QCOMPARE(result, int(mrCancel));
        QVERIFY(hiddenAtTheBoundary);
        QVERIFY(!nextStepStarted);
        QCOMPARE(clicksInTransfer, 0);
        // The click was held, not lost.
        QTRY_COMPARE_WITH_TIMEOUT(clicks, 1, test::EventWaitMs);
    }

    void FailureIsShownWhileTheDialogIsVisible()
    {
        TCommProgressDlg dlg;
        QSignalSpy messages(&dlg, &TCommProgressDlg::OnMessage);
        bool visibleAtFailure = false;
        const int result = RunLongOperation(dlg, {"Receiving...", false, -1, [&](TCommProgress&) {
                                                      visibleAtFailure = dlg.isVisible();
                                                      // Help context 5 must reach the error box with the
                                                      // message.
                                                      throw EGetError("Invalid channel", 5);
                                                  }});
        QCOMPARE(result, int(mrCancel));
        QVERIFY(visibleAtFailure);
        QCOMPARE(user->boxes.size(), size_t(1));
        QCOMPARE(user->boxes[0].Text, std::string("Invalid channel"));
        QCOMPARE(user->boxes[0].Kind, mkError);
        QCOMPARE(user->boxes[0].HelpContext, 5);
        QCOMPARE(messages.last().first().toString(), QString("Transmission aborted"));
        // After the failure the message label still shows the starting text.
        QCOMPARE(dlg.lblMsg->text(), QString("Please wait..."));
    }

    void FailureAfterTheAbortIsNotShown()
    {
        TCommProgressDlg dlg;
        const int result = RunLongOperation(dlg, {"Receiving...", false, -1, [&](TCommProgress&) {
                                                      // The abort comes before the failure, so the failure
                                                      // shows no box.
                                                      dlg.StopBtnClick();
                                                      throw ECommError("No response from VEXA system");
                                                  }});
        QCOMPARE(result, int(mrCancel));
        QVERIFY(user->boxes.empty());
    }

    void AnimationOffsetStaysWithinTheStrip()
    {
        for (bool sending : {true, false}) {
            int offset = 0;
            QSet<int> seen;
            for (int i = 0; i < 400; ++i) {
                // Sending moves the offset down, wrapping 0 to 74; receiving moves it up, wrapping
                // 74 to 0. 400 steps pass all 75 values in both directions.
                offset = TCommProgressDlg::NextAnimationOffset(offset, sending);
                QVERIFY(offset >= 0 && offset <= 74);
                seen.insert(offset);
            }
            QCOMPARE(seen.size(), 75);
        }
        QCOMPARE(TCommProgressDlg::NextAnimationOffset(0, true), 74);
        QCOMPARE(TCommProgressDlg::NextAnimationOffset(74, false), 0);
        QCOMPARE(TCommProgressDlg::NextAnimationOffset(10, false), 11);
    }

    void AnimationRunsInTheOperationsDirection()
    {
        TCommProgressDlg dlg;
        dlg.SetOperation("Sending...", true);
        // One tick from 0 while sending gives 74; SetOperation keeps the offset, so receiving goes
        // on from 74 to 0, then 1.
        dlg.AnimTimerTimer();
        QCOMPARE(dlg.AnimationOffset(), 74);
        dlg.SetOperation("Receiving...", false);
        dlg.AnimTimerTimer();
        QCOMPARE(dlg.AnimationOffset(), 0);
        dlg.AnimTimerTimer();
        QCOMPARE(dlg.AnimationOffset(), 1);
    }

private:
    // A fresh scripted user per test records every box, so the empty-box checks see only that
    // test's boxes.
    std::unique_ptr<ScriptedUserInteraction> user;
};

QTEST_MAIN(CommProgressDlgTest)
#include "CommProgressDlgTest.moc"
