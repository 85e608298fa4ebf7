#pragma once
// The text slots of the application info (cmdApplInfo; cmdApplInfoShort for
// a WYK2 master, which keeps no comment): the description and the comment,
// then the identity of the user who sent it (its latest change).

#include <cstdint>

namespace vexa {

inline constexpr uint16_t ApplDescriptionSlot = 20; // 19 characters and the NUL
inline constexpr uint16_t ApplCommentSlot = 256;    // 255 characters and the NUL
inline constexpr uint16_t ApplKeyIdSlot = 40;
inline constexpr uint16_t ApplKeyLabelSlot = 32;

// Whether the application info sent to a master of the type carries the comment.
bool ApplInfoCarriesComment(uint8_t masterType);

} // namespace vexa
