#include "desktop/WaitProcessingMessages.h"

#include "desktop/PendingRequests.h"
#include "model/WaitInput.h"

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
    // The user's input only where the window that owns the wait is up (the
    // progress window's Abort); elsewhere it waits for the end of the pause.
    const QEventLoop::ProcessEventsFlags flags =
        WaitsTakeUserInput() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    if (milliseconds <= 0) {
        QCoreApplication::processEvents(flags);
        return;
    }
    // A nested loop that sleeps until the next event or the end of the wait.
    while (clock.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(milliseconds - clock.elapsed()), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec(flags);
    }
}

} // namespace vexa
