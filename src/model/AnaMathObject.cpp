/*
 * Shows the live value of an analog math step by reading the stored Value bits as a float. Builds
 * the step's description from its operator code and the texts of its two operands.
 */
#include "model/AnaMathObject.h"

#include "model/Numbers.h"

#include <bit>

namespace vexa {

// Value holds the float's raw bits, and bit_cast reinterprets them without conversion.
// SetFloatValue followed by GetFloatValue therefore returns the same float.
float TAnaMathObject::GetFloatValue() const { return std::bit_cast<float>(Value); }

void TAnaMathObject::SetFloatValue(float value) { Value = std::bit_cast<int32_t>(value); }

std::string TAnaMathObject::GetValueText(std::string_view decimalSeparator) const
{
    // A Status below 64 yields no value text.
    if (Status < 64)
        return {};
    return FormatFixed(GetFloatValue(), 7, 2, decimalSeparator) + " ";
}

std::string TAnaMathObject::GetDescription(const TChannelOwner* appl, std::string_view decimalSeparator) const
{
    if (Operator == 0 || Operator >= AnaMathOperatorNames.size())
        return {};
    const std::string name(AnaMathOperatorNames[Operator]);
    const std::string a = OperandText(Operand1, appl, decimalSeparator);
    const std::string b = OperandText(Operand2, appl, decimalSeparator);
    // Codes 3..6 are written infix, so code 3 gives "a + b". Codes 7 and 8 are written as
    // two-argument calls. The remaining codes (1, 2 and 9..14) are functions of Operand2 alone.
    switch (Operator) {
    case 3: case 4: case 5: case 6:
        return a + " " + name + " " + b;
    case 7: case 8:
        return name + "(" + a + ", " + b + ")";
    default:
        // Unary: a channel's text already carries its brackets.
        if (Operand2.Kind == TOperand::okChannel)
            return name + b;
        return name + "(" + b + ")";
    }
}

} // namespace vexa
