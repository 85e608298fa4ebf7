// Requests of another program wait while the program is busy: a modal
// window, a popup, code that holds TBusyScope (a pause that runs the event
// loop), or a busy state of the owner's own; then they run in the order they
// came, one at a time, and never inside the code that posted them. A request
// that fails holds none of the others back.

#include "WaitUntil.h"

#include "desktop/PendingRequests.h"
#include "desktop/WaitProcessingMessages.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <optional>
#include <stdexcept>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

// An application whose event handling catches what a handler lets out and
// goes on, as the programs' own application objects do.
class CatchingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            ++Caught;
            return false;
        }
    }
    static inline int Caught = 0;
};

} // namespace

class PendingRequestsTest : public QObject {
    Q_OBJECT

private slots:
    void aRequestRunsFromTheEventLoopNeverInsideThePoster()
    {
        TPendingRequests requests;
        std::vector<int> ran;
        requests.Post([&] { ran.push_back(1); });
        QVERIFY(ran.empty());
        QVERIFY(!requests.Empty());
        QVERIFY(ProcessEventsUntil([&] { return ran.size() == 1; }));
        QVERIFY(requests.Empty());
    }

    void requestsWaitWhileTheProgramIsBusy_data()
    {
        QTest::addColumn<QString>("busy");
        for (const char* busy : {"modal dialog", "popup", "busy scope", "pause", "owner busy"})
            QTest::newRow(busy) << QString::fromLatin1(busy);
    }

    void requestsWaitWhileTheProgramIsBusy()
    {
        QFETCH(QString, busy);
        TPendingRequests requests;
        bool ownerBusy = false;
        requests.AlsoBusy = [&] { return ownerBusy; };
        std::vector<int> ran;
        // Posted once the busy state has begun, in this order; the state lasts
        // a few retries.
        bool wasFree = true;
        bool ranWhileBusy = false;
        const auto post = [&] {
            wasFree = requests.IsFree();
            requests.Post([&] { ran.push_back(1); });
            requests.Post([&] { ran.push_back(2); });
        };
        constexpr int BusyMs = 3 * TPendingRequests::RetryMs;
        if (busy == QLatin1String("modal dialog")) {
            QDialog dialog;
            QTimer::singleShot(0, &dialog, post);
            QTimer::singleShot(BusyMs, &dialog, [&] {
                ranWhileBusy = !ran.empty();
                dialog.accept();
            });
            dialog.exec();
        } else if (busy == QLatin1String("popup")) {
            QMenu menu;
            menu.addAction(QStringLiteral("Copy"));
            QTimer::singleShot(0, &menu, post);
            QTimer::singleShot(BusyMs, &menu, [&] {
                ranWhileBusy = !ran.empty();
                menu.close();
            });
            menu.exec(QPoint(10, 10));
        } else if (busy == QLatin1String("pause")) {
            // What runs inside the pause's own loop may not take a request.
            QTimer::singleShot(0, post);
            WaitProcessingMessages(BusyMs);
            ranWhileBusy = !ran.empty();
        } else {
            std::optional<TBusyScope> scope;
            if (busy == QLatin1String("busy scope"))
                scope.emplace();
            ownerBusy = busy == QLatin1String("owner busy");
            QEventLoop loop;
            QTimer::singleShot(0, post);
            QTimer::singleShot(BusyMs, &loop, &QEventLoop::quit);
            loop.exec();
            ranWhileBusy = !ran.empty();
            ownerBusy = false;
        }
        QVERIFY(!wasFree);
        QVERIFY(!ranWhileBusy);
        // Free again: both run, in the order they came.
        QVERIFY(ProcessEventsUntil([&] { return ran.size() == 2; }));
        QCOMPARE(ran, (std::vector<int>{1, 2}));
    }

    void oneRequestAtATime()
    {
        TPendingRequests requests;
        std::vector<int> ran;
        bool secondInsideFirst = false;
        requests.Post([&] {
            ran.push_back(1);
            // The second comes while the first runs the event loop (a wait of
            // its own, no dialog or busy scope): it waits until the first is
            // done, however often it is tried meanwhile.
            requests.Post([&] { ran.push_back(2); });
            QEventLoop loop;
            QTimer::singleShot(3 * TPendingRequests::RetryMs, &loop, &QEventLoop::quit);
            loop.exec();
            secondInsideFirst = ran.size() > 1;
        });
        QVERIFY(ProcessEventsUntil([&] { return ran.size() == 2; }));
        QVERIFY(!secondInsideFirst);
        QCOMPARE(ran, (std::vector<int>{1, 2}));
    }

    void aRequestThatFailsHoldsNoOtherBack()
    {
        TPendingRequests requests;
        std::vector<int> ran;
        const int caughtBefore = CatchingApplication::Caught;
        requests.Post([&] {
            ran.push_back(1);
            throw std::runtime_error("the request failed");
        });
        requests.Post([&] { ran.push_back(2); });
        QVERIFY(ProcessEventsUntil([&] { return CatchingApplication::Caught > caughtBefore; }));
        // Posted after the failure as well as before it.
        requests.Post([&] { ran.push_back(3); });
        QVERIFY(ProcessEventsUntil([&] { return ran.size() == 3; }));
        QCOMPARE(ran, (std::vector<int>{1, 2, 3}));
        QCOMPARE(CatchingApplication::Caught, caughtBefore + 1);
        QVERIFY(requests.IsFree());
    }

    void clearedRequestsNeverRun()
    {
        TPendingRequests requests;
        int cleared = 0;
        int after = 0;
        requests.Post([&] { ++cleared; });
        requests.Clear();
        QVERIFY(requests.Empty());
        requests.Post([&] { ++after; });
        QVERIFY(ProcessEventsUntil([&] { return after == 1; }));
        QCOMPARE(cleared, 0);
    }
};

int main(int argc, char** argv)
{
    CatchingApplication application(argc, argv);
    PendingRequestsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "PendingRequestsTest.moc"
