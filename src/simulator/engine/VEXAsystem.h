#pragma once
// TVEXAsystem: the simulation engine. It owns the simulated modules, 4 per
// module type at addresses 0-3 (ExpansionTable), plus modules at higher
// addresses (the HZ2 master's own inputs and outputs at address 10), which
// answer the identity broadcast only. It routes each frame from the master to
// the modules (on the receive thread), runs their watchdogs between the
// receive thread's passes, and writes the frames that concern the whole
// system.
//
// The table changes only on the window's thread while the receive thread is
// paused (or not running).

#include "model/Identities.h"
#include "model/ModuleTypes.h"
#include "platform/can/CanInterface.h"
#include "simulator/engine/VEXAExpansion.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace vexa::sim {

inline constexpr int ExpansionAddresses = 4;
inline constexpr uint32_t MasterResetId = 0;
inline constexpr uint32_t SimulateModeId = 1810;

class TVEXAsystem {
public:
    explicit TVEXAsystem(TCanInterface& can);
    ~TVEXAsystem();
    TVEXAsystem(const TVEXAsystem&) = delete;
    TVEXAsystem& operator=(const TVEXAsystem&) = delete;

    // Creates the module of the id's type (GJA, GJE, Nuv, GJA2, GJH, WYK8 and
    // GJF2 are simulated; any other type gives none) at the id's address, freeing a module that held
    // that place. The caller connects its events and enables it.
    TVEXAExpansion* CreateExpansion(TModuleId moduleId);
    // Frees the module at the id's place (an address above 3 too).
    void DestroyExpansion(TModuleId moduleId);
    void DestroyAllExpansions();

    // The module of type and address 0-3, or none.
    TVEXAExpansion* Expansion(uint8_t moduleType, uint8_t address) const;
    // The module kept at an address above 3, or none.
    TVEXAExpansion* ExpansionBeyondTable(TModuleId moduleId) const;

    // Routes the frame (receive thread); it is the current frame meanwhile.
    void DispatchFrame(const CanRxFrame& frame);
    // Reports the watchdogs that expired by now; the next expiry, if any runs.
    std::optional<WatchdogClock::time_point> CheckWatchdogs(WatchdogClock::time_point now);

    // The master reset frame (0: 5E 00 03) and the console's simulate-mode
    // frame (1810: C1 02).
    TCanStatus ResetHVQ();
    TCanStatus ReacquireWYK();

    TCanInterface& Can() const { return can_; }

private:
    std::unique_ptr<TVEXAExpansion>* Place(TModuleId moduleId);

    TCanInterface& can_;
    std::array<std::array<std::unique_ptr<TVEXAExpansion>, ExpansionAddresses>, ModuleTypeCount> ExpansionTable;
    std::vector<std::unique_ptr<TVEXAExpansion>> beyondTable_;
};

} // namespace vexa::sim
