#include "simulator/SingleInstance.h"

#include <QDir>

namespace vexa::sim {

bool TSingleInstance::TryLock(const QString& folder, int waitMs)
{
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(QString::fromLatin1(InstanceLockFileName)));
    // A lock is never stale by age, only when the process that took it has gone.
    lock_->setStaleLockTime(0);
    return lock_->tryLock(waitMs);
}

void TSingleInstance::Unlock()
{
    if (Locked())
        lock_->unlock();
}

qint64 TSingleInstance::HolderId() const
{
    qint64 id = 0;
    QString host;
    QString program;
    return lock_ && lock_->getLockInfo(&id, &host, &program) ? id : 0;
}

} // namespace vexa::sim
