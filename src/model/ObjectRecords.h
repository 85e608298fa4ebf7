#pragma once
// Pieces shared by the file and protocol forms of the logic objects.

#include "model/Operand.h"
#include "model/ValueRec.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

class TBufReader;
class TFileWriter;
class TIDPMsg;
class TSeqReader;

// Old file generation: a value record of 8 bytes (kind, 3 unused, value) and an
// operand of 20 bytes (kind, 3 unused, value, 12 unused).
void ReadOldValueRec(TSeqReader& file, TValueRec& value);
void ReadOldOperand(TSeqReader& file, TOperand& operand);

// Current file generation: an operand as its kind byte and 32-bit value.
void FileWriteOperand(TFileWriter& file, const TOperand& operand);
void BufReadOperand(TBufReader& data, TOperand& operand);

// Raises ECommError "Invalid data" unless size bytes from pos lie
// within the message's data.
void RequireMsgData(const TIDPMsg& msg, int32_t pos, int32_t size);
// Raises ECommError unless size bytes from pos fit into a message's data.
void RequireMsgRoom(int32_t pos, int32_t size);
// A kind or operator travels as a 16-bit word and is read back from its low byte.
void PutKindWord(TIDPMsg& msg, int32_t pos, uint8_t kind);
uint8_t GetKindWord(const TIDPMsg& msg, int32_t pos);
// A value record or an operand travels as its kind word and its 32-bit value.
inline constexpr int32_t MsgKindValueSize = 6;
void PutKindValue(TIDPMsg& msg, int32_t pos, uint8_t kind, int32_t value);
void GetKindValue(const TIDPMsg& msg, int32_t pos, uint8_t& kind, int32_t& value);

// The text of a constant in a description: value / 256 with two decimals and
// the given decimal separator (the reader's locale's; files and the wire never
// carry descriptions).
std::string ConstantText(int32_t fixed256, std::string_view decimalSeparator);

} // namespace vexa
