#pragma once
// One message of the master-module protocol, in memory: command, data length,
// up to 1495 data bytes and the checksum byte, with typed readers and writers at
// data offsets and the frame that goes on the wire.
//
// Frame on the wire (little-endian): u16 command, u16 data length N, N data
// bytes, one checksum byte that makes the sum of all N + 5 bytes zero mod 256.
//
// Every accessor is bounded: a writer that would go past the 1495 data bytes
// raises EVEXAExcept-family ECommError with a clear text (a caller's mistake),
// and a reader that would go past the data length raises ECommError "Invalid
// data" (a short message from the master), never reading outside the buffer.

#include "model/DateTime.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// Most data bytes a message carries.
inline constexpr uint16_t MaxDataLength = 1495;
// Header (command and length) plus checksum.
inline constexpr uint16_t FrameOverhead = 5;
// Longest frame on the wire.
inline constexpr uint16_t MaxFrameSize = MaxDataLength + FrameOverhead;
// Longest text a message field holds (without its NUL).
inline constexpr size_t MaxMessageTextLength = 255;

using TFrameBuffer = std::array<uint8_t, MaxFrameSize>;

// The checksum byte of a frame whose other bytes are given.
uint8_t FrameChecksum(std::span<const uint8_t> bytesWithoutChecksum);

class TIDPMsg {
public:
    // A message with the command, data length 0 and all data bytes 0.
    explicit TIDPMsg(uint16_t command = 0);
    // A message with the command and the first length bytes of data.
    static TIDPMsg CreateWithData(uint16_t command, const uint8_t* data, uint16_t length);
    static TIDPMsg CreateWithData(uint16_t command, std::span<const uint8_t> data);
    // Copying copies command, data length, the data and the checksum byte.
    static TIDPMsg CreateCopy(const TIDPMsg& source) { return source; }
    TIDPMsg(const TIDPMsg&) = default;
    TIDPMsg& operator=(const TIDPMsg&) = default;

    uint16_t GetCommand() const { return command_; }
    void SetCommand(uint16_t command) { command_ = command; }
    uint16_t GetDataLength() const { return dataLength_; }
    // Raises ECommError when length exceeds MaxDataLength.
    void SetDataLength(uint16_t length);

    // Readers at data offset pos (little-endian); each raises ECommError
    // "Invalid data" when the value does not lie within the data length.
    uint8_t GetByte(uint16_t pos) const;
    int8_t GetShortInt(uint16_t pos) const;
    uint16_t GetWord(uint16_t pos) const;
    int16_t GetSmallInt(uint16_t pos) const;
    int32_t GetLongInt(uint16_t pos) const;
    // Three bytes, sign extended from bit 23.
    int32_t GetInt24(uint16_t pos) const;
    // The NUL-terminated text at pos, as raw bytes, at most 255 of them; a text
    // that reaches the end of the data without its NUL ends there.
    std::string GetString(uint16_t pos) const;
    // The same text converted from the wire's code page 850 to UTF-8.
    std::string GetOemString(uint16_t pos) const;

    // Writers at data offset pos; all but SetOemString raise the data length to
    // cover what they wrote (a longer length is kept). Each raises ECommError
    // when the value would reach beyond MaxDataLength.
    void SetByte(uint16_t pos, uint8_t value);
    // The byte value AND 0x7F as an unsigned 16-bit value.
    void SetByteAsWord(uint16_t pos, uint8_t value);
    void SetWord(uint16_t pos, uint16_t value);
    void SetSmallInt(uint16_t pos, int16_t value);
    void SetLongInt(uint16_t pos, int32_t value);
    // The UTF-8 text converted to code page 850, cut to 255 bytes, and its NUL.
    // The data length is left as it was: the caller sets it.
    void SetOemString(uint16_t pos, std::string_view utf8Text);
    // Data length := length, then the first length bytes of data at offset 0.
    void SetData(uint16_t length, const uint8_t* data);
    void SetData(std::span<const uint8_t> data);

    // The data bytes (data length of them).
    std::span<const uint8_t> Data() const { return {data_.data(), dataLength_}; }

    // Computes the checksum and stores it directly after the last data byte.
    void UpdateChecksum();
    // UpdateChecksum, then the stored checksum byte.
    uint8_t GetChecksum();
    // The byte stored after the last data byte (as last computed or copied).
    uint8_t StoredChecksum() const { return data_[dataLength_]; }
    // UpdateChecksum, then the data length + 5 frame bytes into buffer; returns their number.
    uint16_t GetFrame(TFrameBuffer& buffer);
    // The frame as a vector (same bytes as GetFrame).
    std::vector<uint8_t> Frame();

private:
    void CheckWrite(uint16_t pos, size_t width) const;
    void CheckRead(uint16_t pos, size_t width) const;

    uint16_t command_;
    uint16_t dataLength_ = 0;
    // The data and one more byte for the checksum.
    std::array<uint8_t, MaxDataLength + 1> data_{};
};

// A new cmdSetClock message with second, minute, hour, day, month (1-12) and
// year modulo 100 of the given time, or of the PC's local time now.
TIDPMsg CreateClockMessage(const TDateTimeParts& localTime);
TIDPMsg CreateClockMessage();

} // namespace vexa
