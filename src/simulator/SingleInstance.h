#pragma once
// One simulator per user: a lock file in the private folder, held while the
// program runs. The lock of a simulator that crashed is taken over.

#include <QLockFile>
#include <QString>

#include <memory>

namespace vexa::sim {

inline constexpr const char* InstanceLockFileName = "VEXAsim.lock";
inline constexpr const char* MultipleInstancesMessage =
    "VEXAsimulate is already running. Please use the VEXAsimulate window that is open.";

class TSingleInstance {
public:
    // Takes the lock in `folder`; false when another simulator holds it.
    bool TryLock(const QString& folder);
    bool Locked() const { return lock_ && lock_->isLocked(); }
    // After a refused TryLock: the process id of the simulator that holds the
    // lock, 0 when it cannot be read.
    qint64 HolderId() const;

private:
    std::unique_ptr<QLockFile> lock_;
};

} // namespace vexa::sim
