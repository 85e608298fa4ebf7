/*
 * Carries out the layouts' field calls in both directions: the writer puts a channel's values into
 * a TIDPMsg, and the reader takes them back into a TChannel. Texts are cut to their slot in OEM
 * bytes. Constants in scaled value records travel multiplied by 256. J1939 pairs carry the format
 * flag in their high byte, and the reader takes it from the first pair only. Output identifiers
 * take their source address from the channel's module when written and give it back to that module
 * when read.
 */
#include "model/ChannelMsgCodec.h"

#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/Module.h"
#include "model/ObjectListMsg.h"
#include "model/ObjectRecords.h"

namespace vexa {

namespace {

// Set as the high byte of every J1939 pair written while J1939StdFormat is clear; the reader takes
// a first word of 256 or more as clear.
constexpr uint16_t J1939NotStdFormat = 0x0100;

} // namespace

void TChannelMsgWriter::Text(uint16_t pos, uint16_t slot, const std::string& text)
{
    // Cut to the slot in wire bytes, so a character is never split in two.
    std::string oem = Utf8ToOem(text);
    // slot - 1 keeps room for the NUL, so a 10-byte unit slot holds at most 9 OEM bytes.
    if (oem.size() > size_t(slot) - 1)
        oem.resize(size_t(slot) - 1);
    RequireMsgRoom(pos, slot);
    msg_.SetOemString(pos, OemToUtf8(oem));
    // The slot belongs to the message even when the text is short.
    if (msg_.GetDataLength() < pos + slot)
        msg_.SetDataLength(static_cast<uint16_t>(pos + slot));
}

void TChannelMsgWriter::Value(uint16_t pos, const TValueRec& value, bool scaled)
{
    int32_t wire = value.Value;
    // Only constants are scaled; a channel reference keeps its plain value. Example: constant 3
    // travels as 768.
    if (scaled && value.Kind == TValueRec::vkConstant)
        // Wraps like the 32-bit field it travels in rather than overflowing.
        wire = static_cast<int32_t>(static_cast<uint32_t>(value.Value) * 256u);
    PutKindValue(msg_, pos, value.Kind, wire);
}

void TChannelMsgWriter::J1939Pair(uint16_t pos, uint32_t value, bool)
{
    const uint16_t high = channel_.J1939StdFormat ? 0 : J1939NotStdFormat;
    msg_.SetWord(pos, static_cast<uint16_t>((value & 0xFF) | high));
}

void TChannelMsgWriter::J1939OutputId(uint16_t pos, uint32_t id)
{
    if (const TModule* module = channel_.GetModule()) {
        // Bits 3 to 10 hold the source address: SenderAddress 0x21 becomes 0x108 there, and the
        // identifier's other bits stay as they are.
        const uint32_t addressBits = 0xFFu << 3;
        id = (id & ~addressBits) | (static_cast<uint32_t>(static_cast<uint8_t>(module->SenderAddress)) << 3);
    }
    msg_.SetLongInt(pos, static_cast<int32_t>(id));
}

void TChannelMsgWriter::Lists(uint16_t pos, std::initializer_list<uint8_t> listTypes)
{
    int32_t p = pos;
    for (uint8_t type : listTypes)
        PutObjectListToMsg(channel_.List(0, type), msg_, p);
}

void TChannelMsgReader::Text(uint16_t pos, uint16_t slot, std::string& text)
{
    RequireMsgData(msg_, pos, slot);
    // A text without its NUL ends at the slot, never in the next field.
    std::string oem = msg_.GetString(pos);
    if (oem.size() > size_t(slot) - 1)
        oem.resize(size_t(slot) - 1);
    text = OemToUtf8(oem);
}

void TChannelMsgReader::Value(uint16_t pos, TValueRec& value, bool scaled)
{
    uint8_t kind = 0;
    int32_t wire = 0;
    GetKindValue(msg_, pos, kind, wire);
    value.Kind = kind;
    // Example: a received 767 gives 2 and -767 gives -2.
    value.Value = scaled && kind == TValueRec::vkConstant ? wire / 256 : wire;
}

void TChannelMsgReader::J1939Pair(uint16_t pos, uint32_t& value, bool first)
{
    const uint16_t word = msg_.GetWord(pos);
    if (first)
        channel_.J1939StdFormat = word < 256;
    value = word & 0xFF;
}

void TChannelMsgReader::J1939OutputId(uint16_t pos, uint32_t& id)
{
    id = static_cast<uint32_t>(msg_.GetLongInt(pos));
    if (TModule* module = channel_.GetModule())
        module->SenderAddress = static_cast<uint8_t>(id >> 3);
}

void TChannelMsgReader::Lists(uint16_t pos, std::initializer_list<uint8_t> listTypes)
{
    int32_t p = pos;
    for (uint8_t type : listTypes)
        GetObjectListFromMsg(msg_, channel_.List(0, type), p);
}

void TChannelMsgReader::RequireConstant(const TValueRec& value, const char* name)
{
    if (value.Kind != TValueRec::vkConstant)
        throw EGetError(std::string("E-Gas: \"") + name + "\" must be a constant.");
}

} // namespace vexa
