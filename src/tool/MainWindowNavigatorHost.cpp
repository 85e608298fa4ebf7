/*
 * Forwards each navigator request to the main window it was built with. Queries, the channel
 * editor, the button hint and the active tool window go straight through. GoToChannel is posted as
 * WM_GOTOCHANNEL, so the jump runs later from the window's message handling rather than inside the
 * navigator's own call.
 */
#include "tool/MainWindowNavigatorHost.h"

#include "tool/MainWindow.h"
#include "desktop/SettingsStore.h"
#include "tool/ToolMessages.h"

namespace vexa {

TChannel* TMainWindowNavigatorHost::GetCurrentChannel() const { return window_.GetCurrentChannel(); }

void TMainWindowNavigatorHost::GoToChannel(TChannelId id) { PostToolMessage(&window_, WM_GOTOCHANNEL, 0, id); }

void TMainWindowNavigatorHost::ShowChannelEditor() { window_.ShowChannelEditor(); }

void TMainWindowNavigatorHost::SetNavigatorButtonHint(const QString& hint) { window_.SetNavigatorButtonHint(hint); }

void TMainWindowNavigatorHost::ToolWindowActivated(int toolWindow) { window_.ActiveToolWindow = toolWindow; }

// Every navigator setting is read and written through the program's one settings store.
QSettings& TMainWindowNavigatorHost::Settings() const { return SettingsStore(); }

} // namespace vexa
