#include "model/DigObject.h"

#include "model/BufReader.h"
#include "model/Channel.h"
#include "model/FileWriter.h"
#include "model/IDPMsg.h"
#include "model/ObjectRecords.h"
#include "model/SeqReader.h"

#include <array>
#include <stdexcept>
#include <typeinfo>

namespace vexa {

namespace {

bool RefersTo(const TOperand& operand, TChannelId id)
{
    return operand.Kind == TOperand::okChannel && operand.Value == id;
}

void Repoint(TOperand& operand, TChannelId oldId, TChannelId newId)
{
    if (RefersTo(operand, oldId))
        operand.Value = newId;
}

// A limit or compared value: a number, a channel name in brackets, or nothing.
std::string OperandText(const TOperand& operand, const TChannelOwner* appl)
{
    if (operand.Kind == TOperand::okConstant)
        return ConstantText(operand.Value);
    if (operand.Kind == TOperand::okChannel) {
        const TChannel* channel = FindOwnedChannel(appl, operand.Value);
        return channel ? "(" + channel->GetName() + ")" : "(Channel undefined)";
    }
    return {};
}

const char* CompareText(uint8_t op)
{
    switch (op) {
    case coEqual: return " = ";
    case coNotEqual: return " <> ";
    case coLess: return " < ";
    case coGreater: return " > ";
    default: return "";
    }
}

// A digital constant read against the input channel: a truth value, a state
// of a state selection, a mode or a message state.
std::string SelectorText(const TChannel& input, int32_t value)
{
    const int32_t whole = value / 256;  // truncates toward zero
    if (input.IsDigital())
        return value != 0 ? input.GetTrueText() : input.GetFalseText();
    switch (input.Kind) {
    case ctSSC: return input.GetStateText(whole - 1, false);
    case ctMSC: return "Mode " + std::to_string(whole + 1);
    case ctIMSG: return input.GetMessageStateText(whole);
    default: return {};
    }
}

} // namespace

TDigObject::TDigObject() { Flag = true; }

std::unique_ptr<TBaseObject> TDigObject::CreateCopy() const
{
    auto copy = std::make_unique<TDigObject>();
    copy->Assign(*this);
    return copy;
}

void TDigObject::Assign(const TBaseObject& source)
{
    const auto* s = dynamic_cast<const TDigObject*>(&source);
    if (!s)
        throw std::invalid_argument("TDigObject::Assign: source of another class");
    Flag = s->Flag;
    Operator1 = s->Operator1;
    Operator2 = s->Operator2;
    Operand1 = s->Operand1;
    Operand2 = s->Operand2;
    Operand3 = s->Operand3;
}

bool TDigObject::UsesChannel(TChannelId id) const
{
    return RefersTo(Operand1, id) || RefersTo(Operand2, id) || RefersTo(Operand3, id);
}

void TDigObject::ReplaceChannelRef(TChannelId oldId, TChannelId newId)
{
    Repoint(Operand1, oldId, newId);
    Repoint(Operand2, oldId, newId);
    Repoint(Operand3, oldId, newId);
}

void TDigObject::WriteToFile(TFileWriter& file) const
{
    FileWriteByte(file, Operator1);
    FileWriteByte(file, Operator2);
    FileWriteOperand(file, Operand1);
    FileWriteOperand(file, Operand2);
    FileWriteOperand(file, Operand3);
    FileWriteBoolean(file, Flag);
}

void TDigObject::ReadFixed(TSeqReader& file)
{
    FileReadByte(file, Operator1);
    FileReadByte(file, Operator2);
    ReadOldOperand(file, Operand1);
    ReadOldOperand(file, Operand2);
    ReadOldOperand(file, Operand3);
    FileReadBoolean(file, Flag);
}

void TDigObject::ReadFromBuffer(TBufReader& data)
{
    BufReadByte(data, Operator1);
    BufReadByte(data, Operator2);
    BufReadOperand(data, Operand1);
    BufReadOperand(data, Operand2);
    BufReadOperand(data, Operand3);
    BufReadBoolean(data, Flag);
}

void TDigObject::PutToMsg(TIDPMsg& msg, int32_t& pos) const
{
    RequireMsgRoom(pos, MsgSize);
    PutKindWord(msg, pos, Operator1);
    PutKindWord(msg, pos + 2, Operator2);
    const std::array<const TOperand*, 3> operands{&Operand1, &Operand2, &Operand3};
    for (int i = 0; i < 3; ++i) {
        PutKindWord(msg, pos + 4 + 6 * i, operands[i]->Kind);
        msg.SetLongInt(static_cast<uint16_t>(pos + 6 + 6 * i), operands[i]->Value);
    }
    pos += MsgSize;
}

void TDigObject::GetFromMsg(const TIDPMsg& msg, int32_t& pos)
{
    RequireMsgData(msg, pos, MsgSize);
    Operator1 = GetKindWord(msg, pos);
    Operator2 = GetKindWord(msg, pos + 2);
    const std::array<TOperand*, 3> operands{&Operand1, &Operand2, &Operand3};
    for (int i = 0; i < 3; ++i) {
        operands[i]->Kind = GetKindWord(msg, pos + 4 + 6 * i);
        operands[i]->Value = msg.GetLongInt(static_cast<uint16_t>(pos + 6 + 6 * i));
    }
    pos += MsgSize;
}

bool TDigObject::IsEqual(const TBaseObject& other) const
{
    if (typeid(other) != typeid(*this))
        return false;
    const auto& o = static_cast<const TDigObject&>(other);
    return Operator1 == o.Operator1 && Operator2 == o.Operator2 && Operand1 == o.Operand1 &&
           Operand2 == o.Operand2 && Operand3 == o.Operand3;
}

std::string TDigObject::GetValueText() const
{
    if (Status < 64)
        return {};
    return Value != 0 ? "True " : "False ";
}

std::string TDigObject::GetDescription(const TChannelOwner* appl) const
{
    std::string text = OperandText(Operand1, appl);
    if (Operator1 == coLess || Operator1 == coGreater)
        text += CompareText(Operator1);

    const TChannel* input = nullptr;
    if (Operand2.Kind == TOperand::okDigitalConstant)
        return "True";
    if (Operand2.Kind == TOperand::okChannel) {
        input = FindOwnedChannel(appl, Operand2.Value);
        if (!input)
            return text + "Channel undefined";
        text += "(" + input->GetName() + ")";
    }

    text += CompareText(Operator2);

    switch (Operand3.Kind) {
    case TOperand::okErrorFlag:
        text += "Error";
        break;
    case TOperand::okDigitalConstant:
        if (input)
            text += SelectorText(*input, Operand3.Value);
        break;
    default:
        text += OperandText(Operand3, appl);
        break;
    }
    return text;
}

} // namespace vexa
