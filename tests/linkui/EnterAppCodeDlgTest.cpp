/*
 * Tests the application-code dialog against a scripted user interaction and a fake clock, so
 * wrong-code waits can be stepped without real time passing. Each test opens the dialog modally
 * through WhileShown, types and clicks inside the modal loop, and then checks the returned result,
 * the recorded message boxes, the busy depth and the shared KnownAppCodes and AppCodeTable. init
 * rebuilds all of these and a new dialog before every test, so no test sees another's codes or
 * waits.
 */
#include "linkui/EnterAppCodeDlg.h"

#include "desktop/VX.h"

#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/MessageBoxTypes.h"
#include "model/CodeTransform.h"
#include "ScriptedUserInteraction.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>

using namespace vexa;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// The clock of the dialog's waits; it moves only when the test says so.
struct TFakeClock {
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};

    TWrongCodeDelay MakeDelay()
    {
        // The delay reads time through the captured this, so the clock must outlive it; init
        // assigns a new TFakeClock in place, which keeps that address valid. The second callable
        // takes a wait and does nothing.
        return TWrongCodeDelay([this] { return now; }, [](milliseconds) {});
    }
};

// Runs steps inside the modal loop of the dialog that call opens.
int WhileShown(const std::function<int()>& call, const std::function<void()>& steps)
{
    // A zero-time single shot runs only once an event loop turns, which happens inside the modal
    // loop that call starts. Calling steps directly would run them before the dialog shows, and
    // steps must close the dialog or call never returns.
    QTimer::singleShot(0, steps);
    return call();
}

} // namespace

class EnterAppCodeDlgTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        user = std::make_unique<ScriptedUserInteraction>();
        KnownAppCodes.Clear();
        AppCodeTable = TAppCodeTable();
        clock = TFakeClock();
        dlg = std::make_unique<TEnterAppCodeDlg>(nullptr, MakeCodeTransform, clock.MakeDelay());
    }
    void cleanup()
    {
        // The dialog goes first, before the interaction it was built after.
        dlg.reset();
        user.reset();
    }

    void Design()
    {
        QCOMPARE(dlg->windowTitle(), QString("Enter application code"));
        QCOMPARE(dlg->edAppCode->maxLength(), 15);
        QCOMPARE(dlg->edAppCode->echoMode(), QLineEdit::Password);
        QCOMPARE(dlg->btnOk->text(), QString("&OK"));
        QVERIFY(dlg->btnOk->isDefault());
        QCOMPARE(dlg->btnCancel->text(), QString("&Cancel"));
        WhileShown([&] { return dlg->ExecuteForCode("x"); }, [&] { dlg->reject(); });
        QCOMPARE(dlg->VX1->toolTip(), QString("This application is protected by an application code.\n"
                                              "Please enter correct application code to proceed."));
        dlg->SetHintsShown(false);
        WhileShown([&] { return dlg->ExecuteForCode("x"); }, [&] { dlg->reject(); });
        QVERIFY(dlg->VX1->toolTip().isEmpty());
    }

    // 500, 2500, 4500, ... 28500 ms for the fifteenth, then 30000 ms; input is
    // refused until each wait is over; a correct code starts over at 500 ms.
    void WaitGrowsAfterEachWrongCodeAndARightCodeResetsIt()
    {
        QList<qint64> waits;
        bool refusedWhileWaiting = true;
        bool stillWaitingJustBeforeTheEnd = true;
        const int result = WhileShown([&] { return dlg->ExecuteForCode("Secret7"); }, [&] {
            // Seventeen wrong codes: the nth wait is 500 + 2000 * (n - 1) ms, so the fifteenth is
            // 28500 ms. The sixteenth would be 30500 ms, and the last two show the 30000 ms cap.
            for (int attempt = 1; attempt <= 17; ++attempt) {
                dlg->edAppCode->setText("wrong");
                dlg->btnOk->click();
                waits << dlg->DelayTimer->interval();
                refusedWhileWaiting = refusedWhileWaiting && dlg->Waiting() && !dlg->edAppCode->isEnabled() &&
                                      !dlg->btnOk->isEnabled() && user->busyDepth == 1;
                // Enter is refused during the wait.
                dlg->btnOkClick();
                // The timer handler is driven by hand at one millisecond short of the wait, so
                // Waiting must still hold. The next millisecond ends the wait and frees input for
                // the next attempt.
                clock.now += milliseconds(dlg->DelayTimer->interval()) - 1ms;
                dlg->DelayTimerTimer();
                stillWaitingJustBeforeTheEnd = stillWaitingJustBeforeTheEnd && dlg->Waiting();
                clock.now += 1ms;
                dlg->DelayTimerTimer();
            }
            dlg->edAppCode->setText("Secret7");
            dlg->btnOk->click();
        });
        QCOMPARE(result, int(mrOk));
        QVERIFY(refusedWhileWaiting);
        QVERIFY(stillWaitingJustBeforeTheEnd);
        QCOMPARE(waits.size(), 17);
        const QList<qint64> expected{500, 2500, 4500, 6500, 8500, 10500, 12500, 14500, 16500,
                                     18500, 20500, 22500, 24500, 26500, 28500, 30000, 30000};
        QCOMPARE(waits, expected);
        QCOMPARE(user->boxes.size(), size_t(17));
        QCOMPARE(user->boxes.back().Text, std::string("Application code is not correct. Please try again."));
        QCOMPARE(user->boxes.back().Kind, mkError);
        // Every busy state begun by a wrong code has ended by the time the dialog closes.
        QCOMPARE(user->busyDepth, 0);
        QCOMPARE(dlg->Check().NextDelay(), 500ms);
    }

    void RightCodeBecomesKnownAndCurrent()
    {
        KnownAppCodes.Add("other");
        KnownAppCodes.Add("SECRET7");
        const int result = WhileShown([&] { return dlg->ExecuteForTransform(MakeCodeTransform("secret7")); }, [&] {
            dlg->edAppCode->setText("secret7");
            dlg->btnOk->click();
        });
        QCOMPARE(result, int(mrOk));
        QCOMPARE(KnownAppCodes.Count(), size_t(2));   // held already, without regard to case
        QCOMPARE(AppCodeTable.AppCodeCount(), 2);
        // A fresh table holds one code (see AnyTextIsTakenWithoutACheck). The right code's
        // transform is added as the second, index 1, and made current.
        QCOMPARE(AppCodeTable.CurrentAppCode(), 1);
        QVERIFY(AppCodeTable.CurrentTransform() == MakeCodeTransform("secret7"));
        QVERIFY(user->boxes.empty());
    }

    void WaitOutlivesACancelledDialog()
    {
        int result = WhileShown([&] { return dlg->ExecuteForCode("abc"); }, [&] {
            dlg->edAppCode->setText("abd");
            dlg->btnOk->click();
            QVERIFY(dlg->Waiting());
            // Escape cancels while a wait runs; the wait stays with dlg, not with this showing.
            QTest::keyClick(dlg.get(), Qt::Key_Escape);
        });
        QCOMPARE(result, int(mrCancel));
        QCOMPARE(user->busyDepth, 0);
        QVERIFY(user->boxes.empty());

        // Shown again before the wait is over: input stays refused until it is.
        bool refusedAtShow = false;
        qint64 secondWait = 0;
        result = WhileShown([&] { return dlg->ExecuteForCode("abc"); }, [&] {
            refusedAtShow = dlg->Waiting() && !dlg->edAppCode->isEnabled();
            // 500 ms ends the first wait. A further wrong code then waits 2500 ms, showing the
            // count of wrong codes carried over the cancel.
            clock.now += 500ms;
            dlg->DelayTimerTimer();
            dlg->edAppCode->setText("abe");
            dlg->btnOk->click();
            secondWait = dlg->DelayTimer->interval();
            dlg->reject();
        });
        QCOMPARE(result, int(mrCancel));
        QVERIFY(refusedAtShow);
        QCOMPARE(secondWait, qint64(2500));
    }

    void AnyTextIsTakenWithoutACheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("code") << "anything" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("cancelled") << "typed" << true;
    }
    void AnyTextIsTakenWithoutACheck()
    {
        QFETCH(QString, typed);
        QFETCH(bool, cancel);
        // An earlier checked use changes nothing here.
        WhileShown([&] { return dlg->ExecuteForCode("abc"); }, [&] { dlg->reject(); });
        TAppCodeTransform transform{};
        // A filled transform shows it is overwritten on OK, on empty text and on cancel alike.
        transform.fill(0xAA);
        const int result = WhileShown([&] { return dlg->ExecuteAndGetTransform(transform, 15); }, [&] {
            dlg->edAppCode->setText(typed);
            if (cancel)
                dlg->btnCancel->click();
            else
                dlg->btnOk->click();
        });
        QCOMPARE(result, cancel ? int(mrCancel) : int(mrOk));
        QVERIFY(transform == MakeCodeTransform(typed.toStdString()));
        QVERIFY(KnownAppCodes.Empty());
        QCOMPARE(AppCodeTable.AppCodeCount(), 1);
        QVERIFY(user->boxes.empty());
    }

private:
    std::unique_ptr<ScriptedUserInteraction> user;
    TFakeClock clock;
    std::unique_ptr<TEnterAppCodeDlg> dlg;
};

QTEST_MAIN(EnterAppCodeDlgTest)
#include "EnterAppCodeDlgTest.moc"
