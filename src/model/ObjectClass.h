#pragma once
// What every concrete logic-object class does the same way: a copy is a new
// object of its own class assigned from the source, Assign accepts only a
// source of its own class, and objects of different classes are never equal.
// The class itself says which fields it copies (CopyFields) and compares
// (SameFields).

#include "model/BaseObject.h"

#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace vexa {

template <class Derived, class Base = TBaseObject>
class TObjectClass : public Base {
public:
    std::unique_ptr<TBaseObject> CreateCopy() const final
    {
        auto copy = std::make_unique<Derived>();
        copy->Assign(*this);
        return copy;
    }

    void Assign(const TBaseObject& source) final
    {
        const auto* same = dynamic_cast<const Derived*>(&source);
        if (!same)
            throw std::invalid_argument("Assign: logic object of another class");
        static_cast<Derived&>(*this).CopyFields(*same);
    }

    bool IsEqual(const TBaseObject& other) const final
    {
        if (typeid(other) != typeid(Derived))
            return false;
        return static_cast<const Derived&>(*this).SameFields(static_cast<const Derived&>(other));
    }

protected:
    TObjectClass() = default;
};

} // namespace vexa
