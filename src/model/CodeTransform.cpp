#include "model/CodeTransform.h"

#include "model/Codepage.h"
#include "platform/protect/Encrypt.h"

#include <algorithm>
#include <string>

namespace vexa {

TAppCodeTransform MakeCodeTransform(std::string_view codeText)
{
    TAppCodeTransform transform{};
    if (codeText.empty())
        return transform;

    // The transform is taken over the bytes the files and the master have always
    // seen: the code in Windows-1252, NUL-padded to a fixed length.
    const std::string bytes = Utf8ToAnsi(codeText);
    std::array<uint8_t, CodeTransformTextLength + 1> buffer{};
    const size_t length = std::min(bytes.size(), CodeTransformTextLength);
    std::copy_n(reinterpret_cast<const uint8_t*>(bytes.data()), length, buffer.begin());
    Encrypt(buffer.data(), CodeTransformTextLength, transform.data(), transform.size());

    for (size_t i = length + 1; i < transform.size(); ++i)
        transform[i] = 0;
    return transform;
}

} // namespace vexa
