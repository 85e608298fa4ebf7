#include "model/MathObject.h"

#include "model/BufReader.h"
#include "model/Channel.h"
#include "model/FileWriter.h"
#include "model/IDPMsg.h"
#include "model/ObjectRecords.h"
#include "model/SeqReader.h"

namespace vexa {

namespace {

bool RefersTo(const TOperand& operand, TChannelId id)
{
    return operand.Kind == TOperand::okChannel && operand.Value == id;
}

} // namespace

bool TMathObject::UsesObject(uint8_t index) const
{
    return (Operand1.Kind == TOperand::okStepResult && Operand1.Value == index) ||
           (Operand2.Kind == TOperand::okStepResult && Operand2.Value == index);
}

bool TMathObject::UsesChannel(TChannelId id) const { return RefersTo(Operand1, id) || RefersTo(Operand2, id); }

void TMathObject::ReplaceChannelRef(TChannelId oldId, TChannelId newId)
{
    if (RefersTo(Operand1, oldId))
        Operand1.Value = newId;
    if (RefersTo(Operand2, oldId))
        Operand2.Value = newId;
}

void TMathObject::WriteToFile(TFileWriter& file) const
{
    FileWriteByte(file, Operator);
    FileWriteOperand(file, Operand1);
    FileWriteOperand(file, Operand2);
}

void TMathObject::ReadFixed(TSeqReader& file)
{
    FileReadByte(file, Operator);
    ReadOldOperand(file, Operand1);
    ReadOldOperand(file, Operand2);
}

void TMathObject::ReadFromBuffer(TBufReader& data)
{
    BufReadByte(data, Operator);
    BufReadOperand(data, Operand1);
    BufReadOperand(data, Operand2);
}

void TMathObject::PutToMsg(TIDPMsg& msg, int32_t& pos) const
{
    RequireMsgRoom(pos, MsgSize);
    PutKindWord(msg, pos, Operator);
    PutKindWord(msg, pos + 2, Operand1.Kind);
    msg.SetLongInt(static_cast<uint16_t>(pos + 4), Operand1.Value);
    PutKindWord(msg, pos + 8, Operand2.Kind);
    msg.SetLongInt(static_cast<uint16_t>(pos + 10), Operand2.Value);
    pos += MsgSize;
}

void TMathObject::GetFromMsg(const TIDPMsg& msg, int32_t& pos)
{
    RequireMsgData(msg, pos, MsgSize);
    Operator = GetKindWord(msg, pos);
    Operand1.Kind = GetKindWord(msg, pos + 2);
    Operand1.Value = msg.GetLongInt(static_cast<uint16_t>(pos + 4));
    Operand2.Kind = GetKindWord(msg, pos + 8);
    Operand2.Value = msg.GetLongInt(static_cast<uint16_t>(pos + 10));
    pos += MsgSize;
}

bool TMathObject::SameFields(const TMathObject& other) const
{
    return Operator == other.Operator && Operand1 == other.Operand1 && Operand2 == other.Operand2;
}

void TMathObject::CopyFields(const TMathObject& source)
{
    Operator = source.Operator;
    Operand1 = source.Operand1;
    Operand2 = source.Operand2;
}

std::string TMathObject::OperandText(const TOperand& operand, const TChannelOwner* appl)
{
    switch (operand.Kind) {
    case TOperand::okConstant:
        return ConstantText(operand.Value);
    case TOperand::okChannel: {
        const TChannel* channel = FindOwnedChannel(appl, operand.Value);
        return channel ? "(" + channel->GetDisplayName() + ")" : "(Channel undefined)";
    }
    case TOperand::okStepResult:
        // Steps are lettered from "A"; an index that would leave the printable
        // ASCII range (only a damaged file or message holds one) shows "?".
        if (operand.Value < 0 || operand.Value > '~' - 'A')
            return "?";
        return std::string(1, static_cast<char>('A' + operand.Value));
    default:
        return {};
    }
}

} // namespace vexa
