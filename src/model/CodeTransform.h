#pragma once
// The 16-byte transform of an application code: what application files, the
// master module and the link's code table hold and compare instead of the code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vexa {

using TAppCodeTransform = std::array<uint8_t, 16>;

// Codes longer than this are cut before the transform (the entry fields stop there).
inline constexpr size_t CodeTransformTextLength = 15;

// The empty text gives 16 zero bytes ("no code"). Otherwise the first 15 bytes
// of the code (in the files' code page, padded with zeros) are transformed, and
// for a code of L bytes only the first L + 1 bytes are kept, the rest being zero.
// Equal texts give equal transforms.
TAppCodeTransform MakeCodeTransform(std::string_view codeText);

} // namespace vexa
