#include "desktop/WaitProcessingMessages.h"

#include "desktop/PendingRequests.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace vexa {

void WaitProcessingMessages(int64_t milliseconds)
{
    QElapsedTimer clock;  // monotonic where the system has such a clock
    clock.start();
    if (!QCoreApplication::instance()) {
        // Nothing to handle before the application object exists.
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    // Requests of other programs wait for the end of the pause.
    const TBusyScope busy;
    if (milliseconds <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // A nested loop that sleeps until the next event or the end of the wait.
    while (clock.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(milliseconds - clock.elapsed()), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace vexa
