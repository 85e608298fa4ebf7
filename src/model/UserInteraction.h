#pragma once
// How the model asks or tells the user without opening a window itself. The
// program installs the Qt implementation; tests install a scripted one; plug-ins
// without a user keep the headless default.

#include "model/MessageBoxTypes.h"

#include <string>

namespace vexa {

class UserInteraction {
public:
    virtual ~UserInteraction() = default;

    // Shows a message box; returns the modal result of the button pressed.
    virtual int ShowMessageBox(const std::string& text, TMsgKind kind, unsigned buttons, int helpContext,
                               int defaultButton) = 0;
    // Shows or ends the busy cursor around long work (nested calls balance).
    virtual void SetBusy(bool busy) = 0;

};

// Answers every question with its default button and shows nothing.
class HeadlessUserInteraction : public UserInteraction {
public:
    int ShowMessageBox(const std::string& text, TMsgKind kind, unsigned buttons, int helpContext,
                       int defaultButton) override;
    void SetBusy(bool) override {}
};

// The installed interaction (the headless one until another is installed).
UserInteraction& CurrentUserInteraction();
// Installs an interaction the caller keeps alive; nullptr restores the headless one.
void InstallUserInteraction(UserInteraction* interaction);

// The modal result of the button at index defaultButton (0-7, in the order of
// the button bits) when that button is in the set, else of the first button shown.
int DefaultButtonResult(unsigned buttons, int defaultButton);

// Sets the busy state for the lifetime of the object.
class BusyScope {
public:
    BusyScope() { CurrentUserInteraction().SetBusy(true); }
    ~BusyScope() { CurrentUserInteraction().SetBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

} // namespace vexa
