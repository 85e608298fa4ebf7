/*
 * Validates the manager's configuration call; every check runs, and the last failing one sets the
 * result.
 */
#include "conduit/config/ConfigRecord.h"

#include "conduit/ConduitInfo.h"

namespace vexa {

int32_t CheckConfigCall(int32_t cfgType, const void* record, const uint32_t* size)
{
    int32_t result = 0;
    if (!record)
        result = CondErrNoRecord;
    if (!size)
        result = CondErrNoSize;
    else if (*size != ConfigRecordSize)
        result = CondErrRecordSize;
    if (cfgType != 0)
        result = CondErrConfigType;
    // Reached only when every earlier check passed, so record is non-null before its version field
    // is read.
    if (result == 0 && ReadConfigField(record, CfgVersionOffset) != 1)
        result = CondErrRecordVersion;
    return result;
}

} // namespace vexa
