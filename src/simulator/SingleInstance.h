#pragma once
// One simulator per user: a lock file in the private folder, held while the
// program runs. The lock of a simulator that crashed is taken over. A
// simulator whose window has closed gives the lock up while it still ends,
// so that a new start need not wait for it.

#include <QLockFile>
#include <QString>

#include <memory>

namespace vexa::sim {

inline constexpr const char* InstanceLockFileName = "VEXAsim.lock";
inline constexpr const char* MultipleInstancesMessage =
    "VEXAsimulate is already running. Please use the VEXAsimulate window that is open.";

class TSingleInstance {
public:
    // Takes the lock in `folder`, trying for up to waitMs while another
    // simulator holds it; false when it still does.
    bool TryLock(const QString& folder, int waitMs = 0);
    bool Locked() const { return lock_ && lock_->isLocked(); }
    // Gives the lock up; a new start may take it at once.
    void Unlock();
    // After a refused TryLock: the process id of the simulator that holds the
    // lock, 0 when it cannot be read.
    qint64 HolderId() const;

private:
    std::unique_ptr<QLockFile> lock_;
};

} // namespace vexa::sim
