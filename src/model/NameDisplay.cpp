#include "model/NameDisplay.h"

namespace vexa {

uint8_t NameDisplay = 0;

} // namespace vexa
