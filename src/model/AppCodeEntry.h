#pragma once
// How the model and the link ask the user for an application code without
// opening a window themselves. The program installs the code dialog; tests
// install a scripted one; plug-ins without a user keep the headless default.

#include "model/AppCodeTable.h"

#include <cstddef>
#include <string>

namespace vexa {

class AppCodeEntry {
public:
    virtual ~AppCodeEntry() = default;

    // Asks until the user types the code whose transform equals that of code, or
    // cancels. Returns mrOk or mrCancel.
    virtual int ExecuteForCode(const std::string& code) = 0;
    // The same with the expected transform given directly.
    virtual int ExecuteForTransform(const TAppCodeTransform& transform) = 0;
    // Asks once without any check and puts the transform of whatever was typed
    // (of at most maxLength characters) into transform, on cancel too. Returns
    // mrOk or mrCancel.
    virtual int ExecuteAndGetTransform(TAppCodeTransform& transform, size_t maxLength) = 0;
};

// Nobody to ask: every question is cancelled (the transform is that of no code).
class HeadlessAppCodeEntry : public AppCodeEntry {
public:
    int ExecuteForCode(const std::string& code) override;
    int ExecuteForTransform(const TAppCodeTransform& transform) override;
    int ExecuteAndGetTransform(TAppCodeTransform& transform, size_t maxLength) override;
};

// The installed code entry (the headless one until another is installed).
AppCodeEntry& CurrentAppCodeEntry();
// Installs an entry the caller keeps alive; nullptr restores the headless one.
void InstallAppCodeEntry(AppCodeEntry* entry);

} // namespace vexa
