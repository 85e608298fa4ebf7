/*
 * Builds the fixed two-byte keep-alive frame and writes it to the given interface, returning the
 * write's status.
 */
#include "simulator/KeepAlive.h"

namespace vexa::sim {

CanTxFrame KeepAliveFrame()
{
    CanTxFrame frame;
    frame.ArbitrationId = KeepAliveId;
    frame.DataLength = 2;
    frame.Data[0] = 0xC4;
    frame.Data[1] = 0x0A;
    return frame;
}

TCanStatus SendKeepAlive(TCanInterface& can) { return can.Write(KeepAliveFrame()); }

} // namespace vexa::sim
