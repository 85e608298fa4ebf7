#pragma once
// Our CAN interface on the test process's virtual bus, as the tests and
// benchmarks that run our CAN layer against a peer set it up. Header only:
// the peer's own library stays off our CAN layer.

#include "CanBusPeer.h"
#include "platform/can/CanConfig.h"
#include "platform/can/CanInterface.h"

namespace vexa::test {

inline TCanConfig TestBusConfig(const QString& url = TestBusUrl())
{
    TCanConfig config;
    config.plugin = QString::fromLatin1(VirtualCanPlugin);
    config.interfaceName = url;
    return config;
}

// Writes the frame a peer waits for to see this node joined.
inline void WriteJoinProbe(TCanInterface& can)
{
    CanTxFrame probe;
    probe.ArbitrationId = TCanBusPeer::JoinProbeId;
    can.Write(probe);
}

// Configures and opens can on the test bus; false when either step fails.
inline bool OpenOnTestBus(TCanInterface& can, const QString& url = TestBusUrl())
{
    return can.Configure(TestBusConfig(url)) == TCanStatus::Ok && can.Open() == TCanStatus::Ok;
}

// Opens can on the test bus and waits until peer has seen it join.
inline bool JoinTestBus(TCanInterface& can, const TCanBusPeer& peer)
{
    return peer.Connected() && OpenOnTestBus(can) && peer.AwaitJoined([&can] { WriteJoinProbe(can); });
}

} // namespace vexa::test
