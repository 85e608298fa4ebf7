/*
 * Encodes and decodes J1939 channel values inside 8-byte CAN frames and keeps the gateway's
 * transmit and receive entries. Configure handles the activate and define codes: activation sets
 * the Active state from nibbles, and definition sets the identifiers and clears the data. Receive
 * entries also collect the application's channels that have the same J1939 identifier. SetInput
 * remembers the latest value of each input channel, and PutInput writes that value into the first
 * matching transmit entry. Each new transmit definition replays all remembered inputs.
 * J1939ReceiveEntryOf maps a forwarded frame identifier to a receive entry index.
 */
#include "simulator/engine/J1939Gateway.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"

namespace vexa::sim {

namespace {

constexpr int DataBytes = 8;
constexpr uint32_t DataBits = 64;
constexpr uint32_t FirstGatewayId = 1955;
constexpr int EntriesPerBlock = 10;

// Treats the eight bytes as one little-endian 64-bit word, so byte 0 holds bits 0-7. Unpack is the
// inverse.
uint64_t Packed(const uint8_t* data)
{
    uint64_t value = 0;
    for (int i = DataBytes - 1; i >= 0; --i)
        value = value << 8 | data[i];
    return value;
}

void Unpack(uint64_t value, uint8_t* data)
{
    for (int i = 0; i < DataBytes; ++i)
        data[i] = uint8_t(value >> (8 * i));
}

// Bytes of a standard size code (0 for an unknown one).
uint32_t BytesOfSizeCode(uint32_t code)
{
    switch (code) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 4;
    default:
        return 0;
    }
}

// Offset is a 1-based bit position. The check is written as a subtraction so it cannot overflow:
// offset 57 with length 8 fits, and offset 58 does not.
bool BitFieldFits(const TJ1939Field& field)
{
    return field.Offset >= 1 && field.Length >= 1 && field.Length <= DataBits &&
           field.Offset - 1 <= DataBits - field.Length;
}

// A count of 64 is handled separately because a 64-bit shift by 64 is undefined.
uint64_t LowBits(uint32_t count) { return count >= DataBits ? ~uint64_t(0) : (uint64_t(1) << count) - 1; }

// The data bytes of an entry defined by codes 84 and 85.
void Define(uint32_t& j1939Id, CanTxFrame& frame, const uint8_t* data)
{
    // Byte 2 times 8 plus the top three bits of byte 3 give the CAN identifier: 0xF4 and 0xA0 give
    // 1957. The low five bits of byte 3 and bytes 4-6 form the 29-bit J1939 identifier.
    frame.ArbitrationId = uint32_t(data[2]) * 8 + (data[3] >> 5);
    frame.DataLength = DataBytes;
    frame.IsRemote = 0;
    j1939Id = uint32_t(data[3] & 0x1F) << 24 | uint32_t(data[4]) << 16 | uint32_t(data[5]) << 8 | data[6];
    for (uint8_t& byte : frame.Data)
        byte = 0;
}

// Bytes 1-5 of the frame: entry 2i by the low nibble of byte 1 + i, entry
// 2i + 1 by its high nibble, each active when its nibble is 1.
template <typename Entries>
void Activate(Entries& entries, const uint8_t* data)
{
    for (int i = 0; i < 5; ++i) {
        const uint8_t nibbles = data[1 + i];
        // Only a nibble of exactly 1 activates an entry. Entries past the first ten are always
        // deactivated.
        entries[size_t(2 * i)].Active = (nibbles & 0x0F) == 1 ? 1 : 0;
        entries[size_t(2 * i + 1)].Active = (nibbles >> 4) == 1 ? 1 : 0;
    }
    for (size_t i = 10; i < entries.size(); ++i)
        entries[i].Active = 0;
}

} // namespace

TJ1939Field J1939FieldOf(const TChannel& channel)
{
    return {channel.Kind, channel.Number, channel.J1939StdFormat, channel.DataOffsetBits, channel.DataLengthBits};
}

bool PutJ1939Value(uint8_t* data, const TJ1939Field& field, uint32_t value)
{
    // A standard JAIN value is written little-endian from byte Offset - 1: offset 3 with size code
    // 2 and value 0x1234 sets data[2] to 0x34 and data[3] to 0x12.
    if (field.StandardFormat && field.Kind == ctJAIN) {
        const uint32_t bytes = BytesOfSizeCode(field.Length);
        if (bytes == 0 || field.Offset < 1 || field.Offset - 1 + bytes > DataBytes)
            return false;
        for (uint32_t i = 0; i < bytes; ++i)
            data[field.Offset - 1 + i] = uint8_t(value >> (8 * i));
        return true;
    }
    if (field.StandardFormat && field.Kind == ctJDIN) {
        // A standard JDIN value sets or clears one 1-based bit: offset 10 is mask 0x02 of byte 1.
        if (field.Length != 1 || field.Offset < 1 || field.Offset > DataBits)
            return false;
        const uint32_t bit = field.Offset - 1;
        const uint8_t mask = uint8_t(1u << (bit % 8));
        uint8_t& byte = data[bit / 8];
        byte = value != 0 ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
        return true;
    }
    if (field.StandardFormat || !BitFieldFits(field))
        return false;
    // The value is truncated to Length bits: offset 5, length 4 and value 0x1F give mask 0xF0 and
    // place 0xF0.
    const uint64_t mask = LowBits(field.Length) << (field.Offset - 1);
    const uint64_t placed = (uint64_t(value) << (field.Offset - 1)) & mask;
    Unpack((Packed(data) & ~mask) | placed, data);
    return true;
}

std::optional<int32_t> J1939ValueOf(const uint8_t* data, const TJ1939Field& field)
{
    const uint64_t d = Packed(data);
    if (field.StandardFormat) {
        if (field.Kind == ctJAOUT) {
            const uint32_t bytes = BytesOfSizeCode(field.Length);
            if (field.Offset < 1 || field.Offset > DataBytes)
                return std::nullopt;
            // An unknown size code yields 0 rather than no value.
            if (bytes == 0)
                return 0;
            if (field.Offset - 1 + bytes > DataBytes)
                return std::nullopt;
            return int32_t(uint32_t((d >> (8 * (field.Offset - 1))) & LowBits(8 * bytes)));
        }
        if (field.Kind == ctJDOUT) {
            if (field.Length != 1)
                return 0;
            if (field.Offset < 1 || field.Offset > DataBits)
                return std::nullopt;
            const uint32_t bit = field.Offset - 1;
            // Two bits are read from the 1-based position.
            return int32_t((data[bit / 8] >> (bit % 8)) & 3);
        }
        return 0;
    }
    if (!BitFieldFits(field))
        return std::nullopt;
    // A non-standard field is read as Length bits from bit Offset - 1.
    return int32_t(uint32_t((d >> (field.Offset - 1)) & LowBits(field.Length)));
}

bool TJ1939Gateway::Configure(const uint8_t* data, const TApplInfo* application)
{
    switch (data[0]) {
    case J1939ActivateTransmitCode:
        Activate(Transmit, data);
        return true;
    case J1939ActivateReceiveCode:
        Activate(Receive, data);
        return true;
    case J1939DefineTransmitCode: {
        // The entry index is the high nibble of byte 1. An index out of range is still reported as
        // handled, but changes nothing.
        const size_t n = data[1] >> 4;
        if (n >= Transmit.size())
            return true;
        Define(Transmit[n].J1939Id, Transmit[n].Frame, data);
        // The master defines its entries after every start: the values the
        // device panel shows go out from the first message on.
        for (const TJ1939Input& input : Inputs_)
            PutInput(input);
        return true;
    }
    case J1939DefineReceiveCode: {
        const size_t n = data[1] >> 4;
        if (n >= Receive.size())
            return true;
        TJ1939ReceiveEntry& entry = Receive[n];
        Define(entry.J1939Id, entry.Frame, data);
        entry.Defined = true;
        entry.Channels.clear();
        if (application)
            for (const auto& channel : application->Channels())
                if (channel->J1939Id == entry.J1939Id << 3)
                    entry.Channels.push_back(J1939FieldOf(*channel));
        return true;
    }
    default:
        return false;
    }
}

void TJ1939Gateway::SetInput(const TJ1939Input& input)
{
    // A later input for the same kind and number replaces the earlier one.
    std::erase_if(Inputs_, [&](const TJ1939Input& kept) {
        return kept.Field.Kind == input.Field.Kind && kept.Field.Number == input.Field.Number;
    });
    Inputs_.push_back(input);
    PutInput(input);
}

void TJ1939Gateway::PutInput(const TJ1939Input& input)
{
    // Only the first transmit entry with a matching identifier receives the value.
    for (TJ1939TransmitEntry& entry : Transmit)
        if (entry.J1939Id << 3 == input.IdentifierField) {
            PutJ1939Value(entry.Frame.Data, input.Field, input.Value);
            return;
        }
}

int J1939ReceiveEntryOf(uint32_t identifier)
{
    // Identifiers 1955-1994 map in reverse within each block of ten: 1955 gives 9, 1964 gives 0
    // and 1965 gives 9 again.
    if (identifier < FirstGatewayId || identifier >= FirstGatewayId + 4 * EntriesPerBlock)
        return -1;
    return EntriesPerBlock - 1 - int((identifier - FirstGatewayId) % EntriesPerBlock);
}

} // namespace vexa::sim
