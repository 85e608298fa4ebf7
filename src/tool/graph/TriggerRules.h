#pragma once
// The rules of the graph's trigger page without its widgets: how a stop time
// is shown and read back, which controls are enabled or editable, and what
// unchecking "Trigger on this channel" does to the trigger slot.

#include <cstdint>

namespace vexa {

// The units of the stop time, in the order of the page's list.
enum TStopTimeUnit : int { stuSeconds = 0, stuMinutes = 1, stuHours = 2 };

struct TStopTimeDisplay {
    double Number = 0;
    TStopTimeUnit Unit = stuSeconds;
};

// A stop time in seconds as the page shows it: seconds below a minute, hours
// from an hour on, minutes between.
TStopTimeDisplay StopTimeDisplay(float seconds);
// The number of the page's edit in its unit, as seconds.
float StopTimeSeconds(float number, int unit);

// What the enabled states depend on.
struct TTriggerInputs {
    bool Measuring = false;
    bool HasChannels = false;
    bool TrigPageShown = false;
    bool TrigChannelChecked = false;
    int StartSlope = 0; // list index, -1 none
    int StopSlope = 0;
    bool StopAfterChecked = false;
};

// The state of each control: enabled (lists and check boxes) or editable (edits).
struct TTriggerControlStates {
    bool TrigChannel = false;
    bool StartSlope = false;
    bool StartFields = false; // level and offset
    bool StopSlope = false;
    bool StopFields = false;
    bool StopAfter = false;
    bool StopTime = false;
    bool StopTimeUnit = false;

    bool operator==(const TTriggerControlStates&) const = default;
};

// All disabled and read-only: while measuring, without channels, and before
// the page has been shown.
TTriggerControlStates DisabledTriggerControls();
TTriggerControlStates TriggerControlStates(const TTriggerInputs& in);

// The trigger slot after "Trigger on this channel" was unchecked on activeSlot
// (-1 is none).
int8_t TriggerSlotAfterUncheck(int8_t triggerSlot, int activeSlot);

} // namespace vexa
