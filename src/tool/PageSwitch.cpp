/*
 * Runs a page change as two calls on optional hooks, where an unset hook is skipped. Changing
 * records whether measuring was running, stops it and frees a module page that is being left.
 * Changed then prepares the new page's content. Changing must come first, because Changed restarts
 * measuring from the flag it set.
 */
#include "tool/PageSwitch.h"

namespace vexa {

namespace {

void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

} // namespace

void TPageSwitch::Changing(TShownPage left)
{
    wasMeasuring_ = Hooks.measuring && Hooks.measuring();
    Call(Hooks.stopMeasuring);
    if (left == TShownPage::Module)
        Call(Hooks.freeLeftModulePage);
}

void TPageSwitch::Changed(TShownPage shown)
{
    switch (shown) {
    case TShownPage::Overview:
        Call(Hooks.rebuildOverview);
        break;
    case TShownPage::Graph:
        Call(Hooks.fillGraphChannels);
        Call(Hooks.layoutGraph);
        Call(Hooks.drawGraph);
        break;
    case TShownPage::Module:
        if (Hooks.buildModulePage) {
            const TChannelId last = Hooks.buildModulePage();
            if (Hooks.postGotoChannel)
                Hooks.postGotoChannel(last);
        }
        break;
    }
    // Measuring is checked again, because the page hooks may have changed it; controls are reset
    // only when idle.
    const bool measuringNow = Hooks.measuring && Hooks.measuring();
    if (!measuringNow && Hooks.setMeasureControls)
        Hooks.setMeasureControls(1);
    if (wasMeasuring_)
        Call(Hooks.startMeasuring);
}

} // namespace vexa
