/*
 * Reads and writes value records and operands in the old and current file layouts, guards message
 * offsets before protocol reads and writes, packs a kind with its value into six message bytes,
 * and formats 24.8 constants for descriptions.
 */
#include "model/ObjectRecords.h"

#include "model/BufReader.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/IDPMsg.h"
#include "model/Numbers.h"
#include "model/ProtocolErrors.h"
#include "model/SeqReader.h"

namespace vexa {

void ReadOldValueRec(TSeqReader& file, TValueRec& value)
{
    FileReadByte(file, value.Kind);
    // Skips the three unused bytes between kind and value, so the value is read from the record's
    // offset 4.
    file.Skip(3);
    FileReadInteger(file, value.Value);
}

void ReadOldOperand(TSeqReader& file, TOperand& operand)
{
    FileReadByte(file, operand.Kind);
    file.Skip(3);
    FileReadInteger(file, operand.Value);
    file.Skip(12);
}

void FileWriteOperand(TFileWriter& file, const TOperand& operand)
{
    FileWriteByte(file, operand.Kind);
    FileWriteInteger(file, operand.Value);
}

void BufReadOperand(TBufReader& data, TOperand& operand)
{
    BufReadByte(data, operand.Kind);
    BufReadInteger(data, operand.Value);
}

void RequireMsgData(const TIDPMsg& msg, int32_t pos, int32_t size)
{
    // Negative offsets or sizes are refused as well; for example, pos 10 with size 6 requires at
    // least 16 data bytes.
    if (pos < 0 || size < 0 || pos + size > static_cast<int32_t>(msg.GetDataLength()))
        throw ECommError(ProtocolErrorText(peInvalidData));
}

void RequireMsgRoom(int32_t pos, int32_t size)
{
    if (pos < 0 || size < 0 || pos + size > static_cast<int32_t>(MaxDataLength))
        throw ECommError("Message data beyond " + std::to_string(MaxDataLength) + " bytes");
}

void PutKindWord(TIDPMsg& msg, int32_t pos, uint8_t kind)
{
    msg.SetWord(static_cast<uint16_t>(pos), kind);
}

uint8_t GetKindWord(const TIDPMsg& msg, int32_t pos)
{
    return msg.GetByte(static_cast<uint16_t>(pos));
}

void PutKindValue(TIDPMsg& msg, int32_t pos, uint8_t kind, int32_t value)
{
    PutKindWord(msg, pos, kind);
    // The value follows the two-byte kind word and fills bytes pos+2 to pos+5, which is why
    // MsgKindValueSize is 6.
    msg.SetLongInt(static_cast<uint16_t>(pos + 2), value);
}

void GetKindValue(const TIDPMsg& msg, int32_t pos, uint8_t& kind, int32_t& value)
{
    kind = GetKindWord(msg, pos);
    value = msg.GetLongInt(static_cast<uint16_t>(pos + 2));
}

std::string ConstantText(int32_t fixed256, std::string_view decimalSeparator)
{
    return FormatFixed(FromFixed256(fixed256), 7, 2, decimalSeparator);
}

} // namespace vexa
