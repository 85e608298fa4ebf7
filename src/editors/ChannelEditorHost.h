#pragma once
// What the channel editor asks of the main window. The editor knows nothing
// else of the tool: the tool implements this and hands it to the editor.

#include "model/Identities.h"

#include <QString>

class QSettings;
class QWidget;

namespace vexa {

class TChannel;

class TChannelEditorHost {
public:
    virtual ~TChannelEditorHost() = default;

    // Measuring stops (every editing command calls it before it changes anything).
    virtual void StopMeasuring() = 0;
    // True while the tool measures live values.
    virtual bool Measuring() const = 0;
    // After a stored change: the Save button is enabled.
    virtual void ChannelsChanged() = 0;
    // The main window's current channel, or null.
    virtual TChannel* GetCurrentChannel() const = 0;
    // Asks the main window (queued) to make this channel current.
    virtual void GoToChannel(TChannelId id) = 0;
    // The channel's name changed: the main window shows it anew.
    virtual void ShowChannelName(const TChannel& channel) = 0;
    // The hint of the main window's channel button.
    virtual void SetChannelButtonHint(const QString& hint) = 0;
    // The editor became the active tool window.
    virtual void ToolWindowActivated(int toolWindow) = 0;
    // An hour counter's "Change value...": the value of that channel in the
    // master is read and a new one sent; true when the master took it.
    virtual bool ChangeHourCounterValue(TChannelId id) = 0;
    // The tool's settings store.
    virtual QSettings& Settings() const = 0;
};

} // namespace vexa
