/*
 * Runs the plug-in's configuration dialog and stores the sync action chosen in it. The steps are:
 * check that a window can be shown, load the plug-in, build a configuration record from the stored
 * action (or a default built from the plug-in's default), pass it to CfgConduit, and read back the
 * chosen type and choice kind. Returns 2 when the dialog cannot be run at all, 1 when the plug-in
 * or the store fails, and 0 otherwise, including on cancel.
 */
#include "platform/handheld/host/ConfigureHost.h"

#include "platform/handheld/ConfigRecordLayout.h"
#include "platform/handheld/host/ConduitLibrary.h"
#include "platform/handheld/host/SyncActionStore.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace vexa {

namespace {

// Stands in the chosen type's field until the plug-in writes it on OK.
constexpr int32_t NoChoice = -1;

std::vector<uint8_t> ConfigRecordOf(const TSyncAction& action)
{
    // Zero-filled, with version 1. The chosen-type field is preset to NoChoice, so finding it
    // unchanged after the call means the user cancelled.
    std::vector<uint8_t> record(ConfigRecordSize, 0);
    WriteConfigField(record.data(), CfgVersionOffset, 1);
    WriteConfigField(record.data(), CfgPermanentTypeOffset, action.PermanentType);
    WriteConfigField(record.data(), CfgNextSyncTypeOffset, action.NextSyncType);
    WriteConfigField(record.data(), CfgChosenTypeOffset, NoChoice);
    WriteConfigField(record.data(), CfgChoiceKindOffset, action.ChoiceKind);
    return record;
}

// Whether a window can be shown: a display for the platform asked for (Qt's
// own choice when none), or a platform that needs none (offscreen for a test).
bool CanShowWindows()
{
    auto value = [](const char* name) {
        // An unset variable counts the same as an empty one.
        const char* text = std::getenv(name);
        return std::string(text ? text : "");
    };
    const bool x11 = !value("DISPLAY").empty();
    const bool wayland = !value("WAYLAND_DISPLAY").empty();
    const std::string platform = value("QT_QPA_PLATFORM");
    // QT_QPA_PLATFORM may list fallbacks separated by ";", and only the first counts:
    // "wayland;xcb" requires WAYLAND_DISPLAY. Platforms other than xcb and wayland, such as
    // offscreen, need no display.
    const std::string first = platform.substr(0, platform.find(';'));
    if (first.empty())
        return x11 || wayland;
    if (first.starts_with("xcb"))
        return x11;
    if (first.starts_with("wayland"))
        return wayland;
    return true;
}

} // namespace

int RunConfigureHost(const TSyncHostOptions& options, std::ostream& out, std::ostream& err)
{
    if (!CanShowWindows()) {
        err << "vexasync: the configuration window needs a desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set)"
            << std::endl;
        return 2;
    }
    TConduitLibrary library(options.ConduitFile, err);
    if (!library.Loaded())
        return 2;
    auto configure = reinterpret_cast<TCfgConduit>(library.EntryPoint("CfgConduit"));
    auto getInfo = reinterpret_cast<TGetConduitInfo>(library.EntryPoint("GetConduitInfo"));
    if (!configure || !getInfo)
        return 2;

    // value_or evaluates its argument first, so the plug-in's default action is asked for even
    // when a stored action exists.
    const TSyncAction action = LoadSyncAction().value_or(DefaultSyncAction(library.DefaultAction(getInfo)));
    std::vector<uint8_t> record = ConfigRecordOf(action);
    uint32_t size = ConfigRecordSize;
    // size is passed in and out; a nonzero result leaves the stored action untouched.
    const int32_t result = configure(0, record.data(), &size);
    if (result != 0) {
        err << "vexasync: the plug-in's configuration failed with result " << result << std::endl;
        return 1;
    }
    const int32_t chosen = ReadConfigField(record.data(), CfgChosenTypeOffset);
    if (chosen == NoChoice) {
        out << "Cancelled: the sync action stays " << SyncTypeText(TypeOfNextSync(action)) << std::endl;
        return 0;
    }
    const int32_t kind = ReadConfigField(record.data(), CfgChoiceKindOffset);
    const TSyncAction chosenAction = AfterChoice(action, chosen, kind);
    if (!SaveSyncAction(chosenAction)) {
        err << "vexasync: the sync action cannot be stored" << std::endl;
        return 1;
    }
    // A next-sync-only choice also names the permanent type that takes over after that sync.
    if (chosenAction.ChoiceKind == CfgChoiceNextSyncOnly)
        out << "Sync action: " << SyncTypeText(chosen) << " for the next sync only, then "
            << SyncTypeText(chosenAction.PermanentType) << std::endl;
    else
        out << "Sync action: " << SyncTypeText(chosen) << " for every sync" << std::endl;
    return 0;
}

} // namespace vexa
