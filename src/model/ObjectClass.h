#pragma once
// What every concrete logic-object class does the same way, from two lists the
// class gives of its own fields:
// - StoredFields(object): the fields that are stored, copied by Assign and
//   compared by IsEqual (Flag, which analog and digital objects also store and
//   copy, is never compared: KeepsFlag says whether Assign copies it);
// - ChannelReferences(object): the fields that may name a channel (channel
//   ids, and value records and operands of the channel kind), which
//   UsesChannel tests and ReplaceChannelRef re-points.
// A copy is a new object of the class assigned from the source; Assign accepts
// only a source of the same class, and objects of different classes are never
// equal.

#include "model/BaseObject.h"
#include "model/Operand.h"
#include "model/ValueRec.h"

#include <memory>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace vexa {

namespace object_refs {

inline bool Refers(TChannelId ref, TChannelId id) { return ref == id; }
inline bool Refers(const TValueRec& rec, TChannelId id) { return rec.RefersTo(id); }
inline bool Refers(const TOperand& operand, TChannelId id) { return operand.RefersTo(id); }

inline void Collect(TChannelId ref, std::vector<TChannelId>& ids) { ids.push_back(ref); }
inline void Collect(const TValueRec& rec, std::vector<TChannelId>& ids)
{
    if (rec.Kind == TValueRec::vkChannel)
        ids.push_back(rec.Value);
}
inline void Collect(const TOperand& operand, std::vector<TChannelId>& ids)
{
    if (operand.Kind == TOperand::okChannel)
        ids.push_back(operand.Value);
}

inline void Repoint(TChannelId& ref, TChannelId oldId, TChannelId newId)
{
    if (ref == oldId)
        ref = newId;
}
inline void Repoint(TValueRec& rec, TChannelId oldId, TChannelId newId) { rec.Repoint(oldId, newId); }
inline void Repoint(TOperand& operand, TChannelId oldId, TChannelId newId) { operand.Repoint(oldId, newId); }

} // namespace object_refs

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
        Derived::StoredFields(self()) = Derived::StoredFields(*same);
        if constexpr (Derived::KeepsFlag)
            this->Flag = same->Flag;
    }

    bool IsEqual(const TBaseObject& other) const final
    {
        // Every object class is final: an object of another class is not a Derived.
        const auto* same = dynamic_cast<const Derived*>(&other);
        return same && Derived::StoredFields(self()) == Derived::StoredFields(*same);
    }

    bool UsesChannel(TChannelId id) const final
    {
        return std::apply([id](const auto&... ref) { return (object_refs::Refers(ref, id) || ...); },
                          Derived::ChannelReferences(self()));
    }

    void CollectUsedChannels(std::vector<TChannelId>& ids) const final
    {
        std::apply([&ids](const auto&... ref) { (object_refs::Collect(ref, ids), ...); },
                   Derived::ChannelReferences(self()));
    }

    void ReplaceChannelRef(TChannelId oldId, TChannelId newId) final
    {
        std::apply([=](auto&... ref) { (object_refs::Repoint(ref, oldId, newId), ...); },
                   Derived::ChannelReferences(self()));
    }

protected:
    TObjectClass() = default;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

} // namespace vexa
