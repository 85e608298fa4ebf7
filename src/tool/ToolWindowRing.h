#pragma once
// "Next window" and "Previous window": the main window, the channel editor,
// the navigator and the multimeter form a ring (0 to 3); the step goes to the
// next (or previous) visible window after the active one. The main window
// always counts as visible; with none of the others active the ring starts at
// the main window.

#include <array>
#include <cstddef>

namespace vexa {

inline constexpr int ToolWindowCount = 4;

// active: 0-3, or -1 when none of the four is active.
int StepToolWindow(int active, const std::array<bool, ToolWindowCount>& visible, bool forward);

} // namespace vexa
