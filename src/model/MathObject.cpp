/*
 * Serializes one math step four ways: the current file record, the old fixed record, the buffer
 * record and the device message. The message packs the operator as a kind word, followed by two
 * kind-value pairs at fixed offsets, and pos advances by MsgSize. OperandText turns one operand
 * into its description text.
 */
#include "model/MathObject.h"

#include "model/BufReader.h"
#include "model/Channel.h"
#include "model/FileWriter.h"
#include "model/ObjectRecords.h"
#include "model/SeqReader.h"

namespace vexa {

// A step uses step index when either operand is that step's result.
bool TMathObject::UsesObject(uint8_t index) const { return Operand1.IsStep(index) || Operand2.IsStep(index); }

void TMathObject::WriteToFile(TFileWriter& file) const
{
    FileWriteByte(file, Operator);
    FileWriteOperand(file, Operand1);
    FileWriteOperand(file, Operand2);
}

void TMathObject::ReadFixed(TSeqReader& file)
{
    FileReadByte(file, Operator);
    // Old files hold operands in a different layout, read by ReadOldOperand.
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
    // Room is checked before any byte is written, so a full message is not left half-written.
    RequireMsgRoom(pos, MsgSize);
    PutKindWord(msg, pos, Operator);
    PutKindValue(msg, pos + 2, Operand1.Kind, Operand1.Value);
    PutKindValue(msg, pos + 2 + MsgKindValueSize, Operand2.Kind, Operand2.Value);
    pos += MsgSize;
}

void TMathObject::GetFromMsg(const TIDPMsg& msg, int32_t& pos)
{
    // The whole step must be present before any field is taken from the message.
    RequireMsgData(msg, pos, MsgSize);
    Operator = GetKindWord(msg, pos);
    GetKindValue(msg, pos + 2, Operand1.Kind, Operand1.Value);
    GetKindValue(msg, pos + 2 + MsgKindValueSize, Operand2.Kind, Operand2.Value);
    pos += MsgSize;
}

std::string TMathObject::OperandText(const TOperand& operand, const TChannelOwner* appl,
                                     std::string_view decimalSeparator)
{
    switch (operand.Kind) {
    case TOperand::okConstant:
        return ConstantText(operand.Value, decimalSeparator);
    case TOperand::okChannel: {
        const TChannel* channel = FindOwnedChannel(appl, operand.Value);
        // A channel missing from the application shows as "(Channel undefined)".
        return channel ? "(" + channel->GetDisplayName() + ")" : "(Channel undefined)";
    }
    case TOperand::okStepResult:
        // Steps are lettered from "A"; an index that would leave the printable
        // ASCII range (only a damaged file or message holds one) shows "?".
        if (operand.Value < 0 || operand.Value > '~' - 'A')
            return "?";
        // Index 0 gives "A" and 2 gives "C"; 61 gives "~", the last allowed, and 62 gives "?".
        return std::string(1, static_cast<char>('A' + operand.Value));
    default:
        // Any other operand kind has no text.
        return {};
    }
}

} // namespace vexa
