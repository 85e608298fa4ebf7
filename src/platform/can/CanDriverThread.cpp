/*
 * Keeps one process-wide driver thread, created on first use under a mutex, with an anchor object
 * living on it that queued work targets. RunOnCanDriver blocks the caller until the work has run
 * there. When the application object is destroyed, EndCanDriver marks the driver ended, deletes
 * the anchor on its own thread and stops the thread, and nothing is started again after that.
 */
#include "platform/can/CanDriverThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <mutex>

namespace vexa {

namespace {

struct DriverThread {
    std::mutex mutex;
    QThread* thread = nullptr;
    // Lives on the driver thread; the work is queued to it.
    QObject* anchor = nullptr;
    bool ended = false;
};

DriverThread& Driver()
{
    // Never destroyed: interfaces that outlive the application object still ask it.
    static DriverThread* driver = new DriverThread;
    return *driver;
}

void EndCanDriver()
{
    DriverThread& driver = Driver();
    QThread* thread = nullptr;
    QObject* anchor = nullptr;
    {
        std::lock_guard<std::mutex> lock(driver.mutex);
        driver.ended = true;
        thread = driver.thread;
        anchor = driver.anchor;
    }
    if (!thread)
        return;
    // The anchor lives on the driver thread, so it is deleted in that thread's turn; the call
    // blocks until the deletion is done, and only then is the thread quit and joined.
    if (anchor)
        QMetaObject::invokeMethod(anchor, [anchor] { delete anchor; }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
}

} // namespace

QThread* CanDriverThread()
{
    DriverThread& driver = Driver();
    std::lock_guard<std::mutex> lock(driver.mutex);
    // The ended flag stops a restart after shutdown: later calls get back the pointer to the
    // finished thread, never a new one.
    if (!driver.thread && !driver.ended) {
        driver.thread = new QThread;
        driver.thread->setObjectName(QStringLiteral("CAN driver"));
        driver.anchor = new QObject;
        driver.anchor->moveToThread(driver.thread);
        driver.thread->start(QThread::TimeCriticalPriority);
        if (QCoreApplication::instance())
            qAddPostRoutine(EndCanDriver);
    }
    return driver.thread;
}

QObject* CanDriverAnchor()
{
    CanDriverThread();
    DriverThread& driver = Driver();
    std::lock_guard<std::mutex> lock(driver.mutex);
    return driver.ended ? nullptr : driver.anchor;
}

bool RunOnCanDriver(const std::function<void()>& work)
{
    QThread* thread = CanDriverThread();
    QObject* anchor = nullptr;
    {
        DriverThread& driver = Driver();
        std::lock_guard<std::mutex> lock(driver.mutex);
        if (driver.ended || !thread)
            return false;
        anchor = driver.anchor;
    }
    // A blocking queued call made from the driver thread to itself would never return, so there
    // the work runs directly.
    if (QThread::currentThread() == thread) {
        work();
        return true;
    }
    return QMetaObject::invokeMethod(anchor, work, Qt::BlockingQueuedConnection);
}

} // namespace vexa
