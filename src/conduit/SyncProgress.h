#pragma once
// The progress display of a sync: the progress dialog with the handheld's
// picture, shown at once, when the process runs a Qt Widgets application;
// otherwise a progress without a window.

#include "link/CommProgress.h"

#include <memory>

namespace vexa {

std::unique_ptr<TCommProgress> MakeSyncProgress();

} // namespace vexa
