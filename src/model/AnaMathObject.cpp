#include "model/AnaMathObject.h"

#include "model/Numbers.h"

#include <bit>
#include <stdexcept>
#include <typeinfo>

namespace vexa {

std::unique_ptr<TBaseObject> TAnaMathObject::CreateCopy() const
{
    auto copy = std::make_unique<TAnaMathObject>();
    copy->Assign(*this);
    return copy;
}

void TAnaMathObject::Assign(const TBaseObject& source)
{
    const auto* s = dynamic_cast<const TAnaMathObject*>(&source);
    if (!s)
        throw std::invalid_argument("TAnaMathObject::Assign: source of another class");
    CopyFields(*s);
}

bool TAnaMathObject::IsEqual(const TBaseObject& other) const
{
    if (typeid(other) != typeid(*this))
        return false;
    return SameFields(static_cast<const TAnaMathObject&>(other));
}

float TAnaMathObject::GetFloatValue() const { return std::bit_cast<float>(Value); }

void TAnaMathObject::SetFloatValue(float value) { Value = std::bit_cast<int32_t>(value); }

std::string TAnaMathObject::GetValueText() const
{
    if (Status < 64)
        return {};
    return FormatFixed(GetFloatValue()) + " ";
}

std::string TAnaMathObject::GetDescription(const TChannelOwner* appl) const
{
    if (Operator == 0 || Operator >= AnaMathOperatorNames.size())
        return {};
    const std::string name(AnaMathOperatorNames[Operator]);
    const std::string a = OperandText(Operand1, appl);
    const std::string b = OperandText(Operand2, appl);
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
