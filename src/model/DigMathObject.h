#pragma once
// One step of a channel's digital math chain.

#include "model/MathObject.h"

#include <array>
#include <string_view>

namespace vexa {

// Operator texts by code; codes above 8 describe nothing.
inline constexpr std::array<std::string_view, 9> DigMathOperatorNames = {"",  "not", "and", "or", "xor",
                                                                         "=", "<>",  "<",   ">"};

class TDigMathObject final : public TMathObject {
public:
    TDigMathObject() = default;

    std::unique_ptr<TBaseObject> CreateCopy() const override;
    void Assign(const TBaseObject& source) override;
    bool IsEqual(const TBaseObject& other) const override;
    std::string GetValueText() const override;
    std::string GetDescription(const TChannelOwner* appl = nullptr) const override;
};

} // namespace vexa
