/*
 * Passes the tool's two hint pauses to the application-wide setting.
 */
#include "tool/HintPauses.h"

#include "desktop/ApplicationHintPause.h"

namespace vexa {

void ApplyHintPauses() { ApplyApplicationHintPauses(HintPause, HintHidePause); }

} // namespace vexa
