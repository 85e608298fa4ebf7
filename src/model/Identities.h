#pragma once
// Channel and module identities packed into integers.
//
// TChannelId: kind (7 bits) << 24 | module type (7 bits) << 16 |
//             module number (8 bits) << 8 | channel number (8 bits); -1 is no channel.
// TModuleId:  module type (7 bits) << 8 | module number (8 bits); negative is no module.
// A module number holds a group letter in bits 5-7 ("A" + value) and an address
// in bits 0-4.

#include <cstdint>
#include <string>

namespace vexa {

using TChannelId = int32_t;
using TModuleId = int32_t;

inline constexpr TChannelId NoChannelId = -1;

constexpr TChannelId MakeChannelId(unsigned kind, unsigned moduleType, unsigned moduleNumber, unsigned number)
{
    return static_cast<TChannelId>((kind & 0x7Fu) << 24 | (moduleType & 0x7Fu) << 16 | (moduleNumber & 0xFFu) << 8 |
                                   (number & 0xFFu));
}

// Each part is a whole byte of the id (the kind of -1 is 255); callers mask kind
// and type with 0x7F, or check them, before they index a table.
constexpr uint8_t ChannelIdKind(TChannelId id) { return static_cast<uint8_t>(static_cast<uint32_t>(id) >> 24); }
constexpr uint8_t ChannelIdModuleType(TChannelId id) { return static_cast<uint8_t>(static_cast<uint32_t>(id) >> 16); }
constexpr uint8_t ChannelIdModuleNumber(TChannelId id) { return static_cast<uint8_t>(static_cast<uint32_t>(id) >> 8); }
constexpr uint8_t ChannelIdNumber(TChannelId id) { return static_cast<uint8_t>(static_cast<uint32_t>(id)); }
constexpr TModuleId ChannelIdModuleId(TChannelId id)
{
    return static_cast<TModuleId>(static_cast<uint32_t>(id) >> 8 & 0xFFFFu);
}

constexpr TModuleId MakeModuleId(unsigned moduleType, unsigned moduleNumber)
{
    return static_cast<TModuleId>((moduleType & 0x7Fu) << 8 | (moduleNumber & 0xFFu));
}
constexpr uint8_t ModuleIdType(TModuleId id) { return static_cast<uint8_t>(static_cast<uint32_t>(id) >> 8); }
constexpr uint8_t ModuleIdNumber(TModuleId id) { return static_cast<uint8_t>(static_cast<uint32_t>(id)); }

// The type's name, and for types that may occur more than once "-", the group
// letter and the address ("GJA-A1", "HVQ"). Empty for a negative id and for a
// type beyond the table.
std::string ModuleDesignation(TModuleId id);
// "VEXA " followed by the designation.
std::string FullModuleDesignation(TModuleId id);

} // namespace vexa
