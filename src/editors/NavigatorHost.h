#pragma once
// What the navigator asks of the main window. The tool implements this and
// hands it to the navigator, as it does for the channel editor.

#include "model/Identities.h"

#include <QString>

class QSettings;

namespace vexa {

class TChannel;

class TNavigatorHost {
public:
    virtual ~TNavigatorHost() = default;

    // The main window's current channel, or null.
    virtual TChannel* GetCurrentChannel() const = 0;
    // Asks the main window (queued) to make this channel current.
    virtual void GoToChannel(TChannelId id) = 0;
    // The channel editor shows the current channel.
    virtual void ShowChannelEditor() = 0;
    // The hint of the main window's navigator button.
    virtual void SetNavigatorButtonHint(const QString& hint) = 0;
    // The navigator became the active tool window.
    virtual void ToolWindowActivated(int toolWindow) = 0;
    // The tool's settings store.
    virtual QSettings& Settings() const = 0;
};

} // namespace vexa
