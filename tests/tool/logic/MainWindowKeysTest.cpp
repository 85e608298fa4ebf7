// The main window's keys: what each key with its exact modifiers does.

#include "tool/MainWindowKeys.h"

#include "model/ChannelKinds.h"
#include "model/MaxChannels.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Modifier sets are matched exactly. In the table, an extra Alt turns a command off, while the
// keypad flag leaves F8 working.
constexpr Qt::KeyboardModifiers Plain = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// One row: a key with its modifiers in a page and cursor context, and the command, cursor step and
// Ctrl flag it must give. delta is -1 for F11, +1 for F12 and 0 for commands that move nothing.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    TShownPage page;
    TFocusedCursor cursor;
    TKeyCommand command;
    int delta;
    bool ctrlHeld;
};

TEST(MainWindowKeysTest, KeyTable)
{
    const auto overview = TShownPage::Overview;
    const auto graph = TShownPage::Graph;
    const auto module = TShownPage::Module;
    const auto noCursor = TFocusedCursor::None;
    const auto left = TFocusedCursor::Left;
    const auto right = TFocusedCursor::Right;
    // In these rows Shift swaps F7 and F8, and Page Up and Down do nothing on the graph. The F11
    // and F12 commands need a focused cursor: Ctrl alone moves the focused cursor, and Ctrl+Shift
    // moves it and then the other. ctrlHeld is set for every row with Ctrl and no other modifier,
    // even Ctrl+C with no command, but not with Shift or Alt added.
    const KeyCase cases[] = {
        {"Enter", Qt::Key_Return, Plain, overview, noCursor, TKeyCommand::ShowChannelEditor, 0, false},
        {"keypad Enter", Qt::Key_Enter, Plain, module, noCursor, TKeyCommand::ShowChannelEditor, 0, false},
        {"Esc", Qt::Key_Escape, Plain, graph, noCursor, TKeyCommand::StopMeasuring, 0, false},
        {"Page Up on the overview", Qt::Key_PageUp, Plain, overview, noCursor, TKeyCommand::ScrollUp, 0, false},
        {"Page Down on a module page", Qt::Key_PageDown, Plain, module, noCursor, TKeyCommand::ScrollDown, 0, false},
        {"Page Down on the graph", Qt::Key_PageDown, Plain, graph, noCursor, TKeyCommand::None, 0, false},
        {"F7", Qt::Key_F7, Plain, overview, noCursor, TKeyCommand::PreviousPage, 0, false},
        {"F8", Qt::Key_F8, Plain, overview, noCursor, TKeyCommand::NextPage, 0, false},
        {"Shift+F7", Qt::Key_F7, Shift, overview, noCursor, TKeyCommand::NextPage, 0, false},
        {"Shift+F8", Qt::Key_F8, Shift, overview, noCursor, TKeyCommand::PreviousPage, 0, false},
        {"Shift+Enter", Qt::Key_Return, Shift, overview, noCursor, TKeyCommand::None, 0, false},
        {"Ctrl+Tab", Qt::Key_Tab, Ctrl, overview, noCursor, TKeyCommand::NextPage, 0, true},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, CtrlShift, overview, noCursor, TKeyCommand::PreviousPage, 0, false},
        {"Ctrl+Shift+F11 on the left cursor", Qt::Key_F11, CtrlShift, graph, left, TKeyCommand::MoveLeftThenRight, -1, false},
        {"Ctrl+Shift+F12 on the right cursor", Qt::Key_F12, CtrlShift, graph, right, TKeyCommand::MoveRightThenLeft, 1, false},
        {"Ctrl+Shift+F12 elsewhere", Qt::Key_F12, CtrlShift, graph, noCursor, TKeyCommand::None, 0, false},
        {"Ctrl+F11 on the right cursor", Qt::Key_F11, Ctrl, graph, right, TKeyCommand::MoveRightCursor, -1, true},
        {"Ctrl+F12 on the left cursor", Qt::Key_F12, Ctrl, graph, left, TKeyCommand::MoveLeftCursor, 1, true},
        {"Ctrl+F12 elsewhere", Qt::Key_F12, Ctrl, graph, noCursor, TKeyCommand::None, 0, true},
        {"Ctrl+C", Qt::Key_C, Ctrl, overview, noCursor, TKeyCommand::None, 0, true},
        {"Ctrl+Alt+Tab", Qt::Key_Tab, Ctrl | Qt::AltModifier, overview, noCursor, TKeyCommand::None, 0, false},
        {"Alt+F8", Qt::Key_F8, Qt::AltModifier, overview, noCursor, TKeyCommand::None, 0, false},
        {"F8 with the keypad flag", Qt::Key_F8, Qt::KeypadModifier, overview, noCursor, TKeyCommand::NextPage, 0, false},
    };
    // Each row gets a fresh context with only page and cursor set, so the current channel keeps
    // TKeyContext's default.
    for (const KeyCase& c : cases) {
        TKeyContext context;
        context.page = c.page;
        context.cursor = c.cursor;
        const TKeyAction action = MainWindowKeyAction(c.key, c.modifiers, context);
        EXPECT_EQ(action.command, c.command) << c.name;
        EXPECT_EQ(action.delta, c.delta) << c.name;
        EXPECT_EQ(action.ctrlHeld, c.ctrlHeld) << c.name;
    }
}

// One Ctrl+Shift+letter row: the letter, the channel shown, and the channel the key must go to,
// NoChannelId when nothing should happen.
struct LetterCase {
    const char* name;
    int letter;
    TChannelId current;
    TChannelId target;
};

TEST(MainWindowKeysTest, CtrlShiftLetterGoesToTheChannelOfThatNumber)
{
    const TChannelId dout0 = MakeChannelId(ctDOUT, mtGJA, 1, 0);
    const TChannelId dout4 = MakeChannelId(ctDOUT, mtGJA, 1, 4);
    const TChannelId vin0 = MakeChannelId(ctVIN, mtGJA, 1, 0);
    // What a letter stands for depends on the kind: for VIN, C goes to channel 2, while for DOUT B
    // goes to 2 and C to 4. The result keeps the kind and module. A letter naming the current
    // channel, one past the kind's count, or no current channel gives no command.
    const LetterCase cases[] = {
        // C is 4 for DOUT: the current number, nothing to do.
        {"C on DOUT 4", Qt::Key_C, dout4, NoChannelId},
        {"C on VIN 0", Qt::Key_C, vin0, MakeChannelId(ctVIN, mtGJA, 1, 2)},
        {"B on DOUT 0", Qt::Key_B, dout0, MakeChannelId(ctDOUT, mtGJA, 1, 2)},
        {"A on DOUT 4", Qt::Key_A, dout4, dout0},
        {"A on VIN 0", Qt::Key_A, vin0, NoChannelId},
        {"Z beyond the kind's count", Qt::Key_Z, vin0, NoChannelId},
        {"no current channel", Qt::Key_B, NoChannelId, NoChannelId},
    };
    for (const LetterCase& c : cases) {
        TKeyContext context;
        context.page = TShownPage::Module;
        context.currentChannel = c.current;
        const TKeyAction action = MainWindowKeyAction(c.letter, CtrlShift, context);
        EXPECT_EQ(action.command, c.target == NoChannelId ? TKeyCommand::None : TKeyCommand::GotoChannel) << c.name;
        EXPECT_EQ(action.channel, c.target) << c.name;
        EXPECT_FALSE(action.ctrlHeld) << c.name;
    }
    // The kind's count decides: the last letter below it goes, the one at it does not.
    const int count = MaxChannels[ctVIN][mtGJA];
    // The bounds keep both probed letters within A to Z and make the last valid letter differ from
    // A.
    ASSERT_GT(count, 1);
    ASSERT_LT(count, 26);
    EXPECT_EQ(LetterChannel(Qt::Key_A + count - 1, vin0), MakeChannelId(ctVIN, mtGJA, 1, unsigned(count - 1)));
    EXPECT_EQ(LetterChannel(Qt::Key_A + count, vin0), NoChannelId);
}

} // namespace
