#pragma once
// One step of a channel's analog or digital math chain: an operator applied to
// operand A (Operand1) and operand B (Operand2); a unary operator uses B only.
// An operand may be the result of an earlier step of the same list.

#include "model/BaseObject.h"
#include "model/Operand.h"

#include <tuple>

namespace vexa {

class TMathObject : public TBaseObject {
public:
    // True when an operand is the result of step index.
    virtual bool UsesObject(uint8_t index) const;

    void WriteToFile(TFileWriter& file) const override;
    void ReadFixed(TSeqReader& file) override;
    void ReadFromBuffer(TBufReader& data) override;
    void PutToMsg(TIDPMsg& msg, int32_t& pos) const override;
    void GetFromMsg(const TIDPMsg& msg, int32_t& pos) override;

    uint8_t Operator = 0;
    TOperand Operand1;
    TOperand Operand2;

    static constexpr int FileRecordSize = 11;
    static constexpr int OldFileRecordSize = 41;
    static constexpr int MsgSize = 14;

protected:
    TMathObject() = default;

    // What the copy, compare and reference operations of both step classes
    // work on (see ObjectClass.h); a step never sets or stores Flag.
    static constexpr bool KeepsFlag = false;
    template <class Self>
    static auto StoredFields(Self& o)
    {
        return std::tie(o.Operator, o.Operand1, o.Operand2);
    }
    template <class Self>
    static auto ChannelReferences(Self& o)
    {
        return std::tie(o.Operand1, o.Operand2);
    }

    // The text of one operand in a description.
    static std::string OperandText(const TOperand& operand, const TChannelOwner* appl,
                                   std::string_view decimalSeparator);
};

} // namespace vexa
