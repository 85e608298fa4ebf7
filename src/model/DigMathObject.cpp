/*
 * Builds the value text and the description of a digital math step from its operator code and two
 * operands.
 */
#include "model/DigMathObject.h"

namespace vexa {

std::string TDigMathObject::GetValueText(std::string_view) const
{
    if (Status < 64)
        return {};
    return Value != 0 ? "True " : "False ";
}

std::string TDigMathObject::GetDescription(const TChannelOwner* appl, std::string_view decimalSeparator) const
{
    if (Operator == 0 || Operator >= DigMathOperatorNames.size())
        return {};
    const std::string name(DigMathOperatorNames[Operator]);
    const std::string b = OperandText(Operand2, appl, decimalSeparator);
    // Operator 1 takes only Operand2 and reads "not b"; every other operator reads "a op b".
    if (Operator == 1)
        return name + " " + b;
    return OperandText(Operand1, appl, decimalSeparator) + " " + name + " " + b;
}

} // namespace vexa
