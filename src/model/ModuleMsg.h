#pragma once
// The layout of the module messages: cmdModule (id, two name slots, then the
// fields of the module's type) and cmdFmiTexts (id, language word, 32 text slots).

#include <cstdint>

namespace vexa {

inline constexpr uint16_t ModuleNameSlot = 16;      // 15 characters and the NUL
inline constexpr uint16_t ModuleName1Offset = 2;
inline constexpr uint16_t ModuleName2Offset = 18;
inline constexpr uint16_t ModuleFieldsOffset = 34;  // the type's fields start here
inline constexpr uint16_t FmiTextSlot = 26;         // 25 characters and the NUL
inline constexpr uint16_t FmiTextsOffset = 4;
inline constexpr uint16_t FmiTextsMsgLength = 836;  // 4 + 32 slots
// The protocol versions (major * 100 + minor) from which masters keep these.
inline constexpr uint16_t ModuleMsgProtocol = 600;      // cmdModule, code-carrying requests, FMI texts
inline constexpr uint16_t ModuleLateFieldsProtocol = 602; // log, SMS and J1939 identifier fields

// The data length of cmdModule for a module type (34 for types without fields).
uint16_t ModuleMsgLength(uint8_t moduleType);
// Whether a module of the type is sent with its FMI texts (cmdFmiTexts, one
// per language, after cmdModule): GJF2 and HZ2.
bool ModuleSendsFmiTexts(uint8_t moduleType);

} // namespace vexa
