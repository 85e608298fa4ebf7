/*
 * Declares the adapter that implements TNavigatorHost on the main window. It keeps only a
 * reference to the window, so the window must outlive it.
 */
#pragma once
// The main window as the navigator sees it (TNavigatorHost).

#include "editors/NavigatorHost.h"

namespace vexa {

class TMainWindow;

class TMainWindowNavigatorHost : public TNavigatorHost {
public:
    explicit TMainWindowNavigatorHost(TMainWindow& window) : window_(window) {}

    TChannel* GetCurrentChannel() const override;
    void GoToChannel(TChannelId id) override;
    void ShowChannelEditor() override;
    void SetNavigatorButtonHint(const QString& hint) override;
    void ToolWindowActivated(int toolWindow) override;
    QSettings& Settings() const override;

private:
    // Not owned: the main window holds this adapter (navigatorHost_), not the other way round.
    TMainWindow& window_;
};

} // namespace vexa
