/*
 * Maps a key, its set of Shift, Ctrl and Alt, and a snapshot of the window's state to a TKeyAction
 * without carrying anything out; the window runs the command. MainWindowKeyAction chooses a
 * handler by the exact modifier set: none, Shift alone, Ctrl+Shift or Ctrl alone. Any other set,
 * such as one that includes Alt, yields None. LetterChannel turns a letter into another channel of
 * the current channel's kind and module.
 */
#include "tool/MainWindowKeys.h"

#include "model/ChannelKinds.h"
#include "model/MaxChannels.h"
#include "model/ModuleTypes.h"

namespace vexa {

namespace {

// Other modifiers, such as the keypad flag or Meta, are masked out and do not change the match.
// Alt counts, so any set that holds it gives None.
constexpr Qt::KeyboardModifiers CountedModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

TKeyAction Command(TKeyCommand command, int delta = 0) { return {command, delta, NoChannelId, false}; }

// This is only called for F11 and F12: F11 steps the cursor back by one, F12 forward by one.
int CursorDelta(int key) { return key == Qt::Key_F11 ? -1 : 1; }

// For these kinds one letter covers two channel numbers.
bool IsDoubledKind(uint8_t kind) { return kind == ctCOUT || kind == ctDOUT || kind == ctALRM || kind == ctPWM; }

TKeyAction PlainKey(int key, const TKeyContext& context)
{
    // PageUp and PageDown do nothing on the graph page, which has no scroll box.
    const bool scrolls = context.page == TShownPage::Overview || context.page == TShownPage::Module;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Command(TKeyCommand::ShowChannelEditor);
    case Qt::Key_Escape:
        return Command(TKeyCommand::StopMeasuring);
    case Qt::Key_PageUp:
        return Command(scrolls ? TKeyCommand::ScrollUp : TKeyCommand::None);
    case Qt::Key_PageDown:
        return Command(scrolls ? TKeyCommand::ScrollDown : TKeyCommand::None);
    case Qt::Key_F7:
        return Command(TKeyCommand::PreviousPage);
    case Qt::Key_F8:
        return Command(TKeyCommand::NextPage);
    default:
        // Any other plain key gives the default action: None, with ctrlHeld false.
        return {};
    }
}

TKeyAction CtrlShiftKey(int key, const TKeyContext& context)
{
    // Ctrl+Shift+Tab may arrive as either Tab or Backtab, depending on the platform, so both step
    // back a page.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return Command(TKeyCommand::PreviousPage);
    // With neither cursor button focused, Ctrl+Shift+F11 and Ctrl+Shift+F12 do nothing.
    if (key == Qt::Key_F11 || key == Qt::Key_F12) {
        // The focused cursor moves first, then the other one by the same delta.
        if (context.cursor == TFocusedCursor::Left)
            return Command(TKeyCommand::MoveLeftThenRight, CursorDelta(key));
        if (context.cursor == TFocusedCursor::Right)
            return Command(TKeyCommand::MoveRightThenLeft, CursorDelta(key));
        return {};
    }
    // Letters only jump when a current channel exists, because the target is derived from it.
    if (key >= Qt::Key_A && key <= Qt::Key_Z && context.currentChannel != NoChannelId) {
        const TChannelId target = LetterChannel(key, context.currentChannel);
        if (target != NoChannelId)
            return {TKeyCommand::GotoChannel, 0, target, false};
    }
    return {};
}

TKeyAction CtrlKey(int key, const TKeyContext& context)
{
    TKeyAction action;
    if (key == Qt::Key_Tab) {
        action = Command(TKeyCommand::NextPage);
    } else if (key == Qt::Key_F11 || key == Qt::Key_F12) {
        if (context.cursor == TFocusedCursor::Left)
            action = Command(TKeyCommand::MoveLeftCursor, CursorDelta(key));
        else if (context.cursor == TFocusedCursor::Right)
            action = Command(TKeyCommand::MoveRightCursor, CursorDelta(key));
    }
    // This is set for every key pressed with Ctrl alone, even one that maps to no command, so
    // CtrlHeld tracks Ctrl itself.
    action.ctrlHeld = true;
    return action;
}

} // namespace

TChannelId LetterChannel(int letter, TChannelId current)
{
    if (current == NoChannelId || letter < Qt::Key_A || letter > Qt::Key_Z)
        return NoChannelId;
    const uint8_t kind = ChannelIdKind(current);
    const uint8_t moduleType = ChannelIdModuleType(current);
    // An out-of-range kind or module type would index past the MaxChannels table.
    if (kind >= ChannelKindCount || moduleType >= ModuleTypeCount)
        return NoChannelId;
    // Example: the current channel is a DOUT and the key is C, so number = 2 * 2 = 4. If
    // MaxChannels for that kind and module is 4, then 4 >= 4 and the result is NoChannelId.
    int number = letter - Qt::Key_A;
    if (IsDoubledKind(kind))
        number *= 2;
    if (number == ChannelIdNumber(current) || number >= MaxChannels[kind][moduleType])
        return NoChannelId;
    // The module number is kept from the current channel; only the channel number changes.
    return MakeChannelId(kind, moduleType, ChannelIdModuleNumber(current), static_cast<unsigned>(number));
}

TKeyAction MainWindowKeyAction(int key, Qt::KeyboardModifiers modifiers, const TKeyContext& context)
{
    const Qt::KeyboardModifiers counted = modifiers & CountedModifiers;
    if (counted == Qt::NoModifier)
        return PlainKey(key, context);
    // Shift reverses F7 and F8: Shift+F7 goes to the next page, Shift+F8 to the previous one.
    if (counted == Qt::ShiftModifier) {
        // Qt names Shift+Tab Backtab; F7 and F8 are what count here.
        if (key == Qt::Key_F7)
            return Command(TKeyCommand::NextPage);
        if (key == Qt::Key_F8)
            return Command(TKeyCommand::PreviousPage);
        return {};
    }
    if (counted == (Qt::ControlModifier | Qt::ShiftModifier))
        return CtrlShiftKey(key, context);
    if (counted == Qt::ControlModifier)
        return CtrlKey(key, context);
    // Alt in any combination, and any other mixed set, maps to no command.
    return {};
}

} // namespace vexa
