/*
 * Owns the simulated modules, creates and frees them by module id, and passes each received frame
 * to them. Modules at addresses 0-3 sit in a fixed table indexed by type and address, and higher
 * addresses go in a vector. Place finds the slot for an id, and both creation and destruction use
 * it. DispatchFrame asks RouteFrame which operations a frame triggers, then calls the matching
 * method on the table module, or on every module beyond the table for the identity broadcast.
 * CheckWatchdogs polls only table modules, and the two reset methods write fixed frames on the
 * shared interface.
 */
#include "simulator/engine/VEXAsystem.h"

#include "simulator/KeepAlive.h"
#include "simulator/engine/CurrentFrame.h"
#include "simulator/engine/FrameBytes.h"
#include "simulator/engine/FrameRoutes.h"
#include "simulator/engine/GJA2expansion.h"
#include "simulator/engine/GJAexpansion.h"
#include "simulator/engine/GJEexpansion.h"
#include "simulator/engine/GJF2expansion.h"
#include "simulator/engine/GJHexpansion.h"
#include "simulator/engine/Nuv2expansion.h"
#include "simulator/engine/WYK8expansion.h"

#include <algorithm>

namespace vexa::sim {

TVEXAsystem::TVEXAsystem(TCanInterface& can) : can_(can) {}

TVEXAsystem::~TVEXAsystem() = default;

// Returns the owning slot for the id. That is a table cell for addresses 0-3, even if empty, or
// the vector entry holding a module with that id. It is nullptr for an unknown type, or for a
// higher address with no module yet.
std::unique_ptr<TVEXAExpansion>* TVEXAsystem::Place(TModuleId moduleId)
{
    const uint8_t type = ModuleIdType(moduleId);
    const uint8_t address = ModuleIdNumber(moduleId);
    if (type >= ModuleTypeCount)
        return nullptr;
    if (address < ExpansionAddresses)
        return &ExpansionTable[type][address];
    for (std::unique_ptr<TVEXAExpansion>& expansion : beyondTable_)
        if (expansion && expansion->ModId() == moduleId)
            return &expansion;
    return nullptr;
}

// A type that is not simulated leaves created empty. For a table address this still frees the
// module already there, and nullptr is returned.
TVEXAExpansion* TVEXAsystem::CreateExpansion(TModuleId moduleId)
{
    const uint8_t type = ModuleIdType(moduleId);
    const uint8_t address = ModuleIdNumber(moduleId);
    std::unique_ptr<TVEXAExpansion> created;
    switch (type) {
    case mtGJA:
        created = std::make_unique<TGJAexpansion>(can_, address);
        break;
    case mtGJE:
        created = std::make_unique<TGJEexpansion>(can_, address);
        break;
    case mtNuv:
        created = std::make_unique<TNuv2expansion>(can_, address);
        break;
    case mtGJA2:
        created = std::make_unique<TGJA2expansion>(can_, address);
        break;
    case mtGJH:
        created = std::make_unique<TGJHexpansion>(can_, address);
        break;
    case mtWYK8:
        created = std::make_unique<TWYK8expansion>(can_, address);
        break;
    case mtGJF2: {
        auto gjf2 = std::make_unique<TGJF2expansion>(can_, address);
        // The gateway restarts the master from the receive thread.
        QObject::connect(gjf2.get(), &TGJF2expansion::MasterRestartNeeded, gjf2.get(), [this] { ResetHVQ(); },
                         Qt::DirectConnection);
        created = std::move(gjf2);
        break;
    }
    default:
        break;
    }
    TVEXAExpansion* result = created.get();
    // Moving into an existing slot destroys the module held there. A higher address not yet in the
    // vector gets a new entry.
    if (std::unique_ptr<TVEXAExpansion>* place = Place(moduleId)) {
        *place = std::move(created);
    } else if (created) {
        beyondTable_.push_back(std::move(created));
    }
    // A place beyond the table that is no longer used goes.
    std::erase_if(beyondTable_, [](const std::unique_ptr<TVEXAExpansion>& expansion) { return !expansion; });
    return result;
}

void TVEXAsystem::DestroyExpansion(TModuleId moduleId)
{
    // An unknown type or an unlisted higher address does nothing. Resetting a vector entry leaves
    // a null, which the erase below removes.
    if (std::unique_ptr<TVEXAExpansion>* place = Place(moduleId))
        place->reset();
    std::erase_if(beyondTable_, [](const std::unique_ptr<TVEXAExpansion>& expansion) { return !expansion; });
}

void TVEXAsystem::DestroyAllExpansions()
{
    for (auto& row : ExpansionTable)
        for (auto& entry : row)
            entry.reset();
    beyondTable_.clear();
}

TVEXAExpansion* TVEXAsystem::Expansion(uint8_t moduleType, uint8_t address) const
{
    if (moduleType >= ModuleTypeCount || address >= ExpansionAddresses)
        return nullptr;
    // Table addresses only; higher addresses are looked up with ExpansionBeyondTable.
    return ExpansionTable[moduleType][address].get();
}

TVEXAExpansion* TVEXAsystem::ExpansionBeyondTable(TModuleId moduleId) const
{
    for (const std::unique_ptr<TVEXAExpansion>& expansion : beyondTable_)
        if (expansion->ModId() == moduleId)
            return expansion.get();
    return nullptr;
}

void TVEXAsystem::DispatchFrame(const CanRxFrame& frame)
{
    CurrentFrameScope current(frame);
    // Only frames with arbitration id 0 carry the requested identity object in byte 2; every other
    // frame passes 0.
    const uint8_t object = frame.ArbitrationId == 0 ? FrameByte(frame, 2) : 0;
    // One frame can yield several routes, taken in order. Keep-alive and the beyond-table identity
    // need no table module, and the other operations are skipped when no module exists at that
    // type and address.
    for (const TFrameRoute& route : RouteFrame(frame)) {
        if (route.Op == TFrameOp::SendKeepAlive) {
            SendKeepAlive(can_);
            continue;
        }
        if (route.Op == TFrameOp::SendIdentityBeyondTable) {
            // Create and destroy both erase null entries, so the vector entries are dereferenced
            // without a check.
            for (const std::unique_ptr<TVEXAExpansion>& expansion : beyondTable_)
                expansion->SendIdentity(object);
            continue;
        }
        TVEXAExpansion* expansion = Expansion(route.ModuleType, route.Address);
        if (!expansion)
            continue;
        switch (route.Op) {
        case TFrameOp::SendIdentity:
            expansion->SendIdentity(object);
            break;
        case TFrameOp::SendInputs:
            expansion->SendInputs();
            break;
        case TFrameOp::SendInputFrame1:
            expansion->SendInputFrame1();
            break;
        case TFrameOp::SendInputFrame2:
            expansion->SendInputFrame2();
            break;
        case TFrameOp::SendStatus:
            expansion->SendStatus();
            break;
        case TFrameOp::ReceiveConfiguration:
            expansion->ReceiveConfiguration(frame);
            break;
        case TFrameOp::ReceiveOutputs1:
            expansion->ReceiveOutputs1(frame);
            break;
        case TFrameOp::ReceiveOutputs2:
            expansion->ReceiveOutputs2(frame);
            break;
        case TFrameOp::ReceiveJ1939Frame:
            expansion->ReceiveJ1939Frame(frame);
            break;
        case TFrameOp::ReceiveGasValue:
            expansion->ReceiveGasValue(frame);
            break;
        default:
            break;
        }
    }
}

// Only table modules are polled. The earliest expiry among those that return one is kept, and the
// result is empty when none does.
std::optional<WatchdogClock::time_point> TVEXAsystem::CheckWatchdogs(WatchdogClock::time_point now)
{
    std::optional<WatchdogClock::time_point> next;
    for (auto& row : ExpansionTable)
        for (auto& entry : row)
            if (entry)
                if (const auto expiry = entry->CheckWatchdog(now))
                    next = next ? std::min(*next, *expiry) : *expiry;
    return next;
}

// Also reached from the receive thread through the GJF2 restart signal. The interface's write
// status is passed back to the caller.
TCanStatus TVEXAsystem::ResetHVQ()
{
    CanTxFrame frame;
    frame.ArbitrationId = MasterResetId;
    frame.DataLength = 3;
    frame.Data[0] = 0x5E;
    frame.Data[1] = 0x00;
    frame.Data[2] = 0x03;
    return can_.Write(frame);
}

TCanStatus TVEXAsystem::ReacquireWYK()
{
    CanTxFrame frame;
    frame.ArbitrationId = SimulateModeId;
    frame.DataLength = 2;
    frame.Data[0] = 0xC1;
    frame.Data[1] = 0x02;
    return can_.Write(frame);
}

} // namespace vexa::sim
