/*
 * Runs one sync for the manager: a Do Nothing request is only logged; otherwise a Qt application
 * is set up for the call, a synchronizer runs, and its start and outcome are logged. Any
 * std::exception becomes a warning line and -1.
 */
#include "conduit/ConduitSync.h"

#include "conduit/ConduitIdentity.h"
#include "conduit/QtApplicationForCall.h"
#include "conduit/SyncProgress.h"
#include "conduit/Synchronizer.h"
#include "platform/handheld/HotSyncLog.h"

#include <memory>
#include <string>

namespace vexa {

int32_t RunConduitSync(TProgressFn progress, const TSyncProperties* properties)
{
    try {
        // Tested before the null check, so Do Nothing succeeds even without a callback or with no
        // progress function.
        if (properties && properties->SyncType == eDoNothing) {
            LogAddEntry(std::string(ConduitName) + " - sync configured to Do Nothing", slText, false);
            return 0;
        }
        if (!progress || !properties)
            return -1;
        // Made before the synchronizer, so the Qt application outlives it.
        TQtApplicationForCall qt;
        auto sync = std::make_unique<TSynchronizer>(*properties, MakeSyncProgress);
        progress(ConduitName);
        LogAddEntry(std::string(ConduitName) + " started ", slSyncStarted, true);
        const int32_t result = sync->Perform();
        progress("Done");
        LogAddEntry(ConduitName, result != 0 ? slSyncAborted : slSyncFinished, false);
        sync.reset();
        return result;
    } catch (const std::exception& e) {
        LogAddEntry(std::string("  -") + e.what() + " ", slWarning, false);
        return -1;
    }
}

} // namespace vexa
