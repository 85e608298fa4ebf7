// The steps of a page change, in order, through their hooks.

#include "tool/PageSwitch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexa;

namespace {

// The id the rig's module page reports as its last channel; the steps show it handed on to
// postGotoChannel.
constexpr TChannelId LastChannel = MakeChannelId(3, 2, 1, 7);

// Sets every hook of a TPageSwitch to a recorder that appends a step name, so a test can compare
// the order of steps. measuring is the rig's state: the stop and start hooks change it and the
// measuring hook reports it.
struct PageSwitchRig {
    PageSwitchRig()
    {
        TPageSwitchHooks& hooks = pageSwitch.Hooks;
        hooks.measuring = [this] { return measuring; };
        hooks.stopMeasuring = [this] {
            steps.push_back("stop");
            measuring = false;
        };
        hooks.freeLeftModulePage = [this] { steps.push_back("free"); };
        hooks.rebuildOverview = [this] { steps.push_back("overview"); };
        hooks.fillGraphChannels = [this] { steps.push_back("fill graph"); };
        hooks.layoutGraph = [this] { steps.push_back("lay out graph"); };
        hooks.drawGraph = [this] { steps.push_back("draw graph"); };
        hooks.buildModulePage = [this] {
            steps.push_back("build");
            return LastChannel;
        };
        hooks.postGotoChannel = [this](TChannelId id) { steps.push_back("go to " + std::to_string(id)); };
        hooks.setMeasureControls = [this](int state) { steps.push_back("controls " + std::to_string(state)); };
        hooks.startMeasuring = [this] {
            steps.push_back("start");
            measuring = true;
        };
    }
    // A page change is two calls, Changing with the page being left, then Changed with the page
    // shown.
    void Switch(TShownPage from, TShownPage to)
    {
        pageSwitch.Changing(from);
        pageSwitch.Changed(to);
    }

    TPageSwitch pageSwitch;
    bool measuring = false;
    std::vector<std::string> steps;
};

using Steps = std::vector<std::string>;

// Measuring while on a module page: the switch stops, remembers it was measuring, and frees the
// module page being left. It then builds the new page, goes to its last channel, sets the controls
// to state 1 and starts again.
TEST(PageSwitchTest, ARunningMeasurementStopsAndStartsAgainOnTheNewPage)
{
    PageSwitchRig rig;
    rig.measuring = true;
    rig.Switch(TShownPage::Module, TShownPage::Module);
    EXPECT_TRUE(rig.pageSwitch.WasMeasuring());
    EXPECT_EQ(rig.steps, (Steps{"stop", "free", "build", "go to " + std::to_string(LastChannel), "controls 1", "start"}));
    EXPECT_TRUE(rig.measuring);
}

// The stop hook runs even when nothing is measuring. After that only the shown page's hooks run:
// the graph is filled, laid out and drawn, or the overview is rebuilt. Either way the controls end
// in state 1 and no start follows.
TEST(PageSwitchTest, WithoutMeasuringTheControlsBecomeReady)
{
    PageSwitchRig rig;
    rig.Switch(TShownPage::Overview, TShownPage::Graph);
    EXPECT_FALSE(rig.pageSwitch.WasMeasuring());
    EXPECT_EQ(rig.steps, (Steps{"stop", "fill graph", "lay out graph", "draw graph", "controls 1"}));

    rig.steps.clear();
    rig.Switch(TShownPage::Graph, TShownPage::Overview);
    EXPECT_EQ(rig.steps, (Steps{"stop", "overview", "controls 1"}));
}

// Only two hooks are set; the switch passes over the empty ones, and still posts NoChannelId when
// that is what the module page reports.
TEST(PageSwitchTest, HooksNotGivenAreLeftOut)
{
    TPageSwitch bare;
    std::vector<TChannelId> posted;
    bare.Hooks.buildModulePage = [] { return NoChannelId; };
    bare.Hooks.postGotoChannel = [&](TChannelId id) { posted.push_back(id); };
    bare.Changing(TShownPage::Overview);
    bare.Changed(TShownPage::Module);
    EXPECT_FALSE(bare.WasMeasuring());
    // A page without a last channel goes to none.
    EXPECT_EQ(posted, (std::vector<TChannelId>{NoChannelId}));
}

} // namespace
