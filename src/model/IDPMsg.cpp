/*
 * Builds, reads and frames messages of the master-module protocol. A TIDPMsg holds the command,
 * the data length and a fixed buffer with one spare byte after the data. Typed setters write
 * little-endian values at offsets and grow the data length. Typed getters read values back and
 * refuse anything past the data length. UpdateChecksum fills the spare byte behind the last data
 * byte, and GetFrame and Frame call it before copying the header, data and checksum out, so a
 * frame always carries a fresh checksum.
 */
#include "model/IDPMsg.h"

#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

#include <algorithm>
#include <cstring>

namespace vexa {

// Adds the bytes modulo 256 and returns the negated sum, so all bytes plus this one sum to 0 mod
// 256; e.g. bytes 0x01, 0x02 sum to 3 and give 0xFD, and 3 + 0xFD = 0x100.
uint8_t FrameChecksum(std::span<const uint8_t> bytesWithoutChecksum)
{
    uint8_t sum = 0;
    for (uint8_t b : bytesWithoutChecksum)
        sum = static_cast<uint8_t>(sum + b);
    return static_cast<uint8_t>(0u - sum);
}

TIDPMsg::TIDPMsg(uint16_t command) : command_(command) {}

// SetData raises ECommError for a length above MaxDataLength before any byte is copied.
TIDPMsg TIDPMsg::CreateWithData(uint16_t command, const uint8_t* data, uint16_t length)
{
    TIDPMsg msg(command);
    msg.SetData(length, data);
    return msg;
}

TIDPMsg TIDPMsg::CreateWithData(uint16_t command, std::span<const uint8_t> data)
{
    TIDPMsg msg(command);
    msg.SetData(data);
    return msg;
}

// pos is widened to size_t before the addition, so a pos near 65535 cannot wrap round; e.g. pos
// 1494 with width 2 gives 1496, which is more than 1495 and throws.
void TIDPMsg::CheckWrite(uint16_t pos, size_t width) const
{
    if (size_t(pos) + width > MaxDataLength)
        throw ECommError("Protocol message too long: data offset " + std::to_string(pos) + " + " +
                         std::to_string(width) + " bytes is beyond the " + std::to_string(MaxDataLength) +
                         " data bytes of a message");
}

// Bounded by the current data length, not the buffer: bytes beyond a short reply sit in the buffer
// but are never returned.
void TIDPMsg::CheckRead(uint16_t pos, size_t width) const
{
    if (size_t(pos) + width > dataLength_)
        throw ECommError(ProtocolErrorText(peInvalidData));
}

void TIDPMsg::SetDataLength(uint16_t length)
{
    CheckWrite(0, length);
    dataLength_ = length;
}

uint8_t TIDPMsg::GetByte(uint16_t pos) const
{
    CheckRead(pos, 1);
    return data_[pos];
}

int8_t TIDPMsg::GetShortInt(uint16_t pos) const
{
    return static_cast<int8_t>(GetByte(pos));
}

uint16_t TIDPMsg::GetWord(uint16_t pos) const
{
    CheckRead(pos, 2);
    // Low byte first, so bytes 0x34, 0x12 read as 0x1234.
    return static_cast<uint16_t>(data_[pos] | (data_[pos + 1] << 8));
}

int16_t TIDPMsg::GetSmallInt(uint16_t pos) const
{
    return static_cast<int16_t>(GetWord(pos));
}

int32_t TIDPMsg::GetLongInt(uint16_t pos) const
{
    CheckRead(pos, 4);
    uint32_t v = uint32_t(data_[pos]) | (uint32_t(data_[pos + 1]) << 8) | (uint32_t(data_[pos + 2]) << 16) |
                 (uint32_t(data_[pos + 3]) << 24);
    return static_cast<int32_t>(v);
}

int32_t TIDPMsg::GetInt24(uint16_t pos) const
{
    CheckRead(pos, 3);
    int32_t v = int32_t(data_[pos]) | (int32_t(data_[pos + 1]) << 8) | (int32_t(data_[pos + 2]) << 16);
    // Sign extension by hand: bytes FF FF FF give 0xFFFFFF, and subtracting 0x1000000 gives -1;
    // bytes FF FF 7F stay positive.
    if (data_[pos + 2] & 0x80)
        v -= 0x1000000;
    return v;
}

std::string TIDPMsg::GetString(uint16_t pos) const
{
    CheckRead(pos, 1);
    // CheckRead guarantees pos < dataLength_, so the subtraction cannot underflow; the NUL search
    // stops at 255 bytes or at the data end, whichever comes first.
    size_t limit = std::min<size_t>(MaxMessageTextLength, dataLength_ - pos);
    const uint8_t* start = data_.data() + pos;
    const uint8_t* end = std::find(start, start + limit, uint8_t(0));
    return std::string(reinterpret_cast<const char*>(start), size_t(end - start));
}

std::string TIDPMsg::GetOemString(uint16_t pos) const
{
    return OemToUtf8(GetString(pos));
}

void TIDPMsg::SetByte(uint16_t pos, uint8_t value)
{
    CheckWrite(pos, 1);
    data_[pos] = value;
    // The length only grows, so writing a byte at offset 2 of a 10-byte message keeps the length
    // at 10.
    dataLength_ = std::max<uint16_t>(dataLength_, pos + 1);
}

void TIDPMsg::SetByteAsWord(uint16_t pos, uint8_t value)
{
    // Only the low seven bits are kept; e.g. 0xC8 is written as the word 0x0048.
    SetWord(pos, static_cast<uint16_t>(value & 0x7F));
}

void TIDPMsg::SetWord(uint16_t pos, uint16_t value)
{
    CheckWrite(pos, 2);
    data_[pos] = static_cast<uint8_t>(value);
    data_[pos + 1] = static_cast<uint8_t>(value >> 8);
    dataLength_ = std::max<uint16_t>(dataLength_, pos + 2);
}

void TIDPMsg::SetSmallInt(uint16_t pos, int16_t value)
{
    SetWord(pos, static_cast<uint16_t>(value));
}

void TIDPMsg::SetLongInt(uint16_t pos, int32_t value)
{
    CheckWrite(pos, 4);
    auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        data_[pos + i] = static_cast<uint8_t>(v >> (8 * i));
    dataLength_ = std::max<uint16_t>(dataLength_, pos + 4);
}

void TIDPMsg::SetOemString(uint16_t pos, std::string_view utf8Text)
{
    // Conversion comes before the cut, so the 255-byte limit counts code-page bytes, not UTF-8
    // bytes; the NUL is stored in the buffer but is not counted in the data length.
    std::string oem = Utf8ToOem(utf8Text);
    if (oem.size() > MaxMessageTextLength)
        oem.resize(MaxMessageTextLength);
    CheckWrite(pos, oem.size() + 1);
    std::memcpy(data_.data() + pos, oem.data(), oem.size());
    data_[pos + oem.size()] = 0;
}

void TIDPMsg::SetData(uint16_t length, const uint8_t* data)
{
    SetDataLength(length);
    if (length)
        std::memcpy(data_.data(), data, length);
}

void TIDPMsg::SetData(std::span<const uint8_t> data)
{
    // The full size_t size is checked first, because the cast to uint16_t below would turn a span
    // of 65536 bytes into length 0.
    CheckWrite(0, data.size());
    SetData(static_cast<uint16_t>(data.size()), data.data());
}

// Sums the same four header bytes that GetFrame writes, then the data; data_[dataLength_] always
// exists because the buffer holds MaxDataLength + 1 bytes.
void TIDPMsg::UpdateChecksum()
{
    const uint8_t header[4] = {static_cast<uint8_t>(command_), static_cast<uint8_t>(command_ >> 8),
                               static_cast<uint8_t>(dataLength_), static_cast<uint8_t>(dataLength_ >> 8)};
    uint8_t sum = 0;
    for (uint8_t b : header)
        sum = static_cast<uint8_t>(sum + b);
    for (uint8_t b : Data())
        sum = static_cast<uint8_t>(sum + b);
    data_[dataLength_] = static_cast<uint8_t>(0u - sum);
}

uint8_t TIDPMsg::GetChecksum()
{
    UpdateChecksum();
    return data_[dataLength_];
}

uint16_t TIDPMsg::GetFrame(TFrameBuffer& buffer)
{
    UpdateChecksum();
    buffer[0] = static_cast<uint8_t>(command_);
    buffer[1] = static_cast<uint8_t>(command_ >> 8);
    buffer[2] = static_cast<uint8_t>(dataLength_);
    buffer[3] = static_cast<uint8_t>(dataLength_ >> 8);
    // Copies the data and the checksum byte behind it in one step, hence dataLength_ + 1.
    std::memcpy(buffer.data() + 4, data_.data(), size_t(dataLength_) + 1);
    // E.g. 6 data bytes give a frame of 6 + 5 = 11 bytes.
    return static_cast<uint16_t>(dataLength_ + FrameOverhead);
}

std::vector<uint8_t> TIDPMsg::Frame()
{
    TFrameBuffer buffer;
    uint16_t size = GetFrame(buffer);
    return std::vector<uint8_t>(buffer.begin(), buffer.begin() + size);
}

TIDPMsg CreateClockMessage(const TDateTimeParts& t)
{
    TIDPMsg msg(cmdSetClock);
    msg.SetByte(0, static_cast<uint8_t>(t.Second));
    msg.SetByte(1, static_cast<uint8_t>(t.Minute));
    msg.SetByte(2, static_cast<uint8_t>(t.Hour));
    msg.SetByte(3, static_cast<uint8_t>(t.Day));
    msg.SetByte(4, static_cast<uint8_t>(t.Month));
    // Only the last two digits of the year go on the wire; each part takes one byte.
    msg.SetByte(5, static_cast<uint8_t>(t.Year % 100));
    return msg;
}

TIDPMsg CreateClockMessage()
{
    // Uses the PC's local time at the moment of the call.
    return CreateClockMessage(DecodeDateTime(Now()));
}

} // namespace vexa
