#pragma once
// One step of a channel's analog math chain.

#include "model/MathObject.h"
#include "model/ObjectClass.h"

#include <array>
#include <string_view>

namespace vexa {

// Operator texts by code; codes above 14 describe nothing.
inline constexpr std::array<std::string_view, 15> AnaMathOperatorNames = {
    "", "sin", "cos", "+", "-", "*", "/", "MaxOf", "MinOf", "abs", "sqrt", "asin", "acos", "tan", "atan"};

class TAnaMathObject final : public TObjectClass<TAnaMathObject, TMathObject> {
public:
    TAnaMathObject() = default;

    // The live value is a 32-bit float.
    std::string GetValueText(std::string_view decimalSeparator) const override;
    std::string GetDescription(const TChannelOwner* appl = nullptr,
                               std::string_view decimalSeparator = ".") const override;

    float GetFloatValue() const;
    void SetFloatValue(float value);
};

} // namespace vexa
