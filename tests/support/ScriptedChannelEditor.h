#pragma once
// A channel editor for tests and fuzz targets of measuring: its state is set
// from outside, and it records what it was asked to show.

#include "model/Channel.h"
#include "model/ChannelEditorInterface.h"

#include <string>
#include <vector>

namespace vexa::test {

class ScriptedChannelEditor : public TChannelEditorInterface {
public:
    bool Visible() const override { return visible; }
    TChannelId CurrentChannelId() const override { return shownId; }
    int CurrentStateIndex() const override { return state; }
    std::string FunctionPageName() const override { return page; }
    bool ShowChannel(TChannel* channel, bool) override
    {
        shownId = channel ? channel->GetId() : NoChannelId;
        return true;
    }
    void ShowLiveValue() override { ++liveValues; }
    bool ShowsLiveObjectValues() const override { return wantsObjects; }
    void ShowObjectValues(int stateIndex) override { objectStates.push_back(stateIndex); }

    bool visible = false;
    TChannelId shownId = NoChannelId;
    int state = -1;
    std::string page;
    bool wantsObjects = false;
    int liveValues = 0;
    std::vector<int> objectStates;
};

} // namespace vexa::test
