#pragma once
// The id of the module that the overview popup commands act on: set by a
// mouse-down on an overview row (and later by a module page's block picture
// and header buttons). It keeps its value until the next of these, so a popup
// opened by the keyboard acts on the module last pointed at.

#include "model/Identities.h"

namespace vexa {

extern TModuleId PopupModuleId;

} // namespace vexa
