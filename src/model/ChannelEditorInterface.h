#pragma once
// What the main window and measuring ask of the channel editor. The editor's
// library implements it and installs its editor at start-up; while none is
// installed the editor counts as hidden, showing no channel, and accepts every
// channel it is given (so measuring asks no object values).

#include "model/Identities.h"

#include <string>

namespace vexa {

class TChannel;

class TChannelEditorInterface {
public:
    virtual ~TChannelEditorInterface() = default;

    virtual bool Visible() const = 0;
    // The id of the channel it shows, NoChannelId for none.
    virtual TChannelId CurrentChannelId() const = 0;
    // The state whose function page is shown; -1 for none.
    virtual int CurrentStateIndex() const = 0;
    // The name of the active page of its function notebook ("SSCFunc" for the
    // SSC function page).
    virtual std::string FunctionPageName() const = 0;
    // Shows channel (none: null); with askToApply, pending edits are checked and
    // the user asked whether to apply them first. False when the edits fail
    // their checks (nothing changed).
    virtual bool ShowChannel(TChannel* channel, bool askToApply) = 0;
    // Shows (or empties) the live raw value of its channel.
    virtual void ShowLiveValue() = 0;
    // It shows the live values of its channel's logic objects (measuring then
    // asks the master for them).
    virtual bool ShowsLiveObjectValues() const = 0;
    // Shows the object values of that state (-1: none) of its channel.
    virtual void ShowObjectValues(int stateIndex) = 0;
};

// The SSC function page's name.
inline constexpr const char* SSCFunctionPageName = "SSCFunc";

// The installed editor (the hidden stand-in while none is installed).
TChannelEditorInterface& ChannelEditor();
// Installs editor (null: the stand-in again); the caller keeps it alive.
void InstallChannelEditor(TChannelEditorInterface* editor);

} // namespace vexa
