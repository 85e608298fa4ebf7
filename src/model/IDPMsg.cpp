#include "model/IDPMsg.h"

#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

#include <algorithm>
#include <cstring>

namespace vexa {

namespace {

// The sum of the bytes modulo 256.
uint8_t ByteSum(std::span<const uint8_t> bytes)
{
    uint8_t sum = 0;
    for (uint8_t b : bytes)
        sum = static_cast<uint8_t>(sum + b);
    return sum;
}

} // namespace

uint8_t FrameChecksum(std::span<const uint8_t> bytesWithoutChecksum)
{
    return static_cast<uint8_t>(0u - ByteSum(bytesWithoutChecksum));
}

TIDPMsg::TIDPMsg(uint16_t command) : command_(command) {}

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

void TIDPMsg::CheckWrite(uint16_t pos, size_t width) const
{
    if (size_t(pos) + width > MaxDataLength)
        throw ECommError("Protocol message too long: data offset " + std::to_string(pos) + " + " +
                         std::to_string(width) + " bytes is beyond the " + std::to_string(MaxDataLength) +
                         " data bytes of a message");
}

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

uint32_t TIDPMsg::Load(uint16_t pos, size_t width) const
{
    CheckRead(pos, width);
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= uint32_t(data_[pos + i]) << (8 * i);
    return value;
}

uint8_t TIDPMsg::GetByte(uint16_t pos) const
{
    return static_cast<uint8_t>(Load(pos, 1));
}

int8_t TIDPMsg::GetShortInt(uint16_t pos) const
{
    return static_cast<int8_t>(GetByte(pos));
}

uint16_t TIDPMsg::GetWord(uint16_t pos) const
{
    return static_cast<uint16_t>(Load(pos, 2));
}

int16_t TIDPMsg::GetSmallInt(uint16_t pos) const
{
    return static_cast<int16_t>(GetWord(pos));
}

int32_t TIDPMsg::GetLongInt(uint16_t pos) const
{
    return static_cast<int32_t>(Load(pos, 4));
}

int32_t TIDPMsg::GetInt24(uint16_t pos) const
{
    auto v = static_cast<int32_t>(Load(pos, 3));
    if (v & 0x800000)
        v -= 0x1000000;
    return v;
}

std::string TIDPMsg::GetString(uint16_t pos) const
{
    CheckRead(pos, 1);
    size_t limit = std::min<size_t>(MaxMessageTextLength, dataLength_ - pos);
    const uint8_t* start = data_.data() + pos;
    const uint8_t* end = std::find(start, start + limit, uint8_t(0));
    return std::string(reinterpret_cast<const char*>(start), size_t(end - start));
}

std::string TIDPMsg::GetOemString(uint16_t pos) const
{
    return OemToUtf8(GetString(pos));
}

void TIDPMsg::Store(uint16_t pos, uint32_t value, size_t width)
{
    CheckWrite(pos, width);
    for (size_t i = 0; i < width; ++i)
        data_[pos + i] = static_cast<uint8_t>(value >> (8 * i));
    dataLength_ = std::max<uint16_t>(dataLength_, static_cast<uint16_t>(pos + width));
}

void TIDPMsg::SetByte(uint16_t pos, uint8_t value)
{
    Store(pos, value, 1);
}

void TIDPMsg::SetByteAsWord(uint16_t pos, uint8_t value)
{
    SetWord(pos, static_cast<uint16_t>(value & 0x7F));
}

void TIDPMsg::SetWord(uint16_t pos, uint16_t value)
{
    Store(pos, value, 2);
}

void TIDPMsg::SetSmallInt(uint16_t pos, int16_t value)
{
    SetWord(pos, static_cast<uint16_t>(value));
}

void TIDPMsg::SetLongInt(uint16_t pos, int32_t value)
{
    Store(pos, static_cast<uint32_t>(value), 4);
}

void TIDPMsg::SetOemString(uint16_t pos, std::string_view utf8Text)
{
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
    CheckWrite(0, data.size());
    SetData(static_cast<uint16_t>(data.size()), data.data());
}

void TIDPMsg::UpdateChecksum()
{
    const uint8_t header[4] = {static_cast<uint8_t>(command_), static_cast<uint8_t>(command_ >> 8),
                               static_cast<uint8_t>(dataLength_), static_cast<uint8_t>(dataLength_ >> 8)};
    data_[dataLength_] = static_cast<uint8_t>(0u - ByteSum(header) - ByteSum(Data()));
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
    std::memcpy(buffer.data() + 4, data_.data(), size_t(dataLength_) + 1);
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
    msg.SetByte(5, static_cast<uint8_t>(t.Year % 100));
    return msg;
}

TIDPMsg CreateClockMessage()
{
    return CreateClockMessage(DecodeDateTime(Now()));
}

} // namespace vexa
