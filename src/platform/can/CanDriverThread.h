#pragma once
// The process's CAN driver thread. Every bus device of the process lives and
// receives in it, so that frames are taken in and stamped whatever the other
// threads are doing, and a frame written from any thread goes out at once.

#include <functional>

class QObject;
class QThread;

namespace vexa {

// Started on first use (at time-critical priority); ended when the application
// object is destroyed.
QThread* CanDriverThread();

// An object of the driver thread that lives as long as the thread: the owner
// of what the process keeps there (a virtual bus it hosts). Null once the
// thread has ended.
QObject* CanDriverAnchor();

// Runs `work` on the driver thread and returns when it is done (directly when
// called on the driver thread). False when the driver thread has already ended.
bool RunOnCanDriver(const std::function<void()>& work);

} // namespace vexa
