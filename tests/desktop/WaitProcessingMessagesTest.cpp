// Waiting while events are handled.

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
        QTimer::singleShot(10, [&] { ++fired; });
        QTimer::singleShot(30, [&] { ++fired; });
        QElapsedTimer clock;
        clock.start();
        WaitProcessingMessages(80);
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(fired, 2);
        QVERIFY2(elapsed >= 80, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
    }

    void zeroHandlesWhatIsPending()
    {
        bool handled = false;
        QMetaObject::invokeMethod(this, [&] { handled = true; }, Qt::QueuedConnection);
        WaitProcessingMessages(0);
        QVERIFY(handled);
    }
};

QTEST_MAIN(WaitProcessingMessagesTest)
#include "WaitProcessingMessagesTest.moc"
