#pragma once
// The keyboard commands of the main window: what a key pressed anywhere in the
// window does, given the page shown, the current channel and the graph cursor
// button that has the focus. The key itself still goes to the focused control.

#include "model/Identities.h"

#include <Qt>

namespace vexa {

enum class TShownPage { Overview, Graph, Module };
enum class TFocusedCursor { None, Left, Right };

struct TKeyContext {
    TShownPage page = TShownPage::Overview;
    TChannelId currentChannel = NoChannelId;
    TFocusedCursor cursor = TFocusedCursor::None;
};

enum class TKeyCommand {
    None,
    ShowChannelEditor, // shown when hidden, and focused
    StopMeasuring,
    ScrollUp,          // the page's scroll box, by its height less 15 pixels
    ScrollDown,
    NextPage,          // WM_NEXTPAGE with WParam 1
    PreviousPage,      // WM_NEXTPAGE with WParam 0
    MoveLeftThenRight, // both graph cursors by delta, the left one first
    MoveRightThenLeft,
    MoveLeftCursor,
    MoveRightCursor,
    GotoChannel,       // WM_GOTOCHANNEL with channel
};

struct TKeyAction {
    TKeyCommand command = TKeyCommand::None;
    int delta = 0;                   // the cursors' step
    TChannelId channel = NoChannelId; // the channel to go to
    bool ctrlHeld = false;           // the key came with Ctrl alone: CtrlHeld becomes true
};

// The modifiers count as a whole set of Shift, Ctrl and Alt.
TKeyAction MainWindowKeyAction(int key, Qt::KeyboardModifiers modifiers, const TKeyContext& context);

// Ctrl+Shift+letter: the channel of the letter's number (A = 0; twice that for
// COUT, DOUT, ALRM and PWM) of the current channel's kind and module, or
// NoChannelId when it is the current channel or beyond the kind's count.
TChannelId LetterChannel(int letter, TChannelId current);

} // namespace vexa
