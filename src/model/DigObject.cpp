/*
 * Stores one digital object in three forms: a file record, a buffer and a message. All three keep
 * the order Operator1, Operator2, then Operand1 to Operand3; the file and the buffer add the flag,
 * and the message does not. The description looks up the input channel through the owner, so that
 * a digital constant can be named with that channel's own texts.
 */
#include "model/DigObject.h"

#include "model/BufReader.h"
#include "model/Channel.h"
#include "model/FileWriter.h"
#include "model/IDPMsg.h"
#include "model/ObjectRecords.h"
#include "model/SeqReader.h"

#include <array>

namespace vexa {

namespace {

// A limit or compared value: a number, a channel name in brackets, or nothing.
std::string OperandText(const TOperand& operand, const TChannelOwner* appl, std::string_view decimalSeparator)
{
    if (operand.Kind == TOperand::okConstant)
        return ConstantText(operand.Value, decimalSeparator);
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
    // Digital constants hold a whole number times 256. For example, 512 gives 2, which shows as
    // state index 1 of a state selection or as "Mode 3".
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
    // Reads in the same order WriteToFile writes, but uses the old operand form.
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
    // Room is checked first, so nothing is written when the message is short. Each operator takes
    // a 2-byte word, and each operand takes a kind-value pair after the first 4 bytes.
    RequireMsgRoom(pos, MsgSize);
    PutKindWord(msg, pos, Operator1);
    PutKindWord(msg, pos + 2, Operator2);
    const std::array<const TOperand*, 3> operands{&Operand1, &Operand2, &Operand3};
    for (int i = 0; i < 3; ++i)
        PutKindValue(msg, pos + 4 + MsgKindValueSize * i, operands[i]->Kind, operands[i]->Value);
    pos += MsgSize;
}

void TDigObject::GetFromMsg(const TIDPMsg& msg, int32_t& pos)
{
    // The flag is not part of the message, so it keeps its current value.
    RequireMsgData(msg, pos, MsgSize);
    Operator1 = GetKindWord(msg, pos);
    Operator2 = GetKindWord(msg, pos + 2);
    const std::array<TOperand*, 3> operands{&Operand1, &Operand2, &Operand3};
    for (int i = 0; i < 3; ++i)
        GetKindValue(msg, pos + 4 + MsgKindValueSize * i, operands[i]->Kind, operands[i]->Value);
    pos += MsgSize;
}

std::string TDigObject::GetValueText(std::string_view) const
{
    if (Status < 64)
        return {};
    return Value != 0 ? "True " : "False ";
}

std::string TDigObject::GetDescription(const TChannelOwner* appl, std::string_view decimalSeparator) const
{
    std::string text = OperandText(Operand1, appl, decimalSeparator);
    // Operand1 and Operator1 form the low limit of an interval test and are shown only for < and
    // >, so an interval reads as low limit, "<", input, "<", high limit.
    if (Operator1 == coLess || Operator1 == coGreater)
        text += CompareText(Operator1);

    const TChannel* input = nullptr;
    // An input that is a digital constant is always described as "True", whatever the other fields
    // hold.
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
        // Without a channel input there is no state text to name, so nothing is appended.
        if (input)
            text += SelectorText(*input, Operand3.Value);
        break;
    default:
        text += OperandText(Operand3, appl, decimalSeparator);
        break;
    }
    return text;
}

} // namespace vexa
