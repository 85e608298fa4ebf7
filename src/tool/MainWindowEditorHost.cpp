/*
 * Forwards each request of the channel editor to the main window it was built with. Measuring
 * state, the current channel, the button hint, the hour counters and the active tool window go
 * straight to the window. A change to the channels only refreshes the save state. A jump to a
 * channel is posted as a tool message carrying the id. The settings come from the shared store.
 */
#include "tool/MainWindowEditorHost.h"

#include "model/ApplInfo.h"
#include "tool/MainWindow.h"
#include "desktop/SettingsStore.h"
#include "tool/ToolMessages.h"

namespace vexa {

void TMainWindowEditorHost::StopMeasuring() { window_.StopMeasuring(); }

bool TMainWindowEditorHost::Measuring() const { return window_.Measuring(); }

void TMainWindowEditorHost::ChannelsChanged() { window_.UpdateSaveButton(false); }

TChannel* TMainWindowEditorHost::GetCurrentChannel() const { return window_.GetCurrentChannel(); }

// The window gets the jump through a tool message rather than a direct call, with the channel id
// as the last argument.
void TMainWindowEditorHost::GoToChannel(TChannelId id) { PostToolMessage(&window_, WM_GOTOCHANNEL, 0, id); }

void TMainWindowEditorHost::ShowChannelName(const TChannel&)
{
    // The channel argument is unused: the name is shown by refilling the active module page and
    // the navigator caption from the window's own state.
    window_.ModulePages().FillActivePage();
    window_.UpdateNavigatorCaption();
}

void TMainWindowEditorHost::SetChannelButtonHint(const QString& hint) { window_.SetChannelButtonHint(hint); }

void TMainWindowEditorHost::ToolWindowActivated(int toolWindow) { window_.ActiveToolWindow = toolWindow; }

QSettings& TMainWindowEditorHost::Settings() const { return SettingsStore(); }

bool TMainWindowEditorHost::ChangeHourCounterValue(TChannelId id) { return window_.ChangeHourCounterValue(id); }

} // namespace vexa
