#pragma once
// Bounded little-endian readers over a block of bytes (a mapped file, a buffer).
// Every read checks the end of the input first: a read that would pass the end
// raises EStreamReadError "Cannot read from file" and leaves the position as it was.

#include "model/DateTime.h"
#include "model/ValueRec.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vexa {

class TBufReader {
public:
    TBufReader(const uint8_t* data, size_t size, size_t pos = 0) : data_(data), size_(size), pos_(pos) {}
    explicit TBufReader(std::span<const uint8_t> bytes) : TBufReader(bytes.data(), bytes.size()) {}

    size_t Pos() const { return pos_; }
    void SetPos(size_t pos);
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }
    const uint8_t* Data() const { return data_; }

    // Copies count bytes and advances; raises when fewer remain.
    void ReadBytes(void* target, size_t count);
    void Skip(size_t count);

private:
    void Require(size_t count) const;

    const uint8_t* data_;
    size_t size_;
    size_t pos_;
};

void BufReadChar(TBufReader& r, char& value);
void BufReadByte(TBufReader& r, uint8_t& value);
void BufReadShortInt(TBufReader& r, int8_t& value);
void BufReadBoolean(TBufReader& r, bool& value);
void BufReadWord(TBufReader& r, uint16_t& value);
void BufReadSmallInt(TBufReader& r, int16_t& value);
void BufReadInteger(TBufReader& r, int32_t& value);
void BufReadCardinal(TBufReader& r, uint32_t& value);
void BufReadSingle(TBufReader& r, float& value);
void BufReadDateTime(TBufReader& r, TDateTime& value);
void BufReadValueRec(TBufReader& r, TValueRec& value);
// The text up to the first NUL (file bytes, Windows-1252, converted to UTF-8);
// the position advances past the NUL. A text without its NUL is a short read.
void BufReadString(TBufReader& r, std::string& value);
// The same without code-page conversion (raw file bytes).
void BufReadRawString(TBufReader& r, std::string& value);

// Value-returning forms for convenience.
template <typename T, void (*Fn)(TBufReader&, T&)>
T BufRead(TBufReader& r)
{
    T v{};
    Fn(r, v);
    return v;
}

} // namespace vexa
