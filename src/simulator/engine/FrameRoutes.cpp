/*
 * Turns a received frame into the ordered list of module operations it triggers. A non-zero
 * identifier is a module frame: it is looked up first in a table of bases indexed by address, then
 * among fixed identifiers and ranges. Identifier 0 is a network command. An identity request to
 * node 0 fans out to every module type and address; otherwise the node and command code pick
 * broadcast input or status sends, or one module's status.
 */
#include "simulator/engine/FrameRoutes.h"

#include "model/ModuleTypes.h"
#include "simulator/engine/FrameBytes.h"

namespace vexa::sim {

namespace {

constexpr uint8_t Addresses = 4;
constexpr uint8_t IdentityRequest = 1;

// Adds the operation for addresses 0 to 3, in that order.
void Every(TFrameRoutes& routes, TFrameOp op, uint8_t moduleType)
{
    for (uint8_t a = 0; a < Addresses; ++a)
        routes.Add(op, moduleType, a);
}

// Node n (every module of the type) with `op` for `code`, or node n + 1 + a
// (one module) with the status request.
void RouteNetworkCommand(TFrameRoutes& routes, uint8_t node, uint8_t code)
{
    switch (node) {
    case 0:
        // Code 0 interleaves the four module types inside the address loop, so these sends run
        // address by address rather than type by type.
        if (code == 0) {
            for (uint8_t a = 0; a < Addresses; ++a) {
                routes.Add(TFrameOp::SendInputFrame1, mtNuv, a);
                routes.Add(TFrameOp::SendInputs, mtGJA2, a);
                routes.Add(TFrameOp::SendInputFrame1, mtGJH, a);
                routes.Add(TFrameOp::SendInputs, mtGJF2, a);
            }
        } else if (code == 60) {
            Every(routes, TFrameOp::SendInputFrame1, mtNuv);
        }
        return;
    case 10:
        if (code == 5)
            Every(routes, TFrameOp::SendInputFrame1, mtGJA);
        else if (code == 6)
            Every(routes, TFrameOp::SendInputFrame2, mtGJA);
        else if (code == 7)
            Every(routes, TFrameOp::SendStatus, mtGJA);
        return;
    case 20:
        if (code == 4)
            Every(routes, TFrameOp::SendInputFrame1, mtGJE);
        else if (code == 5)
            Every(routes, TFrameOp::SendStatus, mtGJE);
        return;
    case 30:
        if (code == 0)
            Every(routes, TFrameOp::SendInputs, mtGJA2);
        else if (code == 32)
            Every(routes, TFrameOp::SendStatus, mtGJA2);
        return;
    case 40:
        if (code == 0)
            Every(routes, TFrameOp::SendInputs, mtGJF2);
        else if (code == 42)
            Every(routes, TFrameOp::SendStatus, mtGJF2);
        return;
    case 60:
        if (code == 0 || code == 60)
            Every(routes, TFrameOp::SendInputFrame1, mtNuv);
        else if (code == 62)
            Every(routes, TFrameOp::SendStatus, mtNuv);
        return;
    // Node 100 routes to the GJH module at address 0 whatever the code is.
    case 100:
        routes.Add(TFrameOp::SendInputFrame1, mtGJH, 0);
        return;
    case 180:
        if (code == 0)
            routes.Add(TFrameOp::SendInputs, mtWYK8, 0);
        return;
    default:
        break;
    }
    // One module's status: node 11-14, 21-24, 31-34, 41-44, 61-64.
    struct StatusNode {
        uint8_t first;
        uint8_t code;
        uint8_t moduleType;
    };
    static constexpr StatusNode statusNodes[] = {
        {11, 7, mtGJA}, {21, 5, mtGJE}, {31, 32, mtGJA2}, {41, 42, mtGJF2}, {61, 62, mtNuv}};
    // For example, node 23 with code 5 matches the entry starting at 21 and routes the status
    // request to GJE address 2.
    for (const StatusNode& status : statusNodes)
        if (node >= status.first && node < status.first + Addresses && code == status.code)
            routes.Add(TFrameOp::SendStatus, status.moduleType, static_cast<uint8_t>(node - status.first));
}

// Identifier base + 10a for a = 0-3: the address, or -1.
int AddressOf(uint32_t id, uint32_t base)
{
    // For example, with base 310, identifier 330 gives address 2. Identifier 350 gives 4, which is
    // out of range, so it returns -1. Identifier 315 is not a multiple of 10 past the base, so it
    // also returns -1.
    if (id < base || (id - base) % 10 != 0 || (id - base) / 10 >= Addresses)
        return -1;
    return static_cast<int>((id - base) / 10);
}

void RouteModuleFrame(TFrameRoutes& routes, uint32_t id)
{
    struct ByAddress {
        uint32_t base;
        TFrameOp op;
        uint8_t moduleType;
    };
    static constexpr ByAddress byAddress[] = {
        {100, TFrameOp::ReceiveConfiguration, mtGJA},  {101, TFrameOp::ReceiveConfiguration, mtGJA},
        {102, TFrameOp::ReceiveOutputs1, mtGJA},       {200, TFrameOp::ReceiveConfiguration, mtGJE},
        {201, TFrameOp::ReceiveOutputs1, mtGJE},       {310, TFrameOp::ReceiveConfiguration, mtGJA2},
        {318, TFrameOp::ReceiveOutputs1, mtGJA2},      {319, TFrameOp::ReceiveOutputs2, mtGJA2},
        {410, TFrameOp::ReceiveConfiguration, mtGJF2}, {418, TFrameOp::ReceiveOutputs1, mtGJF2},
        {419, TFrameOp::ReceiveOutputs2, mtGJF2},      {614, TFrameOp::ReceiveConfiguration, mtNuv},
    };
    // The first entry whose base yields an address is used, and the search ends there.
    for (const ByAddress& entry : byAddress) {
        const int a = AddressOf(id, entry.base);
        if (a >= 0) {
            routes.Add(entry.op, entry.moduleType, static_cast<uint8_t>(a));
            return;
        }
    }
    // Identifiers that match no base are checked against single identifiers and ranges; an
    // identifier matching nothing produces no routes.
    if (id == 600) {
        Every(routes, TFrameOp::ReceiveOutputs1, mtNuv);
    } else if (id == 1810) {
        routes.Add(TFrameOp::ReceiveConfiguration, mtWYK8, 0);
    } else if (id == 1821) {
        routes.Add(TFrameOp::ReceiveOutputs1, mtWYK8, 0);
    } else if (id == 1822 || id == 1823) {
        routes.Add(TFrameOp::ReceiveOutputs2, mtWYK8, 0);
    } else if (id >= 1955 && id <= 1994) {
        // Ten identifiers per gateway, the highest address first.
        routes.Add(TFrameOp::ReceiveJ1939Frame, mtGJF2, static_cast<uint8_t>(3 - (id - 1955) / 10));
    } else if (id >= 1997 && id <= 2027 && (2027 - id) % 10 == 0) {
        // Only every tenth identifier counts: 1997 is address 3 and 2027 is address 0.
        routes.Add(TFrameOp::ReceiveGasValue, mtGJF2, static_cast<uint8_t>((2027 - id) / 10));
    }
}

} // namespace

TFrameRoutes RouteFrame(const CanRxFrame& frame)
{
    TFrameRoutes routes;
    // Only identifier 0 carries network commands; every other identifier is a module frame.
    if (frame.ArbitrationId != 0) {
        RouteModuleFrame(routes, frame.ArbitrationId);
        return routes;
    }
    const uint8_t node = FrameByte(frame, 0);
    const uint8_t request = FrameByte(frame, 1);
    const uint8_t argument = FrameByte(frame, 2);
    // An identity request gets no command routing. Its keep-alive depends only on byte 2 being 0,
    // whatever the node.
    if (request == IdentityRequest) {
        if (node == 0) {
            for (uint8_t type = 0; type < ModuleTypeCount; ++type)
                Every(routes, TFrameOp::SendIdentity, type);
            // Added after the table entries, so modules kept beyond addresses 0-3 answer last.
            routes.Add(TFrameOp::SendIdentityBeyondTable);
        }
        if (argument == 0)
            routes.Add(TFrameOp::SendKeepAlive);
        return routes;
    }
    RouteNetworkCommand(routes, node, argument);
    return routes;
}

} // namespace vexa::sim
