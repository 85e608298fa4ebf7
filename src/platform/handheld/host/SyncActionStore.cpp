/*
 * Keeps the sync action in a per-user QSettings store, in the group "VEXA" of the file "vexasync"
 * under the creator "VEXA", and works out how that action changes. LoadSyncAction and
 * SaveSyncAction touch the store. DefaultSyncAction, TypeOfNextSync, AfterSync and AfterChoice
 * only compute values, so callers load, apply one of them, then save.
 */
#include "platform/handheld/host/SyncActionStore.h"

#include <QSettings>

namespace vexa {

namespace {

constexpr const char* Group = "VEXA";

// The store's file: vexasync.conf in the per-user configuration folder.
constexpr const char* Organisation = "VEXA";
constexpr const char* StoreName = "vexasync";

} // namespace

std::optional<TSyncAction> LoadSyncAction()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, Organisation, StoreName);
    store.beginGroup(Group);
    bool permanentOk = false;
    bool nextOk = false;
    bool kindOk = false;
    TSyncAction action;
    // Each value goes through text and then toInt, so a stored entry that is missing or not a
    // number leaves its ok flag false instead of reading as 0.
    action.PermanentType = store.value("PermanentType").toString().toInt(&permanentOk);
    action.NextSyncType = store.value("NextSyncType").toString().toInt(&nextOk);
    action.ChoiceKind = store.value("ChoiceKind").toString().toInt(&kindOk);
    // Without a readable permanent type nothing counts as stored, even when the other two entries
    // are present.
    if (!permanentOk)
        return std::nullopt;
    if (!nextOk)
        action.NextSyncType = action.PermanentType;
    // Any kind but 2, including a missing one, reads as 1, so only a stored 2 keeps a
    // next-sync-only choice alive.
    if (!kindOk || action.ChoiceKind != 2)
        action.ChoiceKind = 1;
    return action;
}

bool SaveSyncAction(const TSyncAction& action)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, Organisation, StoreName);
    store.beginGroup(Group);
    store.setValue("PermanentType", action.PermanentType);
    store.setValue("NextSyncType", action.NextSyncType);
    store.setValue("ChoiceKind", action.ChoiceKind);
    store.endGroup();
    // sync() writes the file now, so status() reports a failed write before this returns.
    store.sync();
    return store.status() == QSettings::NoError;
}

TSyncAction DefaultSyncAction(int32_t defaultType)
{
    return TSyncAction {defaultType, defaultType, 1};
}

int32_t TypeOfNextSync(const TSyncAction& action)
{
    return action.ChoiceKind == 2 ? action.NextSyncType : action.PermanentType;
}

// For example {3, 6, 2} becomes {3, 3, 1} after one sync; an action of kind 1 comes back
// unchanged.
TSyncAction AfterSync(const TSyncAction& action)
{
    TSyncAction after = action;
    if (after.ChoiceKind == 2) {
        after.ChoiceKind = 1;
        after.NextSyncType = after.PermanentType;
    }
    return after;
}

// For example from {3, 3, 1}, choosing 6 as kind 2 gives {3, 6, 2}, and choosing 6 as kind 1 gives
// {6, 6, 1}.
TSyncAction AfterChoice(const TSyncAction& action, int32_t type, int32_t kind)
{
    if (kind == 2)
        return TSyncAction {action.PermanentType, type, 2};
    return TSyncAction {type, type, 1};
}

} // namespace vexa
