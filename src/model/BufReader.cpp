/*
 * Bounds-checked little-endian reads from a byte block held by TBufReader. Each free function
 * reads one fixed-size value or one NUL-ended text, and all of them go through ReadBytes or Skip.
 * Those two call Require, so a read past the end raises EStreamReadError before anything is copied
 * or the position moves. Texts are found with memchr inside the remaining bytes. They are
 * converted from the file's code page only in BufReadString.
 */
#include "model/BufReader.h"

#include "model/Codepage.h"
#include "model/Exceptions.h"

#include <bit>
#include <cstring>

namespace vexa {

static_assert(std::endian::native == std::endian::little, "the file formats are little-endian");

void TBufReader::Require(size_t count) const
{
    // The first test runs before the subtraction. A reader built with pos beyond size would
    // otherwise make size_ - pos_ wrap to a huge number, and any count would pass.
    if (pos_ > size_ || count > size_ - pos_)
        throw EStreamReadError(ReadErrorText);
}

void TBufReader::SetPos(size_t pos)
{
    if (pos > size_)
        throw EStreamReadError(ReadErrorText);
    pos_ = pos;
}

void TBufReader::ReadBytes(void* target, size_t count)
{
    Require(count);
    // Reading zero bytes never calls memcpy, so empty data or a null target is never passed to it.
    if (count)
        std::memcpy(target, data_ + pos_, count);
    pos_ += count;
}

void TBufReader::Skip(size_t count)
{
    Require(count);
    pos_ += count;
}

void BufReadChar(TBufReader& r, char& value) { r.ReadBytes(&value, 1); }
void BufReadByte(TBufReader& r, uint8_t& value) { r.ReadBytes(&value, 1); }
void BufReadShortInt(TBufReader& r, int8_t& value) { r.ReadBytes(&value, 1); }

void BufReadBoolean(TBufReader& r, bool& value)
{
    uint8_t b = 0;
    r.ReadBytes(&b, 1);
    value = b != 0;
}

void BufReadWord(TBufReader& r, uint16_t& value) { r.ReadBytes(&value, 2); }
void BufReadSmallInt(TBufReader& r, int16_t& value) { r.ReadBytes(&value, 2); }
void BufReadInteger(TBufReader& r, int32_t& value) { r.ReadBytes(&value, 4); }
void BufReadCardinal(TBufReader& r, uint32_t& value) { r.ReadBytes(&value, 4); }
void BufReadSingle(TBufReader& r, float& value) { r.ReadBytes(&value, 4); }

void BufReadDateTime(TBufReader& r, TDateTime& value)
{
    double d = 0;
    r.ReadBytes(&d, 8);
    // The date is stored as the 8 bytes of a double and converted only after a full read.
    value = d;
}

void BufReadValueRec(TBufReader& r, TValueRec& value)
{
    uint8_t kind = 0;
    int32_t v = 0;
    r.ReadBytes(&kind, 1);
    // A value record is 5 bytes on file: the kind byte, then a 4-byte value.
    r.ReadBytes(&v, 4);
    value.Kind = kind;
    value.Value = v;
}

void BufReadRawString(TBufReader& r, std::string& value)
{
    if (r.Remaining() == 0)
        throw EStreamReadError(ReadErrorText);
    const uint8_t* start = r.Data() + r.Pos();
    const void* nul = std::memchr(start, 0, r.Remaining());
    if (!nul)
        throw EStreamReadError(ReadErrorText);
    const size_t length = static_cast<const uint8_t*>(nul) - start;
    value.assign(reinterpret_cast<const char*>(start), length);
    // The NUL is consumed as well. For example, the bytes 'A', 'B', 0 give "AB" and move the
    // position by 3.
    r.Skip(length + 1);
}

void BufReadString(TBufReader& r, std::string& value)
{
    std::string raw;
    BufReadRawString(r, raw);
    value = AnsiToUtf8(raw);
}

} // namespace vexa
