/*
 * Only a master of type WYK2 gets the application info without its comment.
 */
#include "model/ApplInfoMsg.h"

#include "model/ModuleTypes.h"

namespace vexa {

bool ApplInfoCarriesComment(uint8_t masterType) { return masterType != mtWYK2; }

} // namespace vexa
