// The status bar's hints and clicks by the pointer's column.

#include "tool/StatusBarColumns.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// An 800-pixel window: message 0..295, application 296..487, simulator
// 488..515, lamp 516..534, link status from 535.
const TStatusPanelWidths Widths = StatusPanelWidthsFor(800);
// Columns well inside each panel of the 800-pixel layout, away from the edges checked in the last
// rows of the hint table: 10 for the message, 300 for the application, 500 for the simulator, 525
// for the lamp and 600 for the link status.
constexpr int Message = 10;
constexpr int Application = 300;
constexpr int Simulator = 500;
constexpr int Lamp = 525;
constexpr int LinkStatus = 600;

// One row: the column under the pointer, the facts the hint is built from, and the exact expected
// text, where an empty string means the panel gives no hint.
struct HintCase {
    int x;
    TStatusBarFacts facts;
    const char* hint;
};

TEST(StatusBarColumnsTest, HintsFollowThePanelUnderThePointer)
{
    // Facts are set by position; the expected hints show the second field choosing the protected
    // wording, the third marking the simulator connected, the fourth the link online, and a text
    // in the fifth following a colon when the simulator is not connected.
    const TStatusBarFacts empty{true, false, false, false, {}};
    const TStatusBarFacts withCode{false, true, false, true, {}};
    const TStatusBarFacts withoutCode{false, false, true, false, {}};
    // Each panel is tried with the fact sets that change its text; the message panel gives no hint
    // even with facts set.
    const HintCase cases[] = {
        {Message, withCode, ""},
        {Application, empty, "Application description."},
        {Application, withCode, "Application description. Application is protected by an application code."},
        {Application, withoutCode, "Application description. Application is not protected by an application code."},
        {Simulator, withoutCode, "Connected to VEXAsimulate. Click here to sync."},
        {Simulator, withCode, "Not connected to VEXAsimulate."},
        {Simulator, TStatusBarFacts{false, false, false, false, "The folder \"/run/x/vexa\" belongs to another user."},
         "Not connected to VEXAsimulate: The folder \"/run/x/vexa\" belongs to another user."},
        {Lamp, withCode, "Online. Connected to master module."},
        {Lamp, withoutCode, "Offline. Not connected to master module."},
        {LinkStatus, empty, "Com port status."},
        // The boundaries are the running sums of the widths.
        {295, withCode, ""},
        {296, empty, "Application description."},
        {487, empty, "Application description."},
        {488, empty, "Not connected to VEXAsimulate."},
        {515, empty, "Not connected to VEXAsimulate."},
        {516, empty, "Offline. Not connected to master module."},
        {534, empty, "Offline. Not connected to master module."},
        {535, empty, "Com port status."},
    };
    // The column is streamed into the failure output so a failing row can be found in the table.
    for (const HintCase& c : cases)
        EXPECT_EQ(StatusBarHintAt(c.x, Widths, c.facts).toStdString(), c.hint) << "column " << c.x;
}

// Every input the click decision takes, with the action expected from it.
struct ClickCase {
    int x;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    bool doubleClick;
    bool simulatorConnected;
    TStatusBarClick click;
};

// A click acts only as a single press without modifiers; unlike the hints, a press on a panel's
// first column does nothing: 488 and 516 give None while 489 and 517 act, and 534 still acts while
// 535 does not.
TEST(StatusBarColumnsTest, OnlyPlainPressesAct)
{
    const ClickCase cases[] = {
        {Simulator, Qt::LeftButton, Qt::NoModifier, false, true, TStatusBarClick::SimulatorNotice},
        {Simulator, Qt::LeftButton, Qt::NoModifier, false, false, TStatusBarClick::None},
        {Simulator, Qt::LeftButton, Qt::ShiftModifier, false, true, TStatusBarClick::None},
        {Simulator, Qt::LeftButton, Qt::NoModifier, true, true, TStatusBarClick::None},
        {Simulator, Qt::RightButton, Qt::NoModifier, false, true, TStatusBarClick::None},
        // Strictly inside: not on the simulator panel's left edge.
        {488, Qt::LeftButton, Qt::NoModifier, false, true, TStatusBarClick::None},
        {489, Qt::LeftButton, Qt::NoModifier, false, true, TStatusBarClick::SimulatorNotice},
        {Lamp, Qt::RightButton, Qt::NoModifier, false, false, TStatusBarClick::ToggleCommInfo},
        {LinkStatus, Qt::RightButton, Qt::NoModifier, false, false, TStatusBarClick::ToggleCommInfo},
        {LinkStatus, Qt::RightButton, Qt::ControlModifier, false, false, TStatusBarClick::None},
        {LinkStatus, Qt::LeftButton, Qt::NoModifier, false, false, TStatusBarClick::None},
        {Lamp, Qt::LeftButton, Qt::NoModifier, false, false, TStatusBarClick::ToggleLinkPort},
        {516, Qt::LeftButton, Qt::NoModifier, false, false, TStatusBarClick::None},
        {517, Qt::LeftButton, Qt::NoModifier, false, false, TStatusBarClick::ToggleLinkPort},
        {534, Qt::LeftButton, Qt::NoModifier, false, false, TStatusBarClick::ToggleLinkPort},
        {535, Qt::LeftButton, Qt::NoModifier, false, false, TStatusBarClick::None},
        {Lamp, Qt::LeftButton, Qt::ShiftModifier, false, false, TStatusBarClick::None},
        {Lamp, Qt::LeftButton, Qt::NoModifier, true, false, TStatusBarClick::None},
        {Message, Qt::LeftButton, Qt::NoModifier, false, true, TStatusBarClick::None},
        {Application, Qt::RightButton, Qt::NoModifier, false, true, TStatusBarClick::None},
    };
    for (const ClickCase& c : cases) {
        // Default-constructed facts with only the simulator flag set, so each row varies that one
        // fact.
        TStatusBarFacts facts;
        facts.simulatorConnected = c.simulatorConnected;
        EXPECT_EQ(StatusBarClickAt(c.x, c.button, c.modifiers, c.doubleClick, Widths, facts), c.click)
            << "column " << c.x << " button " << c.button;
    }
}

// The columns checked at 450 pixels put the simulator at 198..225 and the lamp at 226..244, the
// same 28 and 19 pixels as in the 800-pixel window, while message and application go from 296 and
// 192 to 66 and 132.
TEST(StatusBarColumnsTest, PanelsOfANarrowWindow)
{
    // 450 pixels: message 66, application 132.
    const TStatusPanelWidths narrow = StatusPanelWidthsFor(450);
    EXPECT_EQ(StatusPanelAt(65, narrow), TStatusPanel::Message);
    EXPECT_EQ(StatusPanelAt(66, narrow), TStatusPanel::Application);
    EXPECT_EQ(StatusPanelAt(198, narrow), TStatusPanel::Simulator);
    EXPECT_EQ(StatusPanelAt(226, narrow), TStatusPanel::LinkLamp);
    EXPECT_EQ(StatusPanelAt(245, narrow), TStatusPanel::LinkStatus);
}

} // namespace
