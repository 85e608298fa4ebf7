#pragma once
// Which names the program shows for channels and modules, set from the program
// properties: 0 language 1, 1 language 2, 2 channels by their tags and modules in
// the application's default language; any other value shows both in the
// application's default language.

#include <cstdint>

namespace vexa {

extern uint8_t NameDisplay;

// True when a module name (or a channel unit) is shown in language 2, given the
// default language of the application (0 = language 1, otherwise language 2).
constexpr bool ShowsLanguage2(uint8_t nameDisplay, uint8_t defaultLanguage)
{
    return nameDisplay == 1 || (nameDisplay != 0 && defaultLanguage != 0);
}

} // namespace vexa
