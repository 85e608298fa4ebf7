/*
 * Adapts a TMainWindow to the TChannelEditorHost interface by overriding the host's calls on top
 * of a reference to that window. The window is neither owned nor checked, so it must outlive this
 * host and must exist when the host is constructed.
 */
#pragma once
// The main window as the channel editor sees it (TChannelEditorHost).

#include "editors/ChannelEditorHost.h"

namespace vexa {

class TMainWindow;

class TMainWindowEditorHost : public TChannelEditorHost {
public:
    explicit TMainWindowEditorHost(TMainWindow& window) : window_(window) {}

    void StopMeasuring() override;
    bool Measuring() const override;
    void ChannelsChanged() override;
    TChannel* GetCurrentChannel() const override;
    void GoToChannel(TChannelId id) override;
    void ShowChannelName(const TChannel& channel) override;
    void SetChannelButtonHint(const QString& hint) override;
    void ToolWindowActivated(int toolWindow) override;
    QSettings& Settings() const override;
    bool ChangeHourCounterValue(TChannelId id) override;

private:
    TMainWindow& window_;
};

} // namespace vexa
