// Where the master's frames go: module type, address and operation.
#include "simulator/engine/FrameRoutes.h"

#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace vexa::sim {
namespace {

using Op = TFrameOp;

// Appends the given bytes from Data[0] upward and sets DataLength to their count. Bytes beyond
// that length keep whatever they held.
CanRxFrame Frame(uint32_t id, std::initializer_list<uint8_t> bytes)
{
    CanRxFrame frame;
    frame.ArbitrationId = id;
    for (uint8_t byte : bytes)
        frame.Data[frame.DataLength++] = byte;
    return frame;
}

// Copies the routes into a vector, so that EXPECT_EQ compares the count, the order and each
// element.
std::vector<TFrameRoute> Routes(const CanRxFrame& frame)
{
    const TFrameRoutes routes = RouteFrame(frame);
    return std::vector<TFrameRoute>(routes.begin(), routes.end());
}

// The same operation and type for addresses 0 to 3, in that order.
std::vector<TFrameRoute> Every(Op op, uint8_t type)
{
    return {{op, type, 0}, {op, type, 1}, {op, type, 2}, {op, type, 3}};
}

struct RouteCase {
    const char* name;
    CanRxFrame frame;
    std::vector<TFrameRoute> routes;
};

TEST(FrameRoutes, EveryRowOfTheRoutingTable)
{
    // Address by address: Nuv, GJA2, GJH and GJF2 in that order, 16 routes in all.
    std::vector<TFrameRoute> inputsOfNode0;
    for (uint8_t a = 0; a < 4; ++a) {
        inputsOfNode0.push_back({Op::SendInputFrame1, mtNuv, a});
        inputsOfNode0.push_back({Op::SendInputs, mtGJA2, a});
        inputsOfNode0.push_back({Op::SendInputFrame1, mtGJH, a});
        inputsOfNode0.push_back({Op::SendInputs, mtGJF2, a});
    }
    // With id 0, byte 0 is the node and byte 2 the code. Node 10 reaches every GJA and 11 to 14
    // one GJA each (11 is address 0, 14 is address 3). Likewise 20/22, 30/33, 40/44 and 60/61
    // serve GJE, GJA2, GJF2 and Nuv. GJH and WYK8 answer only at address 0. Nonzero ids reach one
    // module directly: 100, 121 and 132 reach GJA 0, 2 and 3, while 142 and 103 route nowhere. Ids
    // 1955-1994 carry GJF2 J1939 frames, address 3 lowest. Gas values run 1997-2027. Ids 1995 and
    // 2028 route nowhere.
    const std::vector<RouteCase> cases = {
        {"node 0 code 0", Frame(0, {0, 0, 0}), inputsOfNode0},
        {"node 0 code 60", Frame(0, {0, 0, 60}), Every(Op::SendInputFrame1, mtNuv)},
        {"node 0 code 7", Frame(0, {0, 0, 7}), {}},
        {"GJA inputs 1", Frame(0, {10, 0, 5}), Every(Op::SendInputFrame1, mtGJA)},
        {"GJA inputs 2", Frame(0, {10, 0, 6}), Every(Op::SendInputFrame2, mtGJA)},
        {"GJA status", Frame(0, {10, 0, 7}), Every(Op::SendStatus, mtGJA)},
        {"GJA other code", Frame(0, {10, 0, 8}), {}},
        {"GJA 0 status", Frame(0, {11, 0, 7}), {{Op::SendStatus, mtGJA, 0}}},
        {"GJA 3 status", Frame(0, {14, 0, 7}), {{Op::SendStatus, mtGJA, 3}}},
        {"GJA 3 other code", Frame(0, {14, 0, 5}), {}},
        {"node 15", Frame(0, {15, 0, 7}), {}},
        {"GJE inputs", Frame(0, {20, 0, 4}), Every(Op::SendInputFrame1, mtGJE)},
        {"GJE status", Frame(0, {20, 0, 5}), Every(Op::SendStatus, mtGJE)},
        {"GJE 1 status", Frame(0, {22, 0, 5}), {{Op::SendStatus, mtGJE, 1}}},
        {"GJA2 inputs", Frame(0, {30, 0, 0}), Every(Op::SendInputs, mtGJA2)},
        {"GJA2 status", Frame(0, {30, 0, 32}), Every(Op::SendStatus, mtGJA2)},
        {"GJA2 2 status", Frame(0, {33, 0, 32}), {{Op::SendStatus, mtGJA2, 2}}},
        {"GJF2 inputs", Frame(0, {40, 0, 0}), Every(Op::SendInputs, mtGJF2)},
        {"GJF2 status", Frame(0, {40, 0, 42}), Every(Op::SendStatus, mtGJF2)},
        {"GJF2 3 status", Frame(0, {44, 0, 42}), {{Op::SendStatus, mtGJF2, 3}}},
        {"Nuv inputs 0", Frame(0, {60, 0, 0}), Every(Op::SendInputFrame1, mtNuv)},
        {"Nuv inputs 60", Frame(0, {60, 0, 60}), Every(Op::SendInputFrame1, mtNuv)},
        {"Nuv status", Frame(0, {60, 0, 62}), Every(Op::SendStatus, mtNuv)},
        {"Nuv 0 status", Frame(0, {61, 0, 62}), {{Op::SendStatus, mtNuv, 0}}},
        {"GJH", Frame(0, {100, 0, 9}), {{Op::SendInputFrame1, mtGJH, 0}}},
        {"WYK8", Frame(0, {180, 0, 0}), {{Op::SendInputs, mtWYK8, 0}}},
        {"WYK8 other code", Frame(0, {180, 0, 1}), {}},
        {"GJA 0 configuration", Frame(100, {}), {{Op::ReceiveConfiguration, mtGJA, 0}}},
        {"GJA 2 configuration 2", Frame(121, {}), {{Op::ReceiveConfiguration, mtGJA, 2}}},
        {"GJA 3 outputs", Frame(132, {}), {{Op::ReceiveOutputs1, mtGJA, 3}}},
        {"GJA address 4", Frame(142, {}), {}},
        {"GJA input frame", Frame(103, {}), {}},
        {"GJE 1 configuration", Frame(210, {}), {{Op::ReceiveConfiguration, mtGJE, 1}}},
        {"GJE 3 outputs", Frame(231, {}), {{Op::ReceiveOutputs1, mtGJE, 3}}},
        {"GJA2 0 configuration", Frame(310, {}), {{Op::ReceiveConfiguration, mtGJA2, 0}}},
        {"GJA2 1 outputs 1", Frame(328, {}), {{Op::ReceiveOutputs1, mtGJA2, 1}}},
        {"GJA2 3 outputs 2", Frame(349, {}), {{Op::ReceiveOutputs2, mtGJA2, 3}}},
        {"GJF2 2 configuration", Frame(430, {}), {{Op::ReceiveConfiguration, mtGJF2, 2}}},
        {"GJF2 0 outputs 1", Frame(418, {}), {{Op::ReceiveOutputs1, mtGJF2, 0}}},
        {"GJF2 1 outputs 2", Frame(429, {}), {{Op::ReceiveOutputs2, mtGJF2, 1}}},
        {"Nuv outputs", Frame(600, {}), Every(Op::ReceiveOutputs1, mtNuv)},
        {"Nuv 3 configuration", Frame(644, {}), {{Op::ReceiveConfiguration, mtNuv, 3}}},
        {"WYK8 configuration", Frame(1810, {}), {{Op::ReceiveConfiguration, mtWYK8, 0}}},
        {"WYK8 outputs 1", Frame(1821, {}), {{Op::ReceiveOutputs1, mtWYK8, 0}}},
        {"WYK8 outputs 2a", Frame(1822, {}), {{Op::ReceiveOutputs2, mtWYK8, 0}}},
        {"WYK8 outputs 2b", Frame(1823, {}), {{Op::ReceiveOutputs2, mtWYK8, 0}}},
        {"J1939 1955", Frame(1955, {}), {{Op::ReceiveJ1939Frame, mtGJF2, 3}}},
        {"J1939 1964", Frame(1964, {}), {{Op::ReceiveJ1939Frame, mtGJF2, 3}}},
        {"J1939 1965", Frame(1965, {}), {{Op::ReceiveJ1939Frame, mtGJF2, 2}}},
        {"J1939 1984", Frame(1984, {}), {{Op::ReceiveJ1939Frame, mtGJF2, 1}}},
        {"J1939 1994", Frame(1994, {}), {{Op::ReceiveJ1939Frame, mtGJF2, 0}}},
        {"gas 1997", Frame(1997, {}), {{Op::ReceiveGasValue, mtGJF2, 3}}},
        {"gas 2007", Frame(2007, {}), {{Op::ReceiveGasValue, mtGJF2, 2}}},
        {"gas 2027", Frame(2027, {}), {{Op::ReceiveGasValue, mtGJF2, 0}}},
        {"2028", Frame(2028, {}), {}},
        {"keep-alive", Frame(940, {0xC4, 0x0A}), {}},
        {"1995", Frame(1995, {}), {}},
    };
    // EXPECT rather than ASSERT, with each case named, so one failing row does not hide the
    // others.
    for (const RouteCase& c : cases)
        EXPECT_EQ(Routes(c.frame), c.routes) << c.name;
}

TEST(FrameRoutes, TheIdentityBroadcastAsksEveryPlaceInTypeOrderThenTheKeepAlive)
{
    // Every type from 0 to ModuleTypeCount - 1, each at addresses 0 to 3, followed by one route
    // for identities beyond the table.
    std::vector<TFrameRoute> expected;
    for (uint8_t type = 0; type < ModuleTypeCount; ++type)
        for (uint8_t a = 0; a < 4; ++a)
            expected.push_back({Op::SendIdentity, type, a});
    expected.push_back({Op::SendIdentityBeyondTable, 0, 0});
    std::vector<TFrameRoute> withKeepAlive = expected;
    withKeepAlive.push_back({Op::SendKeepAlive, 0, 0});

    // Byte 1 set to 1 makes an identity broadcast. Object 0 in byte 2 adds the keep-alive at the
    // end, while object 128 from node 0 gets the identities without it.
    EXPECT_EQ(Routes(Frame(0, {0, 1, 0})), withKeepAlive);
    EXPECT_EQ(Routes(Frame(0, {0, 1, 128})), expected);
    // Another node: only the keep-alive, for object 0.
    EXPECT_EQ(Routes(Frame(0, {10, 1, 0})), (std::vector<TFrameRoute>{{Op::SendKeepAlive, 0, 0}}));
    // From node 10, object 1 gets no answer at all.
    EXPECT_TRUE(Routes(Frame(0, {10, 1, 1})).empty());
}

TEST(FrameRoutes, MissingBytesOfAShortNetworkCommandReadAs0)
{
    // Only byte 0 lies within the data length, so the frame reads as node 10 with code 0, which no
    // GJA row takes.
    CanRxFrame frame = Frame(0, {10});
    // Left-over bytes beyond the data length are not read.
    frame.Data[1] = 1;
    frame.Data[2] = 5;
    EXPECT_TRUE(Routes(frame).empty());
    CanRxFrame empty = Frame(0, {});
    empty.Data[1] = 1;
    // Node 0 with code 0 gives the 16 routes of the routing-table test. Had Data[1] been read, the
    // identity broadcast and keep-alive would have answered instead.
    EXPECT_EQ(Routes(empty).size(), 16u) << "node 0, code 0";
}

} // namespace
} // namespace vexa::sim
