#pragma once
// The steps of a change of the main window's page: measuring remembered and
// stopped, the left module page's body freed; then the new page made ready
// (overview rows rebuilt, graph channels filled, laid out and drawn, or the
// module page's body built and its last channel gone to); then the measuring
// controls made ready, or measuring started again on the new page. Each step
// is a hook, so the steps run without the windows (and a hook not given yet is
// left out).

#include "model/Identities.h"
#include "tool/MainWindowKeys.h"

#include <functional>

namespace vexa {

struct TPageSwitchHooks {
    std::function<bool()> measuring;
    std::function<void()> stopMeasuring;
    std::function<void()> freeLeftModulePage;
    std::function<void()> rebuildOverview;
    std::function<void()> fillGraphChannels;
    std::function<void()> layoutGraph;
    std::function<void()> drawGraph;
    // Builds the shown module page's body and gives its last channel.
    std::function<TChannelId()> buildModulePage;
    std::function<void(TChannelId)> postGotoChannel;
    // 0 off, 1 ready, 2 measuring.
    std::function<void(int)> setMeasureControls;
    std::function<void()> startMeasuring;
};

class TPageSwitch {
public:
    TPageSwitchHooks Hooks;

    // Before the change, with the kind of the page being left. The change is
    // always allowed.
    void Changing(TShownPage left);
    // After the change, with the kind of the page shown now.
    void Changed(TShownPage shown);

    bool WasMeasuring() const { return wasMeasuring_; }

private:
    bool wasMeasuring_ = false;
};

} // namespace vexa
