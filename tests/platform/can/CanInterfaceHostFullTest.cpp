// Our interface hosting the virtual bus (as the simulator started before its
// master) while connections that join no channel take every place of it:
// once the host has let them go, the interface opens again on its own bus.
#include "CanBusPeer.h"
#include "PlainBusNode.h"
#include "TestBusJoin.h"
#include "WaitUntil.h"
#include "platform/can/CanInterface.h"
#include "platform/can/virtualbus/VirtualBusHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexa {
namespace {

TEST(CanInterfaceHostingTheBus, OpensAgainOnceConnectionsThatJoinNoChannelAreLetGo)
{
    if (!test::AllowOpenFiles(2 * TVirtualBusHost::MaxNodes + 100))
        GTEST_SKIP() << "this process may not open enough files";
    const quint16 port = test::FreeTcpPort();
    const QString url = test::TestBusUrl(port);
    TCanInterface can;
    ASSERT_TRUE(test::OpenOnTestBus(can, url)) << can.LastError().toStdString();
    test::TCanBusPeer master(url);
    ASSERT_TRUE(master.Connected());
    ASSERT_TRUE(master.AwaitJoined([&can] { test::WriteJoinProbe(can); }));

    // The interface is closed (a restart), and connections that never write
    // take every place before it opens again (each has come in once connected;
    // a few more than the places, whatever the host let go meanwhile).
    can.Close();
    std::vector<int> idle;
    for (size_t i = 0; i < TVirtualBusHost::MaxNodes + 8; ++i)
        idle.push_back(test::ConnectToBusAsPlainSocket(port));

    // Opened again and again, as a user would: it joins once they are gone.
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            can.Close();
            return test::OpenOnTestBus(can, url) && master.AwaitJoined([&can] { test::WriteJoinProbe(can); }, 300);
        },
        TVirtualBusHost::JoinGraceMs + 60000));
    for (const int fd : idle)
        ::close(fd);
}

} // namespace
} // namespace vexa
