#include "tool/pages/PopupModuleId.h"

namespace vexa {

TModuleId PopupModuleId = -1;

} // namespace vexa
