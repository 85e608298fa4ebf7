#pragma once
// One step of a channel's digital math chain.

#include "model/MathObject.h"
#include "model/ObjectClass.h"

#include <array>
#include <string_view>

namespace vexa {

// Operator texts by code; codes above 8 describe nothing.
inline constexpr std::array<std::string_view, 9> DigMathOperatorNames = {"",  "not", "and", "or", "xor",
                                                                         "=", "<>",  "<",   ">"};

class TDigMathObject final : public TObjectClass<TDigMathObject, TMathObject> {
public:
    TDigMathObject() = default;

    std::string GetValueText(std::string_view decimalSeparator) const override;
    std::string GetDescription(const TChannelOwner* appl = nullptr,
                               std::string_view decimalSeparator = ".") const override;
};

} // namespace vexa
