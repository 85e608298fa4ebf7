/*
 * Derives a channel's cell status from its measured status byte.
 */
#include "tool/controls/ChannelStatus.h"

namespace vexa {

TChannelStatus ChannelStatusFromCode(uint8_t status)
{
    const auto cellStatus = static_cast<TChannelStatus>(status / 64);
    // For example, 40 / 64 is 0, but 40 is still an error.
    if (cellStatus == csNone && status >= 32)
        return csError;
    return cellStatus;
}

} // namespace vexa
