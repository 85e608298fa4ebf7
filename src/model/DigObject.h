#pragma once
// The digital object of the activating, blocking and locking lists: a comparison
// of an input (Operand2) with a value (Operand3), or an interval test of the
// input against a low limit (Operand1) and a high limit (Operand3).

#include "model/BaseObject.h"
#include "model/Operand.h"

namespace vexa {

// Comparison codes of Operator1 and Operator2.
enum TCompareOperator : uint8_t { coNone = 0, coEqual = 1, coNotEqual = 2, coLess = 3, coGreater = 4 };

class TDigObject final : public TBaseObject {
public:
    TDigObject();

    std::unique_ptr<TBaseObject> CreateCopy() const override;
    void Assign(const TBaseObject& source) override;
    bool UsesChannel(TChannelId id) const override;
    void ReplaceChannelRef(TChannelId oldId, TChannelId newId) override;
    void WriteToFile(TFileWriter& file) const override;
    void ReadFixed(TSeqReader& file) override;
    void ReadFromBuffer(TBufReader& data) override;
    void PutToMsg(TIDPMsg& msg, int32_t& pos) const override;
    void GetFromMsg(const TIDPMsg& msg, int32_t& pos) override;
    bool IsEqual(const TBaseObject& other) const override;
    std::string GetValueText() const override;
    std::string GetDescription(const TChannelOwner* appl = nullptr) const override;

    uint8_t Operator1 = coNone;  // between Operand1 and Operand2
    uint8_t Operator2 = coNone;  // between Operand2 and Operand3
    TOperand Operand1;
    // A new object is the constant "True".
    TOperand Operand2{TOperand::okDigitalConstant, 1};
    TOperand Operand3;

    static constexpr int FileRecordSize = 18;
    static constexpr int OldFileRecordSize = 63;
    static constexpr int MsgSize = 22;
};

} // namespace vexa
