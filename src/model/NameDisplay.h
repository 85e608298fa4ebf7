#pragma once
// Which names the program shows for channels and modules: 0 language 1,
// 1 language 2, 2 channels by their tags (modules in the application's default
// language), any other value the application's default language. Set by the
// program properties.

#include <cstdint>

namespace vexa {

extern uint8_t NameDisplay;

} // namespace vexa
