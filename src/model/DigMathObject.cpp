#include "model/DigMathObject.h"

#include <stdexcept>
#include <typeinfo>

namespace vexa {

std::unique_ptr<TBaseObject> TDigMathObject::CreateCopy() const
{
    auto copy = std::make_unique<TDigMathObject>();
    copy->Assign(*this);
    return copy;
}

void TDigMathObject::Assign(const TBaseObject& source)
{
    const auto* s = dynamic_cast<const TDigMathObject*>(&source);
    if (!s)
        throw std::invalid_argument("TDigMathObject::Assign: source of another class");
    CopyFields(*s);
}

bool TDigMathObject::IsEqual(const TBaseObject& other) const
{
    if (typeid(other) != typeid(*this))
        return false;
    return SameFields(static_cast<const TDigMathObject&>(other));
}

std::string TDigMathObject::GetValueText() const
{
    if (Status < 64)
        return {};
    return Value != 0 ? "True " : "False ";
}

std::string TDigMathObject::GetDescription(const TChannelOwner* appl) const
{
    if (Operator == 0 || Operator >= DigMathOperatorNames.size())
        return {};
    const std::string name(DigMathOperatorNames[Operator]);
    const std::string b = OperandText(Operand2, appl);
    if (Operator == 1)
        return name + " " + b;
    return OperandText(Operand1, appl) + " " + name + " " + b;
}

} // namespace vexa
