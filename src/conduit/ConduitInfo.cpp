/*
 * Answers the sync manager's questions about the conduit by copying its name or fixed values into
 * the caller's buffers and returning the header's result codes; an unknown type succeeds without
 * writing.
 */
#include "conduit/ConduitInfo.h"

#include "conduit/ConduitIdentity.h"
#include "platform/handheld/SyncTypes.h"

#include <algorithm>
#include <cstring>

namespace vexa {

namespace {

// bufferSize must be at least 1: the name is cut to bufferSize - 1 bytes so the NUL always fits,
// e.g. a size of 5 gives "VEXA" and a NUL.
void CopyName(char* buffer, uint32_t bufferSize)
{
    const size_t length = std::min<size_t>(std::strlen(ConduitName), bufferSize - 1);
    std::memcpy(buffer, ConduitName, length);
    buffer[length] = 0;
}

} // namespace

int32_t GetConduitNameInto(char* buffer, uint32_t maxLength)
{
    if (buffer && maxLength > 0)
        CopyName(buffer, maxLength);
    return 0;
}

int32_t GetConduitInfoInto(int32_t infoType, const void* info, void* buffer, uint32_t* size)
{
    switch (infoType) {
    case eConduitName: {
        if (!info)
            return CondErrNoRecord;
        TConduitInfoRequest request;
        // Only the first two 32-bit words of info are read into request, since the check needs
        // just its version and size.
        std::memcpy(&request, info, 2 * sizeof(uint32_t));
        if (request.Version != 1 || request.Size != sizeof(TConduitInfoRequest))
            return CondErrInfoRecord;
        if (!buffer || !size || *size == 0)
            return CondErrBufferSize;
        CopyName(static_cast<char*>(buffer), *size);
        return 0;
    }
    case eMfcVersion: {
        if (!buffer || !size || *size != sizeof(uint32_t))
            return CondErrBufferSize;
        const uint32_t value = 0x10000000;
        std::memcpy(buffer, &value, sizeof value);
        return 0;
    }
    case eDefaultAction: {
        if (!size)
            return CondErrBufferSize;
        // A wrong size is reported back as the needed one so the caller can retry; no other type
        // writes *size.
        if (*size != sizeof(int32_t)) {
            *size = sizeof(int32_t);
            return CondErrBufferSize;
        }
        if (!buffer)
            return CondErrBufferSize;
        const int32_t action = eDoNothing;
        std::memcpy(buffer, &action, sizeof action);
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace vexa
