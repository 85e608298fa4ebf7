// Waiting while events are handled.

#include "WaitUntil.h"

#include "desktop/WaitProcessingMessages.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

using namespace vexa;

class WaitProcessingMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void handlesEventsAndWaitsTheWholeTime()
    {
        int fired = 0;
        // Both timers are due well inside the 80 ms wait, so both fire only if the wait handles
        // events while it lasts.
        QTimer::singleShot(10, [&] { ++fired; });
        QTimer::singleShot(30, [&] { ++fired; });
        constexpr int WaitMs = 80;
        QElapsedTimer clock;
        clock.start();
        WaitProcessingMessages(WaitMs);
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(fired, 2);
        // Both timers fired early, yet the wait still runs its whole time.
        QVERIFY2(elapsed >= WaitMs, qPrintable(QString::number(elapsed)));
        // Its end is due then; a busy machine may be late with it, never this late.
        QVERIFY2(elapsed < WaitMs + test::EventWaitMs, qPrintable(QString::number(elapsed)));
    }

    void zeroHandlesWhatIsPending()
    {
        bool handled = false;
        QMetaObject::invokeMethod(this, [&] { handled = true; }, Qt::QueuedConnection);
        // The queued call is already pending, and a zero wait still handles it before returning.
        WaitProcessingMessages(0);
        QVERIFY(handled);
    }
};

QTEST_MAIN(WaitProcessingMessagesTest)
#include "WaitProcessingMessagesTest.moc"
