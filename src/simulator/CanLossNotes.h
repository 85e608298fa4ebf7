#pragma once
// TCanLossNotes: which losses of the CAN interface's connection, and which of
// its returns, the debug log is told of. A loss is noted when none was noted
// within the last NotePace; the losses in between are counted and named with
// the next one noted, and the return that follows a loss is noted when the
// loss was. A bus that keeps taking and dropping the simulator so costs a few
// lines a minute, whatever its pace; a single loss is always noted.

#include <chrono>
#include <optional>

namespace vexa::sim {

class TCanLossNotes {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds NotePace{60};

    // A loss at `now`: whether it is noted; `*unnoted` gets the losses left
    // out since the last one noted (0 when it is not noted).
    bool Loss(Clock::time_point now, int* unnoted);
    // Whether the return after the latest loss is noted.
    bool NoteReturn() const { return lastLossNoted_; }

private:
    std::optional<Clock::time_point> lastNoted_;
    int unnoted_ = 0;
    bool lastLossNoted_ = true;
};

} // namespace vexa::sim
