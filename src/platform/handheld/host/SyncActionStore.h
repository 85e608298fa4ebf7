#pragma once
// The sync action the manager keeps for the plug-in, as its configuration
// chose it: a permanent sync type, and a type for the next sync only that is
// used once. Kept in the per-user configuration folder
// ($XDG_CONFIG_HOME/VEXA/vexasync.conf, section of the creator "VEXA").

#include <cstdint>
#include <optional>

namespace vexa {

struct TSyncAction {
    int32_t PermanentType = 0;
    int32_t NextSyncType = 0;
    // 1: the permanent type holds; 2: the next sync uses NextSyncType.
    int32_t ChoiceKind = 1;

    bool operator==(const TSyncAction&) const = default;
};

// None when nothing was stored yet.
std::optional<TSyncAction> LoadSyncAction();
// False when the store cannot be written.
bool SaveSyncAction(const TSyncAction& action);

// The action before any configuration: the plug-in's default, for good.
TSyncAction DefaultSyncAction(int32_t defaultType);
// The type the next sync runs with.
int32_t TypeOfNextSync(const TSyncAction& action);
// The action after a sync that ran with it: a next-sync-only type is used up.
TSyncAction AfterSync(const TSyncAction& action);
// The action after the configuration chose type as kind (1 for good, 2 for
// the next sync only).
TSyncAction AfterChoice(const TSyncAction& action, int32_t type, int32_t kind);

} // namespace vexa
