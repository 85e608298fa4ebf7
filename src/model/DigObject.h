#pragma once
// The digital object of the activating, blocking and locking lists: a comparison
// of an input (Operand2) with a value (Operand3), or an interval test of the
// input against a low limit (Operand1) and a high limit (Operand3).

#include "model/ObjectClass.h"
#include "model/Operand.h"

#include <tuple>

namespace vexa {

// Comparison codes of Operator1 and Operator2.
enum TCompareOperator : uint8_t { coNone = 0, coEqual = 1, coNotEqual = 2, coLess = 3, coGreater = 4 };

class TDigObject final : public TObjectClass<TDigObject> {
public:
    TDigObject();

    void WriteToFile(TFileWriter& file) const override;
    void ReadFixed(TSeqReader& file) override;
    void ReadFromBuffer(TBufReader& data) override;
    void PutToMsg(TIDPMsg& msg, int32_t& pos) const override;
    void GetFromMsg(const TIDPMsg& msg, int32_t& pos) override;
    std::string GetValueText(std::string_view decimalSeparator) const override;
    std::string GetDescription(const TChannelOwner* appl = nullptr,
                               std::string_view decimalSeparator = ".") const override;

    uint8_t Operator1 = coNone;  // between Operand1 and Operand2
    uint8_t Operator2 = coNone;  // between Operand2 and Operand3
    TOperand Operand1;
    // A new object is the constant "True".
    TOperand Operand2{TOperand::okDigitalConstant, 1};
    TOperand Operand3;

    static constexpr int FileRecordSize = 18;
    static constexpr int OldFileRecordSize = 63;
    static constexpr int MsgSize = 22;

private:
    friend class TObjectClass<TDigObject>;
    static constexpr bool KeepsFlag = true;
    template <class Self>
    static auto StoredFields(Self& o)
    {
        return std::tie(o.Operator1, o.Operator2, o.Operand1, o.Operand2, o.Operand3);
    }
    template <class Self>
    static auto ChannelReferences(Self& o)
    {
        return std::tie(o.Operand1, o.Operand2, o.Operand3);
    }
};

} // namespace vexa
