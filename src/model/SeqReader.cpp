/*
 * Reads bytes in order either from a file descriptor through a 64 KiB buffer or straight from a
 * span in memory; fd_ below zero selects the memory path in every method. position_ counts the
 * bytes handed out in both modes, and Seek moves it. Read and Skip raise EReadError when fewer
 * bytes are left than asked. The FileRead helpers copy each field's raw bytes into the value, so
 * numbers come out in the machine's byte order.
 */
#include "model/SeqReader.h"

#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/RegularFile.h"
#include "model/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vexa {

namespace {
constexpr size_t BufferSize = 64 * 1024;
}

TSeqReader::TSeqReader(const std::string& fileName)
{
    fd_ = OpenRegularFileForReading(fileName);
}

TSeqReader::TSeqReader(std::span<const uint8_t> bytes)
    : memory_(bytes)
{
}

TSeqReader::~TSeqReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Copies up to count bytes out of the buffer and refills it with one read whenever it is drained;
// a null target only moves past the bytes, as Skip needs. It stops early at end of file or on a
// read error, retries interrupted reads, and returns how many bytes it took.
size_t TSeqReader::Fill(uint8_t* target, size_t count)
{
    size_t done = 0;
    while (done < count) {
        if (bufferPos_ == buffer_.size()) {
            buffer_.resize(BufferSize);
            ssize_t n;
            do {
                n = ::read(fd_, buffer_.data(), BufferSize);
            } while (n < 0 && errno == EINTR);
            // On end or error the buffer is left empty, so bufferPos_ still equals its size and
            // the next call tries the file again.
            buffer_.resize(n > 0 ? static_cast<size_t>(n) : 0);
            bufferPos_ = 0;
            if (n <= 0)
                break;
        }
        const size_t take = std::min(count - done, buffer_.size() - bufferPos_);
        if (target)
            std::memcpy(target + done, buffer_.data() + bufferPos_, take);
        bufferPos_ += take;
        done += take;
    }
    return done;
}

void TSeqReader::Read(void* target, size_t count)
{
    if (fd_ < 0) {
        // Written as two comparisons so that position_ plus count cannot overflow: with 10 bytes,
        // position 8 and count 3, 3 > 2 raises and position_ stays at 8.
        if (position_ > memory_.size() || count > memory_.size() - position_)
            throw EReadError(ReadErrorText);
        if (count)
            std::memcpy(target, memory_.data() + position_, count);
        position_ += count;
        return;
    }
    const size_t got = Fill(static_cast<uint8_t*>(target), count);
    // The bytes actually taken are counted even when the read comes up short, before the error is
    // raised.
    position_ += got;
    if (got != count)
        throw EReadError(ReadErrorText);
}

void TSeqReader::Skip(size_t count)
{
    if (fd_ < 0) {
        if (position_ > memory_.size() || count > memory_.size() - position_)
            throw EReadError(ReadErrorText);
        position_ += count;
        return;
    }
    const size_t got = Fill(nullptr, count);
    position_ += got;
    if (got != count)
        throw EReadError(ReadErrorText);
}

void TSeqReader::Seek(uint64_t position)
{
    if (fd_ < 0) {
        if (position > memory_.size())
            throw EReadError(ReadErrorText);
        position_ = position;
        return;
    }
    // lseek accepts a position past the end; the next Read then comes up short and raises.
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0)
        throw EReadError(ReadErrorText);
    // The buffer holds bytes from the old offset, so it is dropped and the next Fill reads from
    // the new one.
    buffer_.clear();
    bufferPos_ = 0;
    position_ = position;
}

bool TSeqReader::AtEnd()
{
    if (fd_ < 0)
        return position_ >= memory_.size();
    if (bufferPos_ < buffer_.size())
        return false;
    // Reads ahead to find out whether anything is left; the bytes stay in the buffer for the next
    // Read, so none are lost.
    buffer_.resize(BufferSize);
    ssize_t n;
    do {
        n = ::read(fd_, buffer_.data(), BufferSize);
    } while (n < 0 && errno == EINTR);
    buffer_.resize(n > 0 ? static_cast<size_t>(n) : 0);
    bufferPos_ = 0;
    return n <= 0;
}

void FileReadByte(TSeqReader& r, uint8_t& value) { r.Read(&value, 1); }
void FileReadShortInt(TSeqReader& r, int8_t& value) { r.Read(&value, 1); }

void FileReadBoolean(TSeqReader& r, bool& value)
{
    uint8_t b = 0;
    r.Read(&b, 1);
    value = b != 0;
}

void FileReadWord(TSeqReader& r, uint16_t& value) { r.Read(&value, 2); }
void FileReadSmallInt(TSeqReader& r, int16_t& value) { r.Read(&value, 2); }
void FileReadInteger(TSeqReader& r, int32_t& value) { r.Read(&value, 4); }
void FileReadCardinal(TSeqReader& r, uint32_t& value) { r.Read(&value, 4); }
void FileReadSingle(TSeqReader& r, float& value) { r.Read(&value, 4); }

void FileReadDateTime(TSeqReader& r, TDateTime& value)
{
    double d = 0;
    r.Read(&d, 8);
    value = d;
}

void FileReadValueRec(TSeqReader& r, TValueRec& value)
{
    // Kind and Value are read one after the other as five packed bytes, with no padding between
    // them.
    r.Read(&value.Kind, 1);
    r.Read(&value.Value, 4);
}

void FileReadShortString(TSeqReader& r, std::string& value, size_t fieldSize)
{
    uint8_t length = 0;
    r.Read(&length, 1);
    // The whole field is consumed whatever the length byte says, so the next field starts
    // fieldSize bytes on. A length of 5 in a 3-byte field keeps only 3 bytes.
    std::string bytes(fieldSize, '\0');
    if (fieldSize)
        r.Read(bytes.data(), fieldSize);
    bytes.resize(std::min<size_t>(length, fieldSize));
    value = AnsiToUtf8(bytes);
}

} // namespace vexa
