/*
 * Implements the trigger page's rules without widgets. A stop time converts between seconds and a
 * shown number with its unit. Each control's enabled or editable state comes from the measuring
 * context and the current choices. Unchecking the channel box yields a new trigger slot.
 */
#include "tool/graph/TriggerRules.h"

namespace vexa {

TStopTimeDisplay StopTimeDisplay(float seconds)
{
    // Widened to double so that hours divide without float loss; for example 5400 s gives 1.5
    // hours, 59 s stays seconds and 60 s gives 1 minute.
    const double t = seconds;
    if (t < 60)
        return {t, stuSeconds};
    if (t >= 3600)
        return {t / 3600, stuHours};
    return {t / 60, stuMinutes};
}

float StopTimeSeconds(float number, int unit)
{
    switch (unit) {
    case stuMinutes:
        return number * 60.0f;
    case stuHours:
        return number * 3600.0f;
    // Any other unit index, including -1 for an empty list selection, reads as seconds.
    default:
        return number;
    }
}

TTriggerControlStates DisabledTriggerControls() { return {}; }

TTriggerControlStates TriggerControlStates(const TTriggerInputs& in)
{
    if (in.Measuring || !in.HasChannels)
        return DisabledTriggerControls();
    TTriggerControlStates states;
    states.TrigChannel = true;
    // Away from the page only the check box follows; the rest is set when the
    // page shows.
    if (!in.TrigPageShown || !in.TrigChannelChecked)
        return states;
    states.StartSlope = true;
    // A slope index above 0 means a real condition was chosen, so index 0 and -1 leave level and
    // offset read-only.
    states.StartFields = in.StartSlope > 0;
    states.StopAfter = true;
    // Checking the stop time moves the stop from the slope to the time: the stop slope and its
    // fields turn off while the time and its unit turn on.
    states.StopSlope = !in.StopAfterChecked;
    states.StopFields = !in.StopAfterChecked && in.StopSlope > 0;
    states.StopTime = in.StopAfterChecked;
    states.StopTimeUnit = in.StopAfterChecked;
    return states;
}

int8_t TriggerSlotAfterUncheck(int8_t triggerSlot, int activeSlot)
{
    return triggerSlot == activeSlot ? int8_t{-1} : triggerSlot;
}

} // namespace vexa
