#pragma once
// A code transform for tests of the code dialogs: deterministic, different for
// different codes of up to 15 characters, 16 zero bytes for the empty code.

#include "model/AppCodeTable.h"

#include <string>

inline vexa::TAppCodeTransform CodeTransformForTests(const std::string& code)
{
    vexa::TAppCodeTransform transform{};
    for (size_t i = 0; i < code.size() && i < transform.size(); ++i)
        transform[i] = static_cast<uint8_t>(code[i] ^ 0x5A);
    return transform;
}
