// The entry points of the handheld sync plug-in, with C linkage: the sync
// manager (our host vexasync) finds them by name.

#include "conduit/ConduitIdentity.h"
#include "conduit/ConduitInfo.h"
#include "conduit/ConduitSync.h"
#include "conduit/config/ConduitConfig.h"
#include "platform/handheld/SyncTypes.h"

#define VEXA_CONDUIT_EXPORT extern "C" __attribute__((visibility("default")))

VEXA_CONDUIT_EXPORT int32_t OpenConduit(TProgressFn progress, TSyncProperties* properties)
{
    return vexa::RunConduitSync(progress, properties);
}

VEXA_CONDUIT_EXPORT int32_t GetConduitName(char* buffer, uint32_t maxLength)
{
    return vexa::GetConduitNameInto(buffer, maxLength);
}

VEXA_CONDUIT_EXPORT int32_t GetConduitInfo(int32_t infoType, void* info, void* buffer, uint32_t* size)
{
    return vexa::GetConduitInfoInto(infoType, info, buffer, size);
}

VEXA_CONDUIT_EXPORT uint32_t GetConduitVersion()
{
    return vexa::ConduitVersion;
}

VEXA_CONDUIT_EXPORT int32_t CfgConduit(int32_t cfgType, void* record, uint32_t* size)
{
    return vexa::RunConduitConfig(cfgType, record, size);
}
